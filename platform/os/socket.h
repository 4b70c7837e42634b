// TCP sockets of the os layer: a client stream, a listener and a readiness
// wait, enough for the lock-server client and the lock server itself.
//
// Errors are reported as the Windows socket error codes that the program's
// messages print ('Err 10061' for a refused connection), so that a message
// reads the same on every station. Every wait takes a time limit: nothing in
// here blocks without one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zido::os {

// Windows socket error codes used by the program.
inline constexpr int kSockInterrupted = 10004;
inline constexpr int kSockInvalid = 10022;
inline constexpr int kSockTooManyOpen = 10024;
inline constexpr int kSockAddressInUse = 10048;
inline constexpr int kSockAddressNotAvailable = 10049;
inline constexpr int kSockNetworkUnreachable = 10051;
inline constexpr int kSockConnectionAborted = 10053;
inline constexpr int kSockConnectionReset = 10054;
inline constexpr int kSockNotConnected = 10057;
inline constexpr int kSockTimedOut = 10060;
inline constexpr int kSockConnectionRefused = 10061;
inline constexpr int kSockHostUnreachable = 10065;
inline constexpr int kSockHostNotFound = 11001;

// The Windows socket error code for an errno value of this machine.
int SocketErrorFromErrno(int err);

// A connected TCP stream. Owns its descriptor; move-only.
class TcpStream {
public:
    TcpStream() = default;
    explicit TcpStream(int handle) : fd_(handle) {}
    ~TcpStream();
    TcpStream(TcpStream&& other) noexcept;
    TcpStream& operator=(TcpStream&& other) noexcept;
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    // Connects to a dotted IPv4 address and a port, giving up after
    // timeout_ms. Returns 0 or a socket error code; a text that is not a
    // dotted address gives kSockHostNotFound.
    int Connect(std::string_view address, std::uint16_t port, int timeout_ms);

    bool IsOpen() const { return fd_ >= 0; }
    int Handle() const { return fd_; }

    // Sends every byte. Returns 0 or a socket error code.
    int Send(std::string_view bytes);

    // Waits up to timeout_ms for bytes to arrive and appends to `out` what
    // has arrived by then (at most max_bytes). Returns 0 when bytes were
    // read, kSockTimedOut when none came in time, kSockConnectionReset when
    // the other side closed the connection, or another socket error code.
    int Receive(std::string& out, int timeout_ms, std::size_t max_bytes = 4096);

    void Close();

private:
    int fd_ = -1;
};

// A listening TCP socket.
class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Listens on a dotted IPv4 address and a port; port 0 takes a free one
    // (see Port). Returns 0 or a socket error code.
    int Listen(std::string_view address, std::uint16_t port);

    // The port actually listened on.
    std::uint16_t Port() const { return port_; }
    int Handle() const { return fd_; }

    // Takes one waiting connection without blocking. Returns 0 with `out`
    // connected, kSockTimedOut when nobody is waiting, or an error code.
    int Accept(TcpStream& out);

    void Close();

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// Waits up to timeout_ms until at least one of the handles can be read (or
// has been closed by the other side); ready[i] tells which. Returns the
// number of ready handles (0 after the time limit) or minus a socket error
// code. `ready` must be as long as `handles`.
int WaitReadable(std::span<const int> handles, std::span<bool> ready, int timeout_ms);

}  // namespace zido::os
