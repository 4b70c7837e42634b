// The lock server's network side: it listens on a loopback port, serves many
// stations at once in one thread, answers each request from the lock book,
// and drops a station's locks when its connection ends.
//
// No client can hold the server up or lock other stations out:
// - Requests are framed by the bounds of their parts (see FrameRequest): a
//   connection that sends bytes that cannot be a request is closed.
// - A connection that completes no request for idle_limit_ms is closed and
//   its locks go. A working station sends a keep-alive every 10 seconds
//   while it is idle, so the default of 60 seconds lets it miss a few (a
//   long computation that holds up its event loop) and still drops a station
//   that has hung or vanished without closing its connection.
// - At most max_connections connections are served. A new connection beyond
//   them takes the place of a connection that holds no lock: the newest of
//   those that have not sent a request yet (so a flood of silent connections
//   churns among itself and never pushes out the stations that came before
//   it), else the one silent longest. When every connection holds a lock,
//   the new one is closed at once: locks held never give way to a newcomer.
// - Replies are written without waiting: what a client does not read stays
//   in its own output buffer, and a client whose buffer grows beyond
//   kMaxOutput is closed. Other stations are served meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/socket.h"
#include "tools/lockserver/lockbook.h"

namespace zido::lockserver {

struct ServerOptions {
    std::uint16_t port = 5050;        // 0: a free port (see LockServer::Port)
    bool until_stdin_closes = false;  // stop when standard input ends
    int idle_limit_ms = 60000;        // a connection silent this long is closed
    std::size_t max_connections = 1000;
};

class LockServer {
public:
    // Replies waiting for a client that does not read them; a correct client
    // has one short reply outstanding at most.
    static constexpr std::size_t kMaxOutput = 4096;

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
        std::string in;             // received bytes not yet a whole request
        std::string out;            // replies not yet taken by the client
        std::int64_t last_request_ms;  // or the time it was accepted
        bool talked = false;        // has sent a request
        bool closing = false;
    };
    void AcceptWaiting(std::int64_t now);
    // Makes room for one more connection; false when every one holds a lock.
    bool MakeRoom();
    // Reads what a connection sent and answers its whole requests.
    void Receive(Connection& c, std::int64_t now);
    // Writes what the client can take now.
    void Flush(Connection& c);
    // The milliseconds until the first connection falls silent too long.
    int MsUntilIdleLimit(std::int64_t now, int wake_ms) const;
    void CloseEnded(std::int64_t now);

    ServerOptions options_;
    os::TcpListener listener_;
    std::vector<Connection> connections_;
    LockBook book_;
    ConnectionId next_id_ = 1;
};

}  // namespace zido::lockserver
