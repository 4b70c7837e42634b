#include "services/common/uClient.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/os/clock.h"
#include "platform/os/socket.h"
#include "services/common/Error.h"
#include "services/common/locks.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {
namespace {

// A lock server played by the test on a free loopback port: it records each
// request and answers from a script ("OK" once the script is used up; an
// empty answer keeps silent). Its loop ends with the connection, at its
// destructor, or after five seconds at most.
class FakeServer {
public:
    explicit FakeServer(std::vector<std::string> replies) : replies_(std::move(replies)) {
        EXPECT_EQ(listener_.Listen("127.0.0.1", 0), 0);
        thread_ = std::thread([this] { Run(); });
    }
    ~FakeServer() {
        stop_ = true;
        thread_.join();
    }
    std::uint16_t Port() const { return listener_.Port(); }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> g(mutex_);
        return requests_;
    }

private:
    void Run() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        os::TcpStream s;
        while (!stop_ && std::chrono::steady_clock::now() < deadline && listener_.Accept(s) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::size_t next = 0;
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            std::string request;
            int rc = s.Receive(request, 20);
            if (rc == os::kSockTimedOut) continue;
            if (rc != 0) return;
            {
                std::lock_guard<std::mutex> g(mutex_);
                requests_.push_back(request);
            }
            std::string reply = next < replies_.size() ? replies_[next++] : "OK";
            if (!reply.empty()) s.Send(reply);
        }
    }

    os::TcpListener listener_;
    std::vector<std::string> replies_;
    std::vector<std::string> requests_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class Client : public testing::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        StationSettings s;
        // Assigned as a string: g++ 12 takes the assignment of the literal for
        // a read of the member uninitialized when it optimizes.
        s.UserCode = std::string("01");
        s.LockServerAddress = "127.0.0.1";
        s.StationNumber = 7;
        s.WorkFolder = UpperCz(ProgramFolder());
        settings_.emplace(s);
    }
    void TearDown() override {
        fClient().Close();
        fClient().SetPort(TfClient::kPort);
        fClient().SetReplyTimeoutMs(TfClient::kReplyTimeoutMs);
        settings_.reset();
        WorkFolderTest::TearDown();
    }
    void Use(FakeServer& server) {
        fClient().SetPort(server.Port());
        ASSERT_EQ(fClient().Connect(), 0);
    }

    std::optional<ScopedSettings> settings_;
    os::ManualClock clock_{{2026, 8, 27, 14, 5, 33}};
    os::ScopedClock scoped_clock_{clock_};
    ScopedWaitRecorder waits_;
};

TEST_F(Client, RequestsAreTheTextsOfTheProtocol) {
    FakeServer server({});
    Use(server);
    EXPECT_EQ(LockDataFile("F:\\ZIDO\\pr2000.dta", "W"), LockResult::Granted);
    EXPECT_EQ(LockDataFile("F:\\ZIDO\\pr2000.dta", ""), LockResult::Granted);
    EXPECT_EQ(LockDataFile("f:\\zido\\mz.par", "R"), LockResult::Granted);
    UnlockDataFile("F:\\ZIDO\\PR2000.DTA");
    EXPECT_EQ(WhoHoldsFile("F:\\ZIDO\\PR2000.DTA"), "");
    fClient().Timer1Timer();
    // Not locked: no folder, and the working folder.
    EXPECT_EQ(LockDataFile("MZ.PAR", "W"), LockResult::NotNeeded);
    EXPECT_EQ(LockDataFile(ProgramFolder() + "MZ.PAR", "W"), LockResult::NotNeeded);
    // The station's number first, right after connecting.
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{
                                     "Client<Stanice 7>#$",
                                     "Zamkni<F:\\ZIDO\\>PR2000.DTA  #W$01  ",
                                     "Zamkni<F:\\ZIDO\\>PR2000.DTA  #$01  ",
                                     "Zamkni<F:\\ZIDO\\>MZ.PAR      #R$01  ",
                                     "Odemkni<F:\\ZIDO\\>PR2000.DTA  #p$01  ",
                                     "IfVolny<F:\\ZIDO\\>PR2000.DTA  #p$01  ",
                                     "Client<Vata>#$",
                                 }));
    EXPECT_EQ(HeldLockCount(), 2);
    ReleaseAllLocks();
    EXPECT_EQ(server.Requests().size(), 9u);
}

