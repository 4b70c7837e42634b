#include "tools/lockserver/server.h"

#include <cerrno>
#include <csignal>
#include <memory>
#include <unistd.h>

#include <vector>

namespace zido::lockserver {

namespace {

volatile std::sig_atomic_t g_stop = 0;

// The server only ever listens on the loopback address: it is a stand-in for
// the suite's lock server, run beside the stations of one machine.
constexpr const char* kLoopback = "127.0.0.1";

// Reads what standard input holds; false once it has ended.
bool StdinStillOpen() {
    char buf[256];
    ssize_t n = ::read(0, buf, sizeof buf);
    return n > 0 || (n < 0 && errno == EINTR);
}

}  // namespace

void LockServer::Stop() { g_stop = 1; }

int LockServer::Start(const ServerOptions& options) {
    options_ = options;
    g_stop = 0;
    return listener_.Listen(kLoopback, options.port);
}

void LockServer::AcceptWaiting() {
    // Take the connections that are waiting now, a bounded number per turn.
    for (int i = 0; i < 64; ++i) {
        os::TcpStream s;
        if (listener_.Accept(s) != 0) return;
        if (connections_.size() >= kMaxConnections) continue;  // closed by its destructor
        connections_.push_back({next_id_++, std::move(s), {}});
    }
}

bool LockServer::Serve(Connection& c) {
    int rc = c.stream.Receive(c.pending, 0, kMaxRequest);
    if (rc == os::kSockTimedOut) return true;
    if (rc != 0 || c.pending.size() >= kMaxRequest) return false;
    // A request is complete with its '$'; the owner after it travels in the
    // same short send, and whatever else has already arrived is taken too.
    std::size_t dollar = c.pending.find('$');
    if (dollar == std::string::npos) return true;
    if (c.pending.size() - dollar - 1 < 4) c.stream.Receive(c.pending, 0, kMaxRequest);
    std::string reply = book_.Handle(c.id, c.pending);
    c.pending.clear();
    return c.stream.Send(reply) == 0;
}

void LockServer::Run(int wake_ms) {
    std::vector<int> handles;
    while (!g_stop) {
        handles.clear();
        handles.push_back(listener_.Handle());
        if (options_.until_stdin_closes) handles.push_back(0);
        const std::size_t first = handles.size();
        for (const Connection& c : connections_) handles.push_back(c.stream.Handle());

        std::unique_ptr<bool[]> ready(new bool[handles.size()]());
        int n = os::WaitReadable(handles, std::span<bool>(ready.get(), handles.size()), wake_ms);
        if (n <= 0) continue;
        if (options_.until_stdin_closes && ready[1] && !StdinStillOpen()) break;

        // Serve before accepting, so that the indexes still match.
        std::vector<Connection> kept;
        kept.reserve(connections_.size());
        for (std::size_t i = 0; i < connections_.size(); ++i) {
            Connection& c = connections_[i];
            if (ready[first + i] && !Serve(c)) {
                book_.Drop(c.id);
                continue;  // the stream closes with the moved-from vector
            }
            kept.push_back(std::move(c));
        }
        connections_ = std::move(kept);
        if (ready[0]) AcceptWaiting();
    }
    for (Connection& c : connections_) book_.Drop(c.id);
    connections_.clear();
    listener_.Close();
}

}  // namespace zido::lockserver
