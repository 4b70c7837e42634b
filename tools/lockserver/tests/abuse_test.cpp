// The lock server under abuse: beside a misbehaving client, two real
// stations still get, see and release their locks at once, and the server
// closes the misbehaving connection.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "child.h"
#include "platform/os/socket.h"
#include "tools/lockserver/lockbook.h"

namespace zido {
namespace {

namespace fs = std::filesystem;
using testing::Child;

// The server of these tests: few connections, so that every abuse shows at
// once, and an idle limit of the abuse's own: short where the abuse is a
// connection left idle, whose closing the case checks; else beyond any
// exchange of the test, so that no connection is closed because the
// machine is slow.
constexpr int kIdleLimitMs = 1000;
constexpr int kNoIdleLimitMs = 600000;
constexpr int kMaxConnections = 8;
// Stations talk ten times within the short idle limit.
constexpr int kKeepAliveMs = 100;
// Every wait ends once what it waits for comes; this only bounds a wait
// whose answer never comes, far beyond what the slowest machine takes.
constexpr int kAnswerWithinMs = 30000;

std::string WindowsForm(const fs::path& p) {
    std::string s = p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

// A name padded to 12, as the client sends it.
std::string Padded(std::string name) {
    name.resize(lockserver::kNameWidth, ' ');
    return name;
}

// A misbehaving client: raw connections to the server, and a thread for a
// client that keeps sending.
struct Abuser {
    std::uint16_t port = 0;
    std::string folder;  // the stations' data folder as they send it
    std::deque<os::TcpStream> streams;  // stable places: the flood thread holds one
    std::thread flood;
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> sent{0};
    std::atomic<bool> flood_ended{false};
    std::string reply;  // what the case wants checked afterwards

    ~Abuser() {
        stop = true;
        if (flood.joinable()) flood.join();
    }

    os::TcpStream& Open() {
        streams.emplace_back();
        EXPECT_EQ(streams.back().Connect("127.0.0.1", port, kAnswerWithinMs), 0);
        return streams.back();
    }

    // One request and its reply, as a correct client asks.
    static std::string Ask(os::TcpStream& s, const std::string& request) {
        std::string reply;
        if (s.Send(request) != 0 || s.Receive(reply, kAnswerWithinMs) != 0) return "no reply";
        return reply;
    }

    // Waits for the server to close the connection: true once it does.
    static bool Closed(os::TcpStream& s) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWithinMs);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                              std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            std::string ignored;
            int rc = s.Receive(ignored, static_cast<int>(left.count()));
            if (rc != 0 && rc != os::kSockTimedOut) return true;
        }
    }
};

struct Abuse {
    const char* name;
    // Starts the abuse before the second station connects.
    std::function<void(Abuser&)> start;
    // Checked once the stations have been served.
    std::function<void(Abuser&)> after;
    int idle_limit_ms = kNoIdleLimitMs;
};

void PrintTo(const Abuse& a, std::ostream* os) { *os << a.name; }

const Abuse kAbuses[] = {
    {"ManyIdleConnections",
     [](Abuser& a) {
         for (int i = 0; i < 3 * kMaxConnections; ++i) a.Open();
     },
     [](Abuser& a) {
         for (os::TcpStream& s : a.streams) EXPECT_TRUE(Abuser::Closed(s));
     },
     kIdleLimitMs},

    // An idle connection holds the stations' file for writing: its lock goes
    // with it once the idle limit has passed.
    {"AnIdleConnectionPastTheLimit",
     [](Abuser& a) {
         EXPECT_EQ(Abuser::Ask(a.Open(), "Zamkni<" + a.folder + ">" + Padded("PR2000.DTA") + "#W$09  "), "OK");
     },
     [](Abuser& a) { EXPECT_TRUE(Abuser::Closed(a.streams[0])); },
     kIdleLimitMs},

    // Parts beyond what the client can send end their connection at once.
    {"OversizedNames",
     [](Abuser& a) {
         const std::string requests[] = {
             "Zamkni<" + std::string(lockserver::kMaxFolder + 1, 'F') + ">" + Padded("PR2000.DTA") + "#W$09  ",
             "Zamkni<" + std::string(64 * 1024, 'F') + ">" + Padded("PR2000.DTA") + "#W$09  ",
             "Zamkni<" + a.folder + ">" + Padded("PR2000.DTA") + "XXXX#W$09  ",
             "Zamkni<" + a.folder + ">" + Padded("PR2000.DTA") + "#WW$09  ",
             std::string(64 * 1024, 'Z'),
         };
         for (const std::string& r : requests) a.Open().Send(r);  // may fail once the server closes
     },
     [](Abuser& a) {
         for (os::TcpStream& s : a.streams) EXPECT_TRUE(Abuser::Closed(s));
     }},

    // One connection may hold only so many locks; beyond them it is refused
    // and still served, also after the stations' exchange.
    {"TooManyLocks",
     [](Abuser& a) {
         os::TcpStream& s = a.Open();
         for (std::size_t i = 0; i <= lockserver::LockBook::kMaxLocksPerConnection; ++i) {
             char name[16];
             std::snprintf(name, sizeof name, "F%05zu.DTA", i);
             a.reply = Abuser::Ask(s, "Zamkni<" + a.folder + ">" + Padded(name) + "#R$09  ");
         }
     },
     [](Abuser& a) {
         EXPECT_EQ(a.reply, "ERR too many locks");
         EXPECT_EQ(Abuser::Ask(a.streams[0], "Client<Vata>#$"), "OK");
     }},

    // A client that sends keep-alives without pause and never reads the
    // replies: its connection is closed once its replies pile up.
    {"AClientThatNeverReads",
     [](Abuser& a) {
         os::TcpStream& s = a.Open();
         a.flood = std::thread([&a, &s] {
             std::string chunk;
             while (chunk.size() < 4096) chunk += "Client<Vata>#$";
             while (!a.stop && s.Send(chunk) == 0) a.sent += chunk.size();
             a.flood_ended = true;
         });
         // Replies enough to fill every buffer between server and client.
         for (int i = 0; i < 200 && !a.flood_ended && a.sent < 512 * 1024; ++i)
             std::this_thread::sleep_for(std::chrono::milliseconds(10));
     },
     [](Abuser& a) {
         for (int i = 0; i < kAnswerWithinMs / 10 && !a.flood_ended; ++i)
             std::this_thread::sleep_for(std::chrono::milliseconds(10));
         EXPECT_TRUE(a.flood_ended);
     }},
};

