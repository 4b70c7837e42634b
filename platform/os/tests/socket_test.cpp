#include "platform/os/socket.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>

namespace zido::os {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

// A listener on a free loopback port and a client connected to it.
struct Pair {
    TcpListener listener;
    TcpStream client;
    TcpStream server;

    Pair() {
        EXPECT_EQ(listener.Listen(kLoopback, 0), 0);
        EXPECT_NE(listener.Port(), 0);
        EXPECT_EQ(client.Connect(kLoopback, listener.Port(), 1000), 0);
        std::array<int, 1> h{listener.Handle()};
        std::array<bool, 1> ready{};
        EXPECT_EQ(WaitReadable(h, ready, 1000), 1);
        EXPECT_EQ(listener.Accept(server), 0);
    }
};

TEST(Socket, SendsAndReceivesBothWays) {
    Pair p;
    ASSERT_EQ(p.client.Send("Zamkni<F:\\ZIDO\\>PR2000.DTA  #W$01  "), 0);
    std::string got;
    ASSERT_EQ(p.server.Receive(got, 1000), 0);
    EXPECT_EQ(got, "Zamkni<F:\\ZIDO\\>PR2000.DTA  #W$01  ");

    ASSERT_EQ(p.server.Send("OK"), 0);
    std::string reply;
    ASSERT_EQ(p.client.Receive(reply, 1000), 0);
    EXPECT_EQ(reply, "OK");
}

TEST(Socket, ReceiveGivesUpAfterItsTimeLimit) {
    Pair p;
    std::string got;
    EXPECT_EQ(p.client.Receive(got, 20), kSockTimedOut);
    EXPECT_TRUE(got.empty());
}

TEST(Socket, ClosedPeerIsReportedAsReset) {
    Pair p;
    p.server.Close();
    std::string got;
    EXPECT_EQ(p.client.Receive(got, 1000), kSockConnectionReset);
}

TEST(Socket, ConnectErrorsCarryWindowsCodes) {
    // A port that was free a moment ago refuses the connection.
    std::uint16_t port = 0;
    {
        TcpListener l;
        ASSERT_EQ(l.Listen(kLoopback, 0), 0);
        port = l.Port();
    }
    TcpStream s;
    EXPECT_EQ(s.Connect(kLoopback, port, 1000), kSockConnectionRefused);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.Connect("server.local", 5050, 1000), kSockHostNotFound);
    EXPECT_EQ(s.Send("x"), kSockNotConnected);
}

TEST(Socket, AcceptWithNobodyWaitingDoesNotBlock) {
    TcpListener l;
    ASSERT_EQ(l.Listen(kLoopback, 0), 0);
    TcpStream s;
    EXPECT_EQ(l.Accept(s), kSockTimedOut);
}

TEST(Socket, WaitReadableMarksOnlyTheReadyHandles) {
    Pair a;
    Pair b;
    ASSERT_EQ(b.client.Send("x"), 0);
    std::array<int, 2> h{a.server.Handle(), b.server.Handle()};
    std::array<bool, 2> ready{};
    EXPECT_EQ(WaitReadable(h, ready, 1000), 1);
    EXPECT_FALSE(ready[0]);
    EXPECT_TRUE(ready[1]);
    std::array<int, 1> quiet{a.server.Handle()};
    std::array<bool, 1> r1{};
    EXPECT_EQ(WaitReadable(quiet, r1, 10), 0);
}

TEST(Socket, ErrnoMapsToWindowsCodes) {
    const std::pair<int, int> cases[] = {
        {0, 0},
        {ECONNREFUSED, 10061},
        {ETIMEDOUT, 10060},
        {ECONNRESET, 10054},
        {EPIPE, 10054},
        {EADDRINUSE, 10048},
        {EHOSTUNREACH, 10065},
        {ENETUNREACH, 10051},
        {ENOTCONN, 10057},
    };
    for (auto [err, code] : cases) EXPECT_EQ(SocketErrorFromErrno(err), code) << err;
}

}  // namespace
}  // namespace zido::os