TEST_F(Client, WhoHoldsGivesTheHolderOrNothing) {
    const std::string holder = "W 03 \xda\xc8T\xc1RNA";
    FakeServer server({"OK", "OK", holder, "OK"});
    Use(server);
    EXPECT_EQ(ServerWhoHolds("F:\\ZIDO\\", "PR2000.DTA  ", "01  "), "");
    EXPECT_EQ(ServerReplyText(), "");
    EXPECT_EQ(ServerWhoHolds("F:\\ZIDO\\", "PR2000.DTA  ", "01  "), holder);
    EXPECT_EQ(ServerReplyText(), holder);
}

// 51 refusals in a row, then the holder for two seconds, then the next tries.
TEST_F(Client, ARefusedLockShowsTheHolderEvery51Tries) {
    const std::string holder = "W 03 \xda\xc8T\xc1RNA";
    std::vector<std::string> replies(1 + 51 + 51, holder);
    replies[0] = "OK";  // the station's number
    FakeServer server(replies);
    Use(server);
    ServerLock("F:\\ZIDO\\", "PR2000.DTA  ", "W", "01  ");
    EXPECT_EQ(server.Requests().size(), 104u);
    ASSERT_EQ(waits_.shown().size(), 2u);
    EXPECT_EQ(waits_.shown()[0].text, "Soubor je stále obsazený "_cp + holder);
    EXPECT_EQ(waits_.shown()[0].ms, 2000);
}

// The wait for a reply is bounded: the station is told, the action ends, and
// the lost connection is not silently replaced (its locks went with it).
TEST_F(Client, AServerThatDoesNotAnswerEndsTheActionWithAMessage) {
    FakeServer server({"OK", ""});
    Use(server);
    fClient().SetReplyTimeoutMs(50);
    try {
        LockDataFile("F:\\ZIDO\\PR2000.DTA", "W");
        FAIL() << "the lock must not be granted";
    } catch (const ActionFailed& e) {
        EXPECT_EQ(e.code(), os::kSockTimedOut);
    }
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Server ORBENA neodpověděl do 1 s, obraťte se na správce sítě."_cp}));
    EXPECT_FALSE(fClient().Connected());
    EXPECT_THROW(UnlockDataFile("F:\\ZIDO\\PR2000.DTA"), ActionFailed);
    EXPECT_EQ(messages_.messages().back(),
              "Spojení se serverem ORBENA bylo přerušeno, ukončete program a spusťte jej znovu."_cp);
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(HeldLockCount(), 0);
}

TEST_F(Client, AServerThatIsNotRunningIsReported) {
    std::uint16_t port = 0;
    {
        os::TcpListener gone;
        ASSERT_EQ(gone.Listen("127.0.0.1", 0), 0);
        port = gone.Port();
    }
    fClient().SetPort(port);
    EXPECT_EQ(fClient().Connect(), 99);
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Err 10061", "Server ORBENA není spuštěn, obraťte se na správce sítě."_cp}));
}

TEST_F(Client, WithoutAServerNothingGoesOverTheNetwork) {
    StationSettings s = Settings();
    s.LockServerAddress = "";
    ScopedSettings none(s);
    EXPECT_EQ(fClient().Connect(), 0);
    EXPECT_FALSE(fClient().Connected());
    fClient().Tick();
    clock_.Advance(TfClient::kKeepAliveMs);
    fClient().Tick();
    EXPECT_FALSE(fClient().Connected());
    // The lock table is used instead.
    std::filesystem::create_directories(dir_ / "data");
    EXPECT_EQ(LockDataFile(ProgramFolder("data") + "PR2000.DTA", "W"), LockResult::Granted);
    EXPECT_TRUE(Exists("data/FOT.tab"));
    ReleaseAllLocks();
    EXPECT_EQ(OwedReleaseCount(), 0);
}

// The keep-alive goes every 10 seconds of idle time; a request restarts the
// interval.
TEST_F(Client, TheKeepAliveRunsEveryTenSecondsPausedByRequests) {
    FakeServer server({});
    Use(server);
    auto count = [&] { return server.Requests().size(); };
    fClient().Tick();
    clock_.Advance(9999);
    fClient().Tick();
    EXPECT_EQ(count(), 1u);  // the station's number at connecting
    clock_.Advance(1);
    fClient().Tick();
    EXPECT_EQ(count(), 2u);
    clock_.Advance(5000);
    EXPECT_EQ(WhoHoldsFile("F:\\ZIDO\\PR2000.DTA"), "");
    clock_.Advance(9000);
    fClient().Tick();
    EXPECT_EQ(count(), 3u);
    clock_.Advance(1000);
    fClient().Tick();
    EXPECT_EQ(server.Requests().back(), "Client<Vata>#$");
    EXPECT_EQ(count(), 4u);
}

}  // namespace
}  // namespace zido