class UnderAbuse : public ::testing::TestWithParam<Abuse> {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "lockabuse-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "work");
        file_ = WindowsForm(root_ / "data" / "pr2000.dta");
        server_ = std::make_unique<Child>(std::vector<std::string>{
            ZIDO_LOCKSERVER_BIN, "--port", "0", "--until-stdin-closes", "--idle-limit-ms",
            std::to_string(GetParam().idle_limit_ms), "--max-connections", std::to_string(kMaxConnections)});
        auto line = server_->ReadLine(kAnswerWithinMs);
        ASSERT_TRUE(line && line->rfind("LISTEN ", 0) == 0);
        port_ = line->substr(7);
        abuser_.port = static_cast<std::uint16_t>(std::stoi(port_));
        std::string folder = WindowsForm(root_ / "data") + "\\";
        for (char& c : folder) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        abuser_.folder = folder;
    }

    void TearDown() override {
        stations_.clear();
        server_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    Child& Station(const std::string& user) {
        stations_.push_back(std::make_unique<Child>(std::vector<std::string>{
            ZIDO_LOCKSTATION_BIN, "--work", (root_ / "work").string(), "--user", user, "--server", port_,
            "--max-wait-ms", "200", "--keepalive-ms", std::to_string(kKeepAliveMs)}));
        Child& c = *stations_.back();
        EXPECT_TRUE(c.WaitFor("READY", kAnswerWithinMs));
        return c;
    }

    static std::string Answer(Child& c, const std::string& prefix) {
        auto line = c.WaitFor(prefix, kAnswerWithinMs);
        return line ? *line : "no answer";
    }

    fs::path root_;
    std::string file_;
    std::string port_;
    std::unique_ptr<Child> server_;
    std::vector<std::unique_ptr<Child>> stations_;
    Abuser abuser_;
};

// One station connected before the abuse, one after it: the first writes
// the file, the second sees it held and gets it once it is released.
TEST_P(UnderAbuse, StationsAreStillServed) {
    const Abuse& abuse = GetParam();
    Child& first = Station("01");
    abuse.start(abuser_);
    Child& second = Station("02");

    first.Send("L W " + file_);
    EXPECT_EQ(Answer(first, "LOCKED "), "LOCKED Granted");
    second.Send("H " + file_);
    EXPECT_EQ(Answer(second, "HOLDS "), "HOLDS W 01");
    first.Send("U " + file_);
    EXPECT_EQ(Answer(first, "UNLOCKED"), "UNLOCKED");
    second.Send("L W " + file_);
    EXPECT_EQ(Answer(second, "LOCKED "), "LOCKED Granted");
    second.Send("U " + file_);
    EXPECT_EQ(Answer(second, "UNLOCKED"), "UNLOCKED");

    abuse.after(abuser_);
    // Neither station lost its connection on the way.
    for (auto& s : stations_) EXPECT_TRUE(s->Quiet(0));
}

// When every connection holds a lock, a new one is closed at once and the
// holders keep their locks.
TEST(LockServerCap, LockHoldersNeverGiveWay) {
    Child server({ZIDO_LOCKSERVER_BIN, "--port", "0", "--until-stdin-closes", "--max-connections", "2"});
    auto line = server.ReadLine(kAnswerWithinMs);
    ASSERT_TRUE(line && line->rfind("LISTEN ", 0) == 0);
    Abuser a;
    a.port = static_cast<std::uint16_t>(std::stoi(line->substr(7)));
    const std::string one = "<F:\\ZIDO\\>" + Padded("ONE.DTA"), two = "<F:\\ZIDO\\>" + Padded("TWO.DTA");
    EXPECT_EQ(Abuser::Ask(a.Open(), "Zamkni" + one + "#W$08  "), "OK");
    EXPECT_EQ(Abuser::Ask(a.Open(), "Zamkni" + two + "#W$09  "), "OK");
    EXPECT_TRUE(Abuser::Closed(a.Open()));
    EXPECT_EQ(Abuser::Ask(a.streams[0], "IfVolny" + two + "#p$08  "), "W 09");
    EXPECT_EQ(Abuser::Ask(a.streams[1], "IfVolny" + one + "#p$09  "), "W 08");
}

INSTANTIATE_TEST_SUITE_P(Abuses, UnderAbuse, ::testing::ValuesIn(kAbuses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zido
