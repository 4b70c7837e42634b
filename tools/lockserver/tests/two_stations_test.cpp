// Two real stations (processes) on one data folder, through the lock table
// and through the lock server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "child.h"
#include "services/common/locks.h"

namespace zido {
namespace {

namespace fs = std::filesystem;
using testing::Child;

enum class Backend { Table, Server };

std::string StationsForm(const fs::path& p) {
    std::string s = p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

class TwoStations : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "lockstations-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "b");
        file_ = StationsForm(root_ / "data" / "pr2000.dta");
        if (GetParam() == Backend::Server) {
            server_ = std::make_unique<Child>(
                std::vector<std::string>{ZIDO_LOCKSERVER_BIN, "--port", "0", "--until-stdin-closes"});
            auto line = server_->ReadLine(5000);
            ASSERT_TRUE(line && line->rfind("LISTEN ", 0) == 0);
            port_ = line->substr(7);
        }
    }

    void TearDown() override {
        stations_.clear();
        server_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // A station with its working folder and user code, ready for commands.
    Child& Station(const fs::path& work, const std::string& user, const std::string& station = "") {
        std::vector<std::string> argv{ZIDO_LOCKSTATION_BIN, "--work", work.string(), "--user", user,
                                      "--max-wait-ms", "400"};
        if (!station.empty()) {
            argv.push_back("--station");
            argv.push_back(station);
        }
        if (!port_.empty()) {
            argv.push_back("--server");
            argv.push_back(port_);
        }
        stations_.push_back(std::make_unique<Child>(argv));
        Child& c = *stations_.back();
        EXPECT_TRUE(c.WaitFor("READY", 5000));
        return c;
    }

    static std::string Result(Child& c, int timeout_ms = 1000) {
        auto line = c.WaitFor("LOCKED ", timeout_ms);
        return line ? line->substr(7) : "no answer";
    }

    // The first answer of a station to a lock: its result, or what it shows first.
    static std::string FirstAnswer(Child& c) {
        auto line = c.ReadLine(1000);
        return line ? *line : "no answer";
    }

    // The wait text a refused station shows, as this backend words it.
    std::string WaitText(const char* mode, const char* user) const {
        if (GetParam() == Backend::Server) return std::string("WAIT Soubor je st\xe1le obsazen\xfd ") + mode + " " + user;
        return std::string("WAIT Soubor PR2000.DTA   ") + mode + " u\x9e\xed" "v\xe1 " + user;
    }

    // Station b, refused while a holds the file in held_mode, shows a wait
    // naming a's mode and user, and gets its lock once a unlocks.
    void WaitsUntilReleased(Child& a, Child& b, const char* held_mode) {
        auto wait = b.WaitFor("WAIT ", 1500);
        ASSERT_TRUE(wait);
        EXPECT_EQ(wait->rfind(WaitText(held_mode, "01"), 0), 0u) << *wait;
        a.Send("U " + file_);
        EXPECT_EQ(Result(b, 2000), "Granted");
    }

    fs::path root_;
    std::string file_;
    std::string port_;
    std::unique_ptr<Child> server_;
    std::vector<std::unique_ptr<Child>> stations_;
};

TEST_P(TwoStations, TwoReadLocksCoexist) {
    Child& a = Station(root_ / "a", "01");
    Child& b = Station(root_ / "b", "02");
    a.Send("L R " + file_);
    EXPECT_EQ(Result(a), "Granted");
    b.Send("L - " + file_);  // an empty mode reads too
    EXPECT_EQ(Result(b), "Granted");
}

// A write lock waits, trying again after each wait (a second with the table,
// two seconds after 51 refusals with the server; the test station cuts the
// waits short), until the reader releases; then it is granted.
TEST_P(TwoStations, WriterWaitsUntilTheReaderReleases) {
    Child& a = Station(root_ / "a", "01");
    Child& b = Station(root_ / "b", "02");
    a.Send("L R " + file_);
    ASSERT_EQ(Result(a), "Granted");
    b.Send("L W " + file_);
    WaitsUntilReleased(a, b, "R");
}

TEST_P(TwoStations, ReaderWaitsWhileAWriterHoldsTheFile) {
    Child& a = Station(root_ / "a", "01");
    Child& b = Station(root_ / "b", "02");
    a.Send("L W " + file_);
    ASSERT_EQ(Result(a), "Granted");
    b.Send("H " + file_);
    auto holds = b.WaitFor("HOLDS ", 1000);
    ASSERT_TRUE(holds);
    EXPECT_EQ(holds->rfind("HOLDS W 01", 0), 0u) << *holds;
    b.Send("L R " + file_);
    WaitsUntilReleased(a, b, "W");
}

TEST_P(TwoStations, NothingIsLockedInTheWorkingFolder) {
    // Both stations work in the data folder itself.
    Child& a = Station(root_ / "data", "01");
    Child& b = Station(root_ / "data", "02");
    a.Send("L W " + file_);
    EXPECT_EQ(Result(a), "NotNeeded");
    b.Send("L W " + file_);
    EXPECT_EQ(Result(b), "NotNeeded");
    EXPECT_FALSE(fs::exists(root_ / "data" / "FOT.tab"));
}

// A station killed while it holds a write lock blocks nobody: the server
// drops its connection's locks, and the lock table's entries of a user code
// whose station no longer works are cleared when they stand in the way.
TEST_P(TwoStations, AKilledStationBlocksNobody) {
    Child& a = Station(root_ / "a", "01");
    a.Send("L W " + file_);
    ASSERT_EQ(Result(a), "Granted");
    a.Kill();

    Child& b = Station(root_ / "b", "02");
    b.Send("L W " + file_);
    EXPECT_EQ(FirstAnswer(b), "LOCKED Granted");
    b.Send("U " + file_);
    EXPECT_TRUE(b.WaitFor("UNLOCKED", 1000));
}

// The same user code starting again on another station finds its own
// leftovers gone at its first lock.
TEST_P(TwoStations, AUserStartingAgainFindsItsLeftoversGone) {
    Child& a = Station(root_ / "a", "01");
    a.Send("L W " + file_);
    ASSERT_EQ(Result(a), "Granted");
    a.Send("L R " + StationsForm(root_ / "data" / "mz.par"));
    ASSERT_EQ(Result(a), "Granted");
    a.Kill();

    Child& again = Station(root_ / "b", "01");
    again.Send("L W " + StationsForm(root_ / "data" / "mz.par"));
    EXPECT_EQ(FirstAnswer(again), "LOCKED Granted");
    Child& other = Station(root_ / "b", "02");
    other.Send("L R " + file_);
    EXPECT_EQ(FirstAnswer(other), "LOCKED Granted");
}

// A second station working under the same user code keeps its locks.
TEST_P(TwoStations, AWorkingStationOfTheSameUserKeepsItsLocks) {
    Child& a = Station(root_ / "a", "01");
    a.Send("L W " + file_);
    ASSERT_EQ(Result(a), "Granted");
    Child& b = Station(root_ / "b", "01");
    b.Send("C " + StationsForm(root_ / "data") + "\\");
    EXPECT_TRUE(b.WaitFor("CLEARED", 1000));
    b.Send("L R " + file_);
    WaitsUntilReleased(a, b, "W");
}

// Every station of a company works under the company's user code: the
// stations are told apart by their numbers. Each releases only what it took,
// a wait and a look name the station that holds the file (never the one
// asking), and the leftovers of a station that ended go although another
// station of its user code works on.
TEST_P(TwoStations, StationsOfOneUserCodeAreToldApartByTheirNumbers) {
    Child& one = Station(root_ / "a", "01", "1");
    Child& two = Station(root_ / "b", "01", "2");
    const auto holds = [this](Child& c) {
        c.Send("H " + file_);
        auto line = c.WaitFor("HOLDS", 1000);
        std::string text = line ? *line : "no answer";
        for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    one.Send("L R " + file_);
    ASSERT_EQ(Result(one), "Granted");
    two.Send("L R " + file_);
    ASSERT_EQ(Result(two), "Granted");
    EXPECT_EQ(holds(two), "HOLDS R 01 STANICE 1");
    EXPECT_EQ(holds(one), "HOLDS R 01 STANICE 2");
    // Station 2 leaves: station 1's lock stays, and only it.
    two.Send("U " + file_);
    ASSERT_TRUE(two.WaitFor("UNLOCKED", 1000));
    EXPECT_EQ(holds(two), "HOLDS R 01 STANICE 1");
    EXPECT_EQ(holds(one), "HOLDS");
    // Station 2 waits for station 1, named as such, until it lets go.
    two.Send("L W " + file_);
    auto wait = two.WaitFor("WAIT ", 1500);
    ASSERT_TRUE(wait);
    // The table names the station and its user ('užívá stanice 1 uživatel
    // 01'), the server the mode, user code and station.
    const std::string named = GetParam() == Backend::Server ? std::string("R 01 stanice 1")
                                                            : std::string("R u\x9e\xed" "v\xe1 stanice 1 u\x9eivatel 01");
    EXPECT_NE(wait->find(named), std::string::npos) << *wait;
    one.Send("U " + file_);
    ASSERT_TRUE(one.WaitFor("UNLOCKED", 1000));
    ASSERT_EQ(Result(two, 2000), "Granted");
    // Station 2 ends without its release while station 1 works on: its
    // write lock stands in nobody's way.
    two.Kill();
    one.Send("L R " + file_);
    EXPECT_EQ(FirstAnswer(one), "LOCKED Granted");
    EXPECT_EQ(holds(one), "HOLDS");
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoStations, ::testing::Values(Backend::Table, Backend::Server),
                         [](const auto& info) { return info.param == Backend::Table ? "LockTable" : "LockServer"; });

}  // namespace
}  // namespace zido
