// The lock server's network side: it listens on a loopback port, serves many
// stations at once in one thread, answers each request from the lock book,
// and drops a station's locks when its connection ends.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/socket.h"
#include "tools/lockserver/lockbook.h"

namespace zido::lockserver {

struct ServerOptions {
    std::uint16_t port = 5050;        // 0: a free port (see LockServer::Port)
    bool until_stdin_closes = false;  // stop when standard input ends
};

class LockServer {
public:
    // Most stations served at once; further connections are closed at once.
    static constexpr std::size_t kMaxConnections = 1000;
    // Longest request taken; a longer one ends its connection.
    static constexpr std::size_t kMaxRequest = 4096;

    // Opens the listening socket. Returns 0 or a socket error code.
    int Start(const ServerOptions& options);
    std::uint16_t Port() const { return listener_.Port(); }

    // Serves until Stop (or the end of standard input, when asked), waking
    // at least every wake_ms to look at the stop flag.
    void Run(int wake_ms = 1000);
    // May be called from a signal handler.
    static void Stop();

    const LockBook& book() const { return book_; }

private:
    struct Connection {
        ConnectionId id;
        os::TcpStream stream;
        std::string pending;
    };
    void AcceptWaiting();
    // Reads what a connection sent and answers a whole request; false when
    // the connection has ended.
    bool Serve(Connection& c);

    ServerOptions options_;
    os::TcpListener listener_;
    std::vector<Connection> connections_;
    LockBook book_;
    ConnectionId next_id_ = 1;
};

}  // namespace zido::lockserver
