#include "platform/os/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace zido::os {

namespace {

// Socket waits run on the real monotonic clock: they wait for another
// process, which an injected test clock cannot speed up.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// poll() on one descriptor until an event, the deadline or an error; EINTR
// restarts the wait with the time that is left.
int PollOne(int fd, short events, int timeout_ms, short& revents) {
    const std::int64_t deadline = NowMs() + (timeout_ms < 0 ? 0 : timeout_ms);
    for (;;) {
        pollfd p{fd, events, 0};
        std::int64_t left = deadline - NowMs();
        if (left < 0) left = 0;
        int n = ::poll(&p, 1, static_cast<int>(left));
        if (n > 0) {
            revents = p.revents;
            return 1;
        }
        if (n == 0) return 0;
        if (errno != EINTR) return -SocketErrorFromErrno(errno);
        if (NowMs() >= deadline) return 0;
    }
}

// A non-blocking TCP socket and the address it is for. Returns 0 or a
// socket error code.
int NewSocket(std::string_view address, std::uint16_t port, sockaddr_in& sa, int& fd) {
    sa = {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    std::string text(address);
    if (::inet_pton(AF_INET, text.c_str(), &sa.sin_addr) != 1) return kSockHostNotFound;
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    return fd < 0 ? SocketErrorFromErrno(errno) : 0;
}

// Time limit of one send: the requests are a few dozen bytes, so a peer that
// does not take them within this time is not reading at all.
constexpr int kSendTimeoutMs = 10000;

}  // namespace

int SocketErrorFromErrno(int err) {
    switch (err) {
        case 0: return 0;
        case EINTR: return kSockInterrupted;
        case EINVAL: return kSockInvalid;
        case EMFILE:
        case ENFILE: return kSockTooManyOpen;
        case EADDRINUSE: return kSockAddressInUse;
        case EADDRNOTAVAIL: return kSockAddressNotAvailable;
        case ENETUNREACH:
        case ENETDOWN: return kSockNetworkUnreachable;
        case ECONNABORTED: return kSockConnectionAborted;
        case ECONNRESET:
        case EPIPE: return kSockConnectionReset;
        case ENOTCONN: return kSockNotConnected;
        case ETIMEDOUT: return kSockTimedOut;
        case ECONNREFUSED: return kSockConnectionRefused;
        case EHOSTUNREACH:
        case EHOSTDOWN: return kSockHostUnreachable;
        default: return 10000 + err;
    }
}

TcpStream::~TcpStream() { Close(); }

TcpStream::TcpStream(TcpStream&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

TcpStream& TcpStream::operator=(TcpStream&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void TcpStream::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int TcpStream::Connect(std::string_view address, std::uint16_t port, int timeout_ms) {
    Close();
    sockaddr_in sa{};
    int fd = -1;
    if (int rc = NewSocket(address, port, sa, fd)) return rc;
    int one = 1;
    // Requests and replies are single short texts: send them at once.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        if (errno != EINPROGRESS) {
            int code = SocketErrorFromErrno(errno);
            ::close(fd);
            return code;
        }
        short revents = 0;
        int n = PollOne(fd, POLLOUT, timeout_ms, revents);
        if (n <= 0) {
            ::close(fd);
            return n == 0 ? kSockTimedOut : -n;
        }
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err != 0) {
            ::close(fd);
            return SocketErrorFromErrno(err);
        }
    }
    fd_ = fd;
    return 0;
}

int TcpStream::Send(std::string_view bytes) {
    if (fd_ < 0) return kSockNotConnected;
    const std::int64_t deadline = NowMs() + kSendTimeoutMs;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            std::int64_t left = deadline - NowMs();
            if (left <= 0) return kSockTimedOut;
            short revents = 0;
            int r = PollOne(fd_, POLLOUT, static_cast<int>(left), revents);
            if (r < 0) return -r;
            if (r == 0) return kSockTimedOut;
            continue;
        }
        return SocketErrorFromErrno(n < 0 ? errno : ECONNRESET);
    }
    return 0;
}

int TcpStream::Receive(std::string& out, int timeout_ms, std::size_t max_bytes) {
    if (fd_ < 0) return kSockNotConnected;
    short revents = 0;
    int r = PollOne(fd_, POLLIN, timeout_ms, revents);
    if (r < 0) return -r;
    if (r == 0) return kSockTimedOut;

    // Read what has arrived, without waiting for more.
    char buf[4096];
    std::size_t got = 0;
    while (got < max_bytes) {
        std::size_t want = max_bytes - got < sizeof buf ? max_bytes - got : sizeof buf;
        ssize_t n = ::recv(fd_, buf, want, 0);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) return got > 0 ? 0 : kSockConnectionReset;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        return got > 0 ? 0 : SocketErrorFromErrno(errno);
    }
    return 0;
}

TcpListener::~TcpListener() { Close(); }

void TcpListener::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    port_ = 0;
}

int TcpListener::Listen(std::string_view address, std::uint16_t port) {
    Close();
    sockaddr_in sa{};
    int fd = -1;
    if (int rc = NewSocket(address, port, sa, fd)) return rc;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 64) != 0) {
        int code = SocketErrorFromErrno(errno);
        ::close(fd);
        return code;
    }
    sockaddr_in bound{};
    socklen_t len = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    fd_ = fd;
    port_ = ntohs(bound.sin_port);
    return 0;
}

int TcpListener::Accept(TcpStream& out) {
    if (fd_ < 0) return kSockNotConnected;
    for (int tries = 0; tries < 8; ++tries) {
        int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            out = TcpStream(fd);
            return 0;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return kSockTimedOut;
        return SocketErrorFromErrno(errno);
    }
    return kSockTimedOut;
}

int WaitReadable(std::span<const int> handles, std::span<bool> ready, int timeout_ms) {
    std::vector<pollfd> fds(handles.size());
    for (std::size_t i = 0; i < handles.size(); ++i) fds[i] = {handles[i], POLLIN, 0};
    const std::int64_t deadline = NowMs() + (timeout_ms < 0 ? 0 : timeout_ms);
    int n = 0;
    for (;;) {
        std::int64_t left = deadline - NowMs();
        if (left < 0) left = 0;
        n = ::poll(fds.data(), fds.size(), static_cast<int>(left));
        if (n >= 0) break;
        if (errno != EINTR) return -SocketErrorFromErrno(errno);
        if (NowMs() >= deadline) {
            n = 0;
            break;
        }
    }
    for (std::size_t i = 0; i < handles.size() && i < ready.size(); ++i)
        ready[i] = n > 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    return n;
}

}  // namespace zido::os
