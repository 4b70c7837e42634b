#include "tools/lockserver/server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

namespace zido::lockserver {

namespace {

volatile std::sig_atomic_t g_stop = 0;

// The server only ever listens on the loopback address: it is a stand-in for
// the suite's lock server, run beside the stations of one machine.
constexpr const char* kLoopback = "127.0.0.1";

// Bytes read from one connection in one turn, so that a client that sends
// without pause cannot keep the others waiting.
constexpr std::size_t kReadChunk = 4096;

// The kernel's send buffer of a connection: replies are a few bytes, and a
// small buffer keeps what a client that does not read can pile up small.
constexpr int kSendBufferBytes = 8192;

// Connections taken from the listener in one turn.
constexpr int kAcceptsPerTurn = 64;

// The server's own time, not the program's clock: tests of the program may
// run the server beside a manual clock that does not move.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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

bool LockServer::MakeRoom() {
    // Only a connection without locks gives way: the newest of those that
    // have not sent a request yet, else the one silent longest.
    auto gives_way_before = [](const Connection& a, const Connection& b) {
        if (a.talked != b.talked) return !a.talked;
        return a.talked ? a.last_request_ms < b.last_request_ms : a.id > b.id;
    };
    auto victim = connections_.end();
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        if (it->closing || book_.HeldBy(it->id) != 0) continue;
        if (victim == connections_.end() || gives_way_before(*it, *victim)) victim = it;
    }
    if (victim == connections_.end()) return false;
    connections_.erase(victim);  // closes its stream
    return true;
}

void LockServer::AcceptWaiting(std::int64_t now) {
    for (int i = 0; i < kAcceptsPerTurn; ++i) {
        os::TcpStream s;
        if (listener_.Accept(s) != 0) return;
        if (connections_.size() >= options_.max_connections && !MakeRoom()) continue;  // s closes
        int bytes = kSendBufferBytes;
        ::setsockopt(s.Handle(), SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
        Connection c{next_id_++, std::move(s), {}, {}, now};
        connections_.push_back(std::move(c));
    }
}

void LockServer::Receive(Connection& c, std::int64_t now) {
    int rc = c.stream.Receive(c.in, 0, kReadChunk);
    if (rc == os::kSockTimedOut) return;
    if (rc != 0) {
        c.closing = true;
        return;
    }
    std::size_t done = 0;
    for (;;) {
        Frame f = FrameRequest(std::string_view(c.in).substr(done));
        if (f.state == Frame::Bad) {
            c.closing = true;
            return;
        }
        if (f.state == Frame::Incomplete) break;
        c.out += book_.Handle(c.id, std::string_view(c.in).substr(done, f.length));
        done += f.length;
        c.talked = true;
        c.last_request_ms = now;
        if (c.out.size() > kMaxOutput) {
            c.closing = true;
            return;
        }
    }
    c.in.erase(0, done);
    Flush(c);
}

void LockServer::Flush(Connection& c) {
    while (!c.out.empty()) {
        ssize_t n = ::send(c.stream.Handle(), c.out.data(), c.out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            c.out.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // the rest waits
        c.closing = true;
        return;
    }
}

int LockServer::MsUntilIdleLimit(std::int64_t now, int wake_ms) const {
    std::int64_t wait = wake_ms;
    for (const Connection& c : connections_)
        wait = std::min(wait, c.last_request_ms + options_.idle_limit_ms - now);
    return static_cast<int>(std::max<std::int64_t>(wait, 0));
}

void LockServer::CloseEnded(std::int64_t now) {
    auto ended = [&](const Connection& c) {
        return c.closing || now - c.last_request_ms >= options_.idle_limit_ms;
    };
    for (const Connection& c : connections_)
        if (ended(c)) book_.Drop(c.id);
    connections_.erase(std::remove_if(connections_.begin(), connections_.end(), ended), connections_.end());
}

void LockServer::Run(int wake_ms) {
    std::vector<pollfd> fds;
    while (!g_stop) {
        fds.clear();
        fds.push_back({listener_.Handle(), POLLIN, 0});
        if (options_.until_stdin_closes) fds.push_back({0, POLLIN, 0});
        const std::size_t first = fds.size();
        for (const Connection& c : connections_)
            fds.push_back({c.stream.Handle(), static_cast<short>(c.out.empty() ? POLLIN : POLLIN | POLLOUT), 0});

        int n = ::poll(fds.data(), fds.size(), MsUntilIdleLimit(NowMs(), wake_ms));
        if (n < 0 && errno != EINTR) break;
        const std::int64_t now = NowMs();
        if (n > 0) {
            if (options_.until_stdin_closes && fds[1].revents != 0 && !StdinStillOpen()) break;
            // The poll list matches the connections until CloseEnded and
            // AcceptWaiting change them below.
            for (std::size_t i = 0; i < connections_.size(); ++i) {
                Connection& c = connections_[i];
                const short ready = fds[first + i].revents;
                if (ready & (POLLIN | POLLHUP | POLLERR)) Receive(c, now);
                if (!c.closing && (ready & POLLOUT)) Flush(c);
            }
        }
        CloseEnded(now);
        if (n > 0 && fds[0].revents != 0) AcceptWaiting(now);
    }
    for (Connection& c : connections_) book_.Drop(c.id);
    connections_.clear();
    listener_.Close();
}

}  // namespace zido::lockserver
