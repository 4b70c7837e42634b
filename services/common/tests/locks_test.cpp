#include "services/codepage.h"
#include "services/common/locks.h"
#include "services/common/locktable.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <cstring>
#include <optional>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "services/common/Error.h"
#include "services/action_scope.h"
#include "services/common/command.h"
#include "services/common/paths.h"
#include "services/common/fatal.h"
#include "services/common/keyfiles.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/startup.h"
#include "services/common/tests/file_size_limit.h"
#include "services/common/tests/other_station.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/tests/cat.h"

namespace zido {
namespace {

using zido::testing::Cat;

// One station (user 01) working in its own folder on the data folder "data";
// other stations are played by the test through the table and the markers.
class Locks : public testing::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        std::filesystem::create_directories(dir_ / "data");
        StationSettings s;
        s.UserCode = "01";
        s.UserNumber = 1;
        s.WorkFolder = UpperCz(ProgramFolder());
        settings_.emplace(s);
        data_ = ProgramFolder("data");
    }
    void TearDown() override {
        ReleaseAllLocks();
        settings_.reset();
        WorkFolderTest::TearDown();
    }

    std::string Path(const std::string& name) const { return data_ + name; }

    static tLockEntry Entry(const std::string& name, const std::string& owner, const std::string& mode) {
        tLockEntry e;
        std::string padded = name;
        padded.resize(12, ' ');
        e.name = padded;
        e.owner = owner;
        e.mode = mode;
        return e;
    }
    static tLockEntry Free() { return Entry("", "    ", " "); }

    // The table of a folder below the working folder as stored, entry by entry.
    std::vector<tLockEntry> Table(const std::string& folder = "data") const {
        std::string bytes = Read(folder + "/FOT.tab");
        // The entries; the stations beside them follow (Stations()).
        std::vector<tLockEntry> v(std::min<std::size_t>(bytes.size(), kLockEntries * sizeof(tLockEntry)) /
                                  sizeof(tLockEntry));
        std::memcpy(v.data(), bytes.data(), v.size() * sizeof(tLockEntry));
        return v;
    }
    // The used entries as 'name|owner|mode' texts, in table order.
    std::vector<std::string> Used(const std::string& folder = "data") const {
        std::vector<std::string> out;
        for (const tLockEntry& e : Table(folder))
            if (!e.name.empty() && e.name.view()[0] != ' ')
                out.push_back(e.name.str() + "|" + e.owner.str() + "|" + e.mode.str());
        return out;
    }
    // Writes a table of these entries, completed with free ones up to `count`.
    void Seed(std::vector<tLockEntry> entries, int count = kLockEntries, const std::string& folder = "data") {
        entries.resize(count, Free());
        Write(folder + "/FOT.tab", std::string_view(reinterpret_cast<const char*>(entries.data()),
                                                    entries.size() * sizeof(tLockEntry)));
    }
    // Another station of the user code working now: it holds its marker.
    os::File Working(const std::string& code, const std::string& folder = "data") {
        os::File f;
        EXPECT_EQ(f.Open((dir_ / folder / ("FOT" + code + ".tab")).string(), os::OpenMode::Create), 0);
        return f;
    }
    // A station of the user code that worked here once and has ended.
    void Ended(const std::string& code) { Write("data/FOT" + code + ".tab", ""); }

    // Writes a table of entries with the station that took each ("" for an
    // older station), as this program writes it.
    void SeedStations(const std::vector<std::pair<tLockEntry, std::string>>& taken) {
        std::vector<tLockEntry> entries(kLockEntries, Free());
        std::vector<tLockStation> stations(kLockEntries);
        for (std::size_t i = 0; i < stations.size(); ++i) {
            stations[i].entry = Free();
            stations[i].station = "";
        }
        for (std::size_t i = 0; i < taken.size(); ++i) {
            entries[i] = taken[i].first;
            if (!taken[i].second.empty()) {
                stations[i].entry = taken[i].first;
                stations[i].station = taken[i].second;
            }
        }
        std::string bytes(reinterpret_cast<const char*>(entries.data()), entries.size() * sizeof(tLockEntry));
        bytes.append(reinterpret_cast<const char*>(stations.data()), stations.size() * sizeof(tLockStation));
        Write("data/FOT.tab", bytes);
    }
    // A station of a user code working now (it holds its own marker and its
    // user code's), or one that worked here and has ended.
    os::File WorkingStation(const std::string& code, const std::string& station) {
        os::File f;
        EXPECT_EQ(f.Open((dir_ / "data" / ("FOT" + code + "S" + station + ".tab")).string(), os::OpenMode::Create), 0);
        return f;
    }
    void EndedStation(const std::string& code, const std::string& station) {
        Write("data/FOT" + code + "S" + station + ".tab", "");
    }
    // This station as station `number` of its user code.
    ScopedSettings AsStation(int number) {
        StationSettings s = Settings();
        s.StationNumber = static_cast<std::int16_t>(number);
        return ScopedSettings(s);
    }

    void Names(const std::vector<std::pair<int, std::string>>& names) {
        std::string bytes(100 * 25, '\0');
        for (int i = 0; i < 100; ++i) {
            PStr<24> blank(std::string(24, ' '));
            std::memcpy(bytes.data() + i * 25, &blank, 25);
        }
        for (const auto& [n, name] : names) {
            PStr<24> rec(name);
            std::memcpy(bytes.data() + n * 25, &rec, 25);
        }
        Write("JMENA.tab", bytes);
    }

    std::optional<ScopedSettings> settings_;
    std::string data_;
    os::ManualClock clock_{{2026, 8, 27, 14, 5, 33}};
    os::ScopedClock scoped_clock_{clock_};
    ScopedWaitRecorder waits_;
};

TEST_F(Locks, LocksAreEntriesOfTheTableInTheFilesFolder) {
    EXPECT_EQ(LockDataFile(Path("pr2000.dta"), "R"), LockResult::Granted);
    // The 99 entries, then the station of each.
    EXPECT_EQ(Read("data/FOT.tab").size(), 1980u + 99u * 25);
    EXPECT_EQ(Used(), (std::vector<std::string>{"PR2000.DTA  |01  |R"}));

    // The mode argument: "W" writes, anything else reads.
    const std::pair<const char*, const char*> modes[] = {{"", "R"}, {"W", "W"}, {"w", "R"}, {"X", "R"}};
    for (auto [arg, stored] : modes) {
        ASSERT_EQ(LockDataFile(Path("mz.par"), arg), LockResult::Granted) << arg;
        EXPECT_EQ(Used().back(), std::string("MZ.PAR      |01  |") + stored) << arg;
        UnlockDataFile(Path("MZ.PAR"));
    }
    // A name longer than 12 is cut; the same user's second read lock is a
    // second entry, and each unlock removes one.
    EXPECT_EQ(LockDataFile(Path("JHRZD2026.DTAX"), "R"), LockResult::Granted);
    EXPECT_EQ(LockDataFile(Path("pr2000.dta"), ""), LockResult::Granted);
    EXPECT_EQ(Used(), (std::vector<std::string>{"PR2000.DTA  |01  |R", "JHRZD2026.DT|01  |R",
                                                "PR2000.DTA  |01  |R"}));
    UnlockDataFile(Path("PR2000.DTA"));
    UnlockDataFile(Path("jhrzd2026.dtax"));
    EXPECT_EQ(Used(), (std::vector<std::string>{"PR2000.DTA  |01  |R"}));
    EXPECT_EQ(HeldLockCount(), 1);
    EXPECT_TRUE(waits_.shown().empty());
}

TEST_F(Locks, NothingIsLockedWithoutFolderInTheWorkingFolderOrWhenLockingIsOff) {
    EXPECT_EQ(LockDataFile("MZ.PAR", "W"), LockResult::NotNeeded);
    EXPECT_EQ(LockDataFile(ProgramFolder() + "MZ.PAR", "W"), LockResult::NotNeeded);
    // The working folder through a name of another spelling.
    std::filesystem::create_symlink(dir_, dir_ / "data" / "odkaz");
    EXPECT_EQ(LockDataFile(ProgramFolder("data/odkaz") + "MZ.PAR", "W"), LockResult::NotNeeded);
    {
        StationSettings s = Settings();
        s.NoLocking = true;
        ScopedSettings off(s);
        EXPECT_EQ(LockDataFile(Path("MZ.PAR"), "W"), LockResult::NotNeeded);
        UnlockDataFile(Path("MZ.PAR"));
        EXPECT_EQ(WhoHoldsFile(Path("MZ.PAR")), "");
    }
    EXPECT_FALSE(Exists("data/FOT.tab"));
    EXPECT_FALSE(Exists("FOT.tab"));
    EXPECT_EQ(HeldLockCount(), 0);
}

// A data folder written the way of this machine ('/srv/zido/') is locked
// like any other; the program folder, which the program only reads, never.
TEST_F(Locks, FoldersOfThisMachineAreLockedTheProgramFolderNever) {
    const std::string host = (dir_ / "data").string() + "/";
    EXPECT_EQ(LockDataFile(host + "pr2000.dta", "W"), LockResult::Granted);
    EXPECT_EQ(Used(), (std::vector<std::string>{"PR2000.DTA  |01  |W"}));
    UnlockDataFile(host + "pr2000.dta");
    EXPECT_TRUE(Used().empty());

    std::filesystem::create_directories(dir_ / "prog" / "2");
    Write("prog.adr", ProgramFolder("prog") + "\r\n");
    ResetFolderCaches();
    EXPECT_EQ(LockDataFile(ProgPath("\\2\\spool.hhh"), "R"), LockResult::NotNeeded);
    EXPECT_EQ(LockDataFile(ProgPath("listw.tab"), "W"), LockResult::NotNeeded);
    EXPECT_FALSE(Exists("prog/FOT.tab"));
    EXPECT_FALSE(Exists("prog/2/FOT.tab"));
    ResetFolderCaches();
}

// Another working station (user 02) holds the file: who waits, with what
// text, until it lets go. The right-click cancel does not end this wait.
TEST_F(Locks, ConflictingLocksWaitForTheOtherStation) {
    Names({{2, "\xda\xc8T\xc1RNA"}});  // 'ÚČTÁRNA' in code page 1250
    os::File other = Working("02");
    struct Case {
        const char* held;
        const char* asked;
        bool waits;
    };
    const Case cases[] = {{"R", "R", false}, {"R", "W", true}, {"W", "R", true}, {"W", "W", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " held, " + c.asked + " asked");
        Seed({Entry("PR2000.DTA", "02  ", c.held)});
        ScopedWaitRecorder waits;
        int calls = 0;
        waits.OnWait([&] {
            if (++calls == 2) Seed({});  // the other station unlocks during the second wait
        });
        EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), c.asked), LockResult::Granted);
        if (c.waits) {
            ASSERT_EQ(waits.shown().size(), 2u);
            EXPECT_EQ(waits.shown()[0].text,
                      std::string("Soubor PR2000.DTA   ") + c.held + " u\x9e\xed" "v\xe1 02   \xda\xc8T\xc1RNA");
            EXPECT_EQ(waits.shown()[0].ms, 1000);
        } else {
            EXPECT_TRUE(waits.shown().empty());
        }
        EXPECT_EQ(Used().back(), std::string("PR2000.DTA  |01  |") + c.asked);
        ReleaseAllLocks();
    }
}

// The table keeps beside each entry the station that took it, where older
// stations (which read and write the first 1,980 bytes only) leave it be:
// the wait names the station while the entry is the one it took, and the
// user code alone once an older station has put another entry there. The
// user's choice to ignore the protection ends the wait without the lock.
TEST_F(Locks, TheTableKeepsTheStationOfEachEntry) {
    StationSettings s = Settings();
    s.StationNumber = 2;
    {
        ScopedSettings station2(s);
        ASSERT_EQ(LockDataFile(Path("MZROZPR.DTA"), "W"), LockResult::Granted);
    }
    const std::string taken = Read("data/FOT.tab");
    ASSERT_EQ(taken.size(), 1980u + 99u * 25);
    tLockStation first;
    std::memcpy(&first, taken.data() + 1980, sizeof first);
    EXPECT_EQ(first.station.str(), "2");
    EXPECT_EQ(first.entry.name.str() + "|" + first.entry.owner.str() + "|" + first.entry.mode.str(),
              "MZROZPR.DTA |01  |W");
    // Station 2 of user 01 works on (it holds the marker) and this station
    // forgets its lock, as if it were station 1.
    os::File station2 = Working("01");
    std::string copy = taken;
    ReleaseAllLocks();
    Write("data/FOT.tab", copy);

    struct Case {
        const char* what;
        std::function<void(std::string&)> older;  // what an older station did to the bytes
        std::string shown;
    };
    const std::string user = "01   " + std::string(24, ' ');
    const Case cases[] = {
        {"the station's entry", [](std::string&) {}, "Soubor MZROZPR.DTA  W užívá stanice 2 uživatel "_cp + user},
        {"an older station's entry in its place",
         [](std::string& t) { t[18 + 1] = 'R'; },
         "Soubor MZROZPR.DTA  R užívá "_cp + user},
        {"a table an older station made", [](std::string& t) { t.resize(1980); },
         "Soubor MZROZPR.DTA  W užívá "_cp + user},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = copy;
        c.older(bytes);
        Write("data/FOT.tab", bytes);
        ScopedWaitRecorder waits;
        waits.CancelWaitsBeginningWith("Soubor");
        // Given up, the wait ends the action: the file stays the other
        // station's, and nothing is written beside its protection.
        try {
            LockDataFile(Path("MZROZPR.DTA"), "W");
            ADD_FAILURE() << "the lock must not be taken";
        } catch (const ActionFailed& e) {
            EXPECT_EQ(std::string(e.what()), c.shown.substr(0, c.shown.find_last_not_of(' ') + 1) +
                                                 ". Ochranu souboru nelze ignorovat, akce se neprovedla."_cp);
        }
        ASSERT_EQ(waits.shown().size(), 1u);
        EXPECT_EQ(waits.shown()[0].text, c.shown);
        EXPECT_EQ(Read("data/FOT.tab"), bytes) << "a wait changes nothing";
    }
}

// A station never waits for its own locks, and gives up its latest lock first.
TEST_F(Locks, AStationNeverWaitsForItself) {
    EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::Granted);
    EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "W"), LockResult::Granted);
    EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "W"), LockResult::Granted);
    EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::Granted);
    EXPECT_TRUE(waits_.shown().empty());
    UnlockDataFile(Path("PR2000.DTA"));
    UnlockDataFile(Path("PR2000.DTA"));
    EXPECT_EQ(Used(), (std::vector<std::string>{"PR2000.DTA  |01  |W", "PR2000.DTA  |01  |R"}));
    UnlockDataFile(Path("PR2000.DTA"));
    EXPECT_EQ(Used(), (std::vector<std::string>{"PR2000.DTA  |01  |R"}));
    EXPECT_EQ(WhoHoldsFile(Path("PR2000.DTA")), "");
}

// Entries whose user code has no working station are leftovers of an ended
// run: they go when they stand in the way. A user code that never marked the
// folder cannot be judged, so its entries are waited for like any other.
TEST_F(Locks, LeftoversOfEndedStationsAreCleared) {
    struct Case {
        const char* station;  // "ended", "working" or "unknown"
        bool cleared;
    };
    const Case cases[] = {{"ended", true}, {"working", false}, {"unknown", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        std::filesystem::remove(dir_ / "data" / "FOT03.tab");
        os::File marker;
        if (std::string(c.station) == "ended") Ended("03");
        if (std::string(c.station) == "working") marker = Working("03");
        Seed({Entry("MZ.PAR", "03  ", "R"), Entry("PR2000.DTA", "03  ", "W"), Entry("MZ.PAR", "04  ", "R")});
        ScopedWaitRecorder waits;
        waits.OnWait([&] { Seed({Free(), Free(), Entry("MZ.PAR", "04  ", "R")}); });

        EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "W"), LockResult::Granted);
        EXPECT_EQ(waits.shown().empty(), c.cleared);
        // Every entry of the ended user code is gone; the others stay.
        EXPECT_EQ(Used(), (std::vector<std::string>{"PR2000.DTA  |01  |W", "MZ.PAR      |04  |R"}));
        ReleaseAllLocks();
    }
}

// The first use of a table in a run clears what the own user code left
// there, unless another station of the same user code works in the folder.
TEST_F(Locks, TheFirstUseClearsTheOwnUserCodesLeftovers) {
    Seed({Entry("PR2000.DTA", "01  ", "W"), Entry("MZ.PAR", "02  ", "R")});
    Ended("02");
    os::File same_user = Working("01");
    ScopedWaitRecorder waits;
    waits.OnWait([&] { same_user.Close(); });  // that station ends while we wait
    EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::Granted);
    ASSERT_EQ(waits.shown().size(), 1u);
    EXPECT_EQ(Used(), (std::vector<std::string>{"PR2000.DTA  |01  |R", "MZ.PAR      |02  |R"}));
}

// The table stays open from one operation to the next, yet each operation
// works on the table the folder holds then: one that another station put in
// its place, or one made anew after the table was erased; never on the file
// that was replaced.
TEST_F(Locks, EachOperationUsesTheTableTheFolderHoldsNow) {
    os::File other = Working("02");
    const std::filesystem::path table = dir_ / "data" / "FOT.tab";
    auto put_in_place = [&](std::vector<tLockEntry> entries) {
        entries.resize(kLockEntries, Free());
        ASSERT_EQ(os::WriteFileReplacing(table.string(),
                                         std::string_view(reinterpret_cast<const char*>(entries.data()),
                                                          entries.size() * sizeof(tLockEntry))),
                  0);
    };
    ASSERT_EQ(LockDataFile(Path("A.DTA"), "R"), LockResult::Granted);
    std::filesystem::create_hard_link(table, dir_ / "data" / "FOT.old");
    put_in_place({Entry("A.DTA", "01  ", "R"), Entry("B.DTA", "02  ", "W")});
    EXPECT_EQ(WhoHoldsFile(Path("B.DTA")), "W 02 " + std::string(24, ' '));
    {
        ScopedWaitRecorder waits;
        waits.OnWait([&] { put_in_place({Entry("A.DTA", "01  ", "R")}); });  // the other station unlocks
        EXPECT_EQ(LockDataFile(Path("B.DTA"), "R"), LockResult::Granted);
        EXPECT_EQ(waits.shown().size(), 1u);
    }
    EXPECT_EQ(Used(), (std::vector<std::string>{"A.DTA       |01  |R", "B.DTA       |01  |R"}));
    const std::string old = Read("data/FOT.old");
    EXPECT_NE(old.find("A.DTA"), std::string::npos);
    EXPECT_EQ(old.find("B.DTA"), std::string::npos);

    std::filesystem::remove(table);
    EXPECT_EQ(LockDataFile(Path("C.DTA"), "W"), LockResult::Granted);
    EXPECT_EQ(Used(), (std::vector<std::string>{"C.DTA       |01  |W"}));
}

TEST_F(Locks, ClearStaleLocksAtStartKeepsWhatThisStationHolds) {
    Seed({Entry("A.DTA", "01  ", "W"), Entry("B.DTA", "01  ", "R")});
    ClearStaleLocks(data_);
    EXPECT_TRUE(Used().empty());
    EXPECT_EQ(LockDataFile(Path("C.DTA"), "W"), LockResult::Granted);
    ClearStaleLocks(data_);
    EXPECT_EQ(Used(), (std::vector<std::string>{"C.DTA       |01  |W"}));
}

TEST_F(Locks, AFullTableWaitsForAFreeEntry) {
    os::File other = Working("02");
    std::vector<tLockEntry> full;
    for (int i = 0; i < kLockEntries; ++i) full.push_back(Entry(Cat("F", i, ".DTA"), "02  ", "R"));
    Seed(full);
    waits_.OnWait([&] {
        full[50] = Free();
        Seed(full);
    });
    EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::Granted);
    ASSERT_EQ(waits_.shown().size(), 1u);
    EXPECT_EQ(waits_.shown()[0].text, "Tabulka sdílení souborů je plná, čekám na uvolnění"_cp);
    EXPECT_EQ(Used()[50], "PR2000.DTA  |01  |R");
}

// A table can only look full while its entries are locks of working
// stations: stray bytes and the entries of ended stations are cleared, and
// the wait for a really full table can be given up.
TEST_F(Locks, ADamagedOrAbandonedFullTableDoesNotWaitForEver) {
    std::mt19937 bytes(2026);
    std::string noise(kLockEntries * sizeof(tLockEntry), '\0');
    for (char& c : noise) c = static_cast<char>(bytes() & 0xFF);
    std::vector<tLockEntry> ended, working;
    for (int i = 0; i < kLockEntries; ++i) {
        ended.push_back(Entry(Cat("E", i, ".DTA"), "03  ", "W"));
        working.push_back(Entry(Cat("F", i, ".DTA"), "02  ", "R"));
    }
    os::File other;
    const struct {
        const char* what;
        std::function<void()> seed;
        LockResult result;
        std::vector<std::string> used;
    } cases[] = {
        {"random bytes", [&] { Write("data/FOT.tab", noise); }, LockResult::Granted, {"PR2000.DTA  |01  |R"}},
        {"an ended station's entries",
         [&] {
             Ended("03");
             Seed(ended);
         },
         LockResult::Granted,
         {"PR2000.DTA  |01  |R"}},
        {"a working station's entries, wait given up",
         [&] {
             other = Working("02");
             Seed(working);
         },
         LockResult::GaveUp,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedWaitRecorder waits;
        waits.CancelWaitsBeginningWith("Tabulka sdílení souborů je plná"_cp);
        c.seed();
        EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), c.result);
        if (c.result == LockResult::Granted) {
            EXPECT_TRUE(waits.shown().empty());
            EXPECT_EQ(Used(), c.used);
        } else {
            ASSERT_EQ(waits.shown().size(), 1u);
            EXPECT_EQ(Used().size(), static_cast<std::size_t>(kLockEntries));
        }
        ReleaseAllLocks();
    }
}

// Paths are never cut: two files whose names differ only beyond the 80th
// character of the path are two locks, in the table of their own folder.
TEST_F(Locks, ALongPathIsLockedWhole) {
    const std::string deep = "data\\" + std::string(90, 'D') + "\\";
    std::filesystem::create_directories(dir_ / "data" / std::string(90, 'D'));
    EXPECT_EQ(LockDataFile(ProgramFolder() + deep + "MZUC0126.DTA", "W"), LockResult::Granted);
    EXPECT_EQ(LockDataFile(ProgramFolder() + deep + "MZUC0226.DTA", "W"), LockResult::Granted);
    EXPECT_TRUE(waits_.shown().empty());
    EXPECT_TRUE(Exists("data/" + std::string(90, 'D') + "/FOT.tab"));
    EXPECT_FALSE(Exists("data/FOT.tab"));
    ReleaseAllLocks();
}

TEST_F(Locks, AnOlderShortTableIsCompletedTo99Entries) {
    os::File other = Working("02");
    // The unlock reports the short read first, then goes on.
    ASSERT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::Granted);
    Seed({Entry("A.DTA", "02  ", "R"), Entry("PR2000.DTA", "01  ", "R")}, kOldLockEntries);
    ASSERT_EQ(Read("data/FOT.tab").size(), 460u);
    UnlockDataFile(Path("PR2000.DTA"));
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"err cti FOT   100"}));
    EXPECT_EQ(Used(), (std::vector<std::string>{"A.DTA       |02  |R"}));
    Seed({Entry("A.DTA", "02  ", "R")}, kOldLockEntries);
    EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "W"), LockResult::Granted);
    EXPECT_EQ(Read("data/FOT.tab").size(), 1980u + 99u * 25);
    EXPECT_EQ(Used(), (std::vector<std::string>{"A.DTA       |02  |R", "PR2000.DTA  |01  |W"}));
}

// The lock table of a folder is the folder's own, also beside a folder whose
// name differs only in case ("FIRMA" beside "firma"): the table is found
// and kept there at the start, for each lock, wait, question and unlock,
// and the stations are kept apart by it; the other folder stays untouched.
TEST_F(Locks, TheTableOfAFolderIsItsOwnBesideOneOfAnotherCase) {
    const std::string data = "firma/demo/data";
    std::filesystem::create_directories(dir_ / data);
    std::filesystem::create_directories(dir_ / "FIRMA");
    const std::string folder = ProgramFolder(data);
    os::File other = Working("02", data);
    Seed({Entry("MZ.DTA", "01  ", "W"), Entry("MZHM.DTA", "02  ", "W")}, kLockEntries, data);

    ClearStaleLocks(folder);  // the start: our leftover goes
    EXPECT_EQ(Used(data), (std::vector<std::string>{"MZHM.DTA    |02  |W"}));
    EXPECT_EQ(LockDataFile(folder + "CI10.DTA", "W"), LockResult::Granted);
    EXPECT_EQ(WhoHoldsFile(folder + "mzhm.dta"), "W 02 " + std::string(24, ' '));
    {
        ScopedWaitRecorder waits;
        waits.OnWait([&] { Seed({Entry("CI10.DTA", "01  ", "W")}, kLockEntries, data); });  // station 02 ends
        EXPECT_EQ(LockDataFile(folder + "MZHM.DTA", "R"), LockResult::Granted);
        EXPECT_EQ(waits.shown().size(), 1u);
    }
    EXPECT_EQ(Used(data), (std::vector<std::string>{"CI10.DTA    |01  |W", "MZHM.DTA    |01  |R"}));
    ReleaseAllLocks();
    EXPECT_TRUE(Used(data).empty());
    EXPECT_TRUE(messages_.messages().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "FIRMA"));
}

// Two data folders whose names differ only in case, each with its data, its
// table and its stations: "firma/demo/data" and "FIRMA/DEMO/data". Station
// 02 works in the first and has ended in the second, station 03 the other
// way round, and each left the same entries in both tables. A path leads to
// its own folder's table and markers only: the entries of a station that
// works there hold, those of one that ended there go, and what this station
// locks and unlocks stays in the table of the folder it named.
TEST_F(Locks, FoldersWhoseNamesDifferInCaseKeepTablesOfTheirOwn) {
    const std::string lower = "firma/demo/data", upper = "FIRMA/DEMO/data";
    for (const std::string& folder : {lower, upper}) {
        Write(folder + "/CI10.DTA", folder);
        Seed({Entry("MZHM.DTA", "02  ", "W"), Entry("PR2000.DTA", "03  ", "W")}, kLockEntries, folder);
    }
    os::File in_lower = Working("02", lower), in_upper = Working("03", upper);
    Write(lower + "/FOT03.tab", "");
    Write(upper + "/FOT02.tab", "");
    // The same folder written another way, as another station may write it.
    const std::string lower_again = ProgramFolder("firma") + "DEMO\\Data\\";
    const std::string blanks(24, ' ');

    // A wait for a file another station holds is given up at once: the lock
    // then ends its action with the holder named.
    ScopedWaitRecorder waits;
    waits.CancelWaitsBeginningWith("Soubor ");
    auto lock = [&](const std::string& folder, const char* name, const char* mode) -> std::string {
        try {
            return LockDataFile(folder + name, mode) == LockResult::Granted ? "granted" : "not granted";
        } catch (const ActionFailed& e) {
            return e.what();
        }
    };
    const auto held_by = [](const char* name, const char* owner) {
        return "Soubor "_cp + name + " W užívá "_cp + owner + ". Ochranu souboru nelze ignorovat, akce se neprovedla."_cp;
    };

    EXPECT_EQ(WhoHoldsFile(ProgramFolder(lower) + "mzhm.dta"), "W 02 " + blanks);
    EXPECT_EQ(WhoHoldsFile(lower_again + "MZHM.DTA"), "W 02 " + blanks);
    EXPECT_EQ(WhoHoldsFile(ProgramFolder(upper) + "mzhm.dta"), "");
    EXPECT_EQ(WhoHoldsFile(ProgramFolder(lower) + "pr2000.dta"), "");
    EXPECT_EQ(WhoHoldsFile(ProgramFolder(upper) + "pr2000.dta"), "W 03 " + blanks);
    EXPECT_EQ(lock(ProgramFolder(lower), "PR2000.DTA", "W"), "granted");
    EXPECT_EQ(lock(ProgramFolder(upper), "MZHM.DTA", "W"), "granted");
    EXPECT_EQ(lock(ProgramFolder(lower), "MZHM.DTA", "R"), held_by("MZHM.DTA    ", "02"));
    EXPECT_EQ(lock(lower_again, "MZHM.DTA", "R"), held_by("MZHM.DTA    ", "02"));
    EXPECT_EQ(lock(ProgramFolder(upper), "PR2000.DTA", "R"), held_by("PR2000.DTA  ", "03"));
    EXPECT_EQ(Used(lower), (std::vector<std::string>{"MZHM.DTA    |02  |W", "PR2000.DTA  |01  |W"}));
    EXPECT_EQ(Used(upper), (std::vector<std::string>{"MZHM.DTA    |01  |W", "PR2000.DTA  |03  |W"}));
    // This station announced itself in each folder it locked in.
    EXPECT_TRUE(Exists(lower + "/FOT01.tab"));
    EXPECT_TRUE(Exists(upper + "/FOT01.tab"));

    ReleaseAllLocks();
    EXPECT_EQ(Used(lower), (std::vector<std::string>{"MZHM.DTA    |02  |W"}));
    EXPECT_EQ(Used(upper), (std::vector<std::string>{"PR2000.DTA  |03  |W"}));
    EXPECT_TRUE(messages_.messages().empty());
    for (const std::string& folder : {lower, upper}) EXPECT_EQ(Read(folder + "/CI10.DTA"), folder);

    // A folder that is missing beside one of another case that is there is
    // said to be missing; the other folder's table is not used for it.
    Write("FIRMA/DEMO/mzdy/CI10.DTA", "x");
    EXPECT_EQ(LockDataFile(ProgramFolder("firma/demo/mzdy") + "CI10.DTA", "W"), LockResult::GaveUp);
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"ERR 3 - neexistuje složka "_cp +
                                                              Utf8ToCp1250((dir_ / "firma/demo/mzdy").string())}));
    EXPECT_FALSE(Exists("FIRMA/DEMO/mzdy/FOT.tab"));
}

// A table that cannot be used is reported once and nothing is locked; the
// caller goes on without the lock.
TEST_F(Locks, ATableThatCannotBeUsedIsReportedAndNothingLocked) {
    std::filesystem::create_directories(dir_ / "blocked" / "FOT.tab");
    const struct {
        std::string folder, message;
    } cases[] = {
        {ProgramFolder("chybi"), "ERR 3 - neexistuje složka "_cp + Utf8ToCp1250((dir_ / "chybi").string())},
        {ProgramFolder("blocked"), "err cti v zamkni FOT     5"},
    };
    for (const auto& c : cases) {
        messages_.clear();
        EXPECT_EQ(LockDataFile(c.folder + "PR2000.DTA", "W"), LockResult::GaveUp);
        EXPECT_EQ(messages_.messages(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(HeldLockCount(), 0);
        EXPECT_TRUE(waits_.shown().empty());
    }
}

// A folder that went away (a network drive lost) is told once while it
// stays away, not at every lock and unlock of the action and of the windows
// it closes; once it is back and gone again, it is told again.
TEST_F(Locks, AMissingFolderIsToldOnceWhileItStaysAway) {
    Seed({});
    EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::Granted);
    std::filesystem::rename(dir_ / "data", dir_ / "moved");
    const std::vector<std::string> told{"ERR 3 - neexistuje složka "_cp + Utf8ToCp1250((dir_ / "data").string())};
    EXPECT_EQ(LockDataFile(Path("MZ.PAR"), "W"), LockResult::GaveUp);
    UnlockDataFile(Path("PR2000.DTA"));
    EXPECT_EQ(LockDataFile(Path("MZ.PAR"), "W"), LockResult::GaveUp);
    EXPECT_EQ(messages_.messages(), told);
    std::filesystem::rename(dir_ / "moved", dir_ / "data");
    EXPECT_EQ(LockDataFile(Path("MZ.PAR"), "W"), LockResult::Granted);
    UnlockDataFile(Path("MZ.PAR"));
    std::filesystem::rename(dir_ / "data", dir_ / "moved");
    messages_.clear();
    EXPECT_EQ(LockDataFile(Path("MZ.PAR"), "W"), LockResult::GaveUp);
    EXPECT_EQ(messages_.messages(), told);
    std::filesystem::rename(dir_ / "moved", dir_ / "data");
}

// While another station has the table open, the station waits a second at a
// time; the user may give up with the right click, and nothing is locked.
TEST_F(Locks, ATableHeldByAnotherStationIsWaitedFor) {
    Seed({});
    os::File held;
    ASSERT_EQ(os::OpenExclusive(held, (dir_ / "data" / "FOT.tab").string(), os::OpenMode::ReadWrite), 0);
    const std::string text = "Je blokován přístup k tabulce sdílení souborů, čekám na uvolnění"_cp;
    {
        ScopedWaitRecorder waits;
        waits.OnWait([&] {
            if (waits.shown().size() == 3) held.Close();
        });
        EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "W"), LockResult::Granted);
        ASSERT_EQ(waits.shown().size(), 3u);
        EXPECT_EQ(waits.shown()[0].text, text);
        EXPECT_EQ(waits.shown()[0].ms, 1000);
    }
    ASSERT_EQ(os::OpenExclusive(held, (dir_ / "data" / "FOT.tab").string(), os::OpenMode::ReadWrite), 0);
    ScopedWaitRecorder waits;
    waits.CancelWaitsBeginningWith("Je blokov");
    EXPECT_EQ(LockDataFile(Path("MZ.PAR"), "W"), LockResult::GaveUp);
    UnlockDataFile(Path("PR2000.DTA"));  // given up too: the entry stays
    EXPECT_EQ(WhoHoldsFile(Path("PR2000.DTA")), "");
    held.Close();
    EXPECT_EQ(Used(), (std::vector<std::string>{"PR2000.DTA  |01  |W"}));
}

TEST_F(Locks, WhoHoldsFileNamesTheFirstOtherUser) {
    Names({{3, "\xfa\xe8t\xe1rna"}});  // 'účtárna'
    os::File third = Working("03");
    os::File fourth = Working("04");
    const struct {
        std::vector<tLockEntry> table;
        std::string want;
    } cases[] = {
        {{}, ""},
        {{Entry("PR2000.DTA", "01  ", "W")}, ""},  // the own user code is nobody else
        {{Entry("MZ.PAR", "03  ", "W")}, ""},
        {{Entry("PR2000.DTA", "01  ", "R"), Entry("PR2000.DTA", "03  ", "W"), Entry("PR2000.DTA", "04  ", "R")},
         "W 03 \xda\xc8T\xc1RNA"},
        {{Entry("PR2000.DTA", "04  ", "R")}, "R 04                         "},
    };
    for (const auto& c : cases) {
        Seed(c.table);
        EXPECT_EQ(WhoHoldsFile(Path("pr2000.dta")), c.want);
    }
}

// Every station of a company works under its user code: the stations are
// its holders. This station (1 of user 01) never takes, releases or names
// another station's entry as its own; the leftovers of a station of its
// user code that ended go although station 3 of that code works on, and an
// older station's entry (its station not known) is judged by its user code.
TEST_F(Locks, TheStationsOfOneUserCodeAreHoldersOfTheirOwn) {
    ScopedSettings station1 = AsStation(1);
    os::File three = WorkingStation("01", "003"), two_code = Working("01");
    EndedStation("01", "002");
    const auto entry = [](const char* name, const char* mode) { return Entry(name, "01  ", mode); };
    SeedStations({{entry("PR2000.DTA", "R"), "3"}, {entry("MZHM.DTA", "W"), "2"}, {entry("CI30.DTA", "W"), "3"}});
    const std::string user = "01   " + std::string(24, ' ');

    // Station 3 is another holder: it is named, and its read lock lets ours be.
    EXPECT_EQ(WhoHoldsFile(Path("PR2000.DTA")), "R 01 STANICE 3 " + std::string(24, ' '));
    ASSERT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::Granted);
    // Our release frees our entry, not station 3's before it.
    UnlockDataFile(Path("PR2000.DTA"));
    EXPECT_EQ(Used(), (std::vector<std::string>{"PR2000.DTA  |01  |R", "MZHM.DTA    |01  |W", "CI30.DTA    |01  |W"}));
    EXPECT_EQ(WhoHoldsFile(Path("PR2000.DTA")), "R 01 STANICE 3 " + std::string(24, ' '));
    // Station 2 has ended: its entry goes once it stands in the way.
    EXPECT_EQ(WhoHoldsFile(Path("MZHM.DTA")), "");
    ASSERT_EQ(LockDataFile(Path("MZHM.DTA"), "W"), LockResult::Granted);
    UnlockDataFile(Path("MZHM.DTA"));
    EXPECT_EQ(Used(), (std::vector<std::string>{"PR2000.DTA  |01  |R", "CI30.DTA    |01  |W"}));

    // A wait names station 3, never this one.
    {
        ScopedWaitRecorder waits;
        waits.OnWait([&] { SeedStations({{entry("PR2000.DTA", "R"), "3"}}); });  // station 3 lets CI30 go
        EXPECT_EQ(LockDataFile(Path("CI30.DTA"), "R"), LockResult::Granted);
        ASSERT_EQ(waits.shown().size(), 1u);
        EXPECT_EQ(waits.shown()[0].text, "Soubor CI30.DTA     W užívá stanice 3 uživatel "_cp + user);
    }
    ReleaseAllLocks();
    EXPECT_EQ(Used(), (std::vector<std::string>{"PR2000.DTA  |01  |R"}));

    // Station 3 ends without its release; its user code's marker stays held
    // by station 1 itself: the entry still goes when it stands in the way.
    three.Close();
    EXPECT_EQ(WhoHoldsFile(Path("PR2000.DTA")), "");
    EXPECT_TRUE(Used().empty());

    // An older station of the user code (its station not known) works while
    // the user code's marker is held by another station.
    SeedStations({{entry("PR2000.DTA", "W"), ""}});
    EXPECT_EQ(WhoHoldsFile(Path("PR2000.DTA")), "W 01 " + std::string(24, ' '));
    two_code.Close();
    EXPECT_EQ(WhoHoldsFile(Path("PR2000.DTA")), "");
}

// A release the table could not take (its folder gone) is owed: the station
// no longer holds the lock, and the release is made once the folder is back,
// by the next use of the table or by MakeOwedReleases, which tells nothing.
TEST_F(Locks, AReleaseThatCouldNotBeWrittenIsMadeOnceTheFolderIsBack) {
    ScopedSettings station1 = AsStation(1);
    ASSERT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::Granted);
    ASSERT_EQ(LockDataFile(Path("GLOB_PR"), "W"), LockResult::Granted);
    std::filesystem::rename(dir_ / "data", dir_ / "moved");
    UnlockDataFile(Path("GLOB_PR"));
    UnlockDataFile(Path("PR2000.DTA"));
    EXPECT_EQ(HeldLockCount(), 0);
    EXPECT_EQ(OwedReleaseCount(), 2);
    EXPECT_EQ(messages_.messages().size(), 1u) << "the missing folder, once";
    MakeOwedReleases();
    EXPECT_EQ(OwedReleaseCount(), 2);
    std::filesystem::rename(dir_ / "moved", dir_ / "data");
    messages_.clear();
    MakeOwedReleases();
    EXPECT_EQ(OwedReleaseCount(), 0);
    EXPECT_TRUE(Used().empty());
    EXPECT_TRUE(messages_.messages().empty());

    // The same made by the next lock in the folder.
    ASSERT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::Granted);
    std::filesystem::rename(dir_ / "data", dir_ / "moved");
    UnlockDataFile(Path("PR2000.DTA"));
    std::filesystem::rename(dir_ / "moved", dir_ / "data");
    ASSERT_EQ(LockDataFile(Path("MZ.PAR"), "R"), LockResult::Granted);
    EXPECT_EQ(Used(), (std::vector<std::string>{"MZ.PAR      |01  |R"}));
    EXPECT_EQ(OwedReleaseCount(), 0);
}

// An owed release frees an entry only while the table holds more entries of
// its file than the station holds locks on it: the folder came back with a
// table that lost the entry of the lock released, and the entry of the lock
// the station still holds stays, whoever makes the release.
TEST_F(Locks, AnOwedReleaseLeavesTheEntryOfALockStillHeld) {
    ScopedSettings station1 = AsStation(1);
    const struct {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> used;
    } cases[] = {
        {"made while the menu waits", [] { MakeOwedReleases(); }, {"PR2000.DTA  |01  |R"}},
        {"the next lock in the folder",
         [this] { ASSERT_EQ(LockDataFile(Path("MZ.PAR"), "R"), LockResult::Granted); },
         {"PR2000.DTA  |01  |R", "MZ.PAR      |01  |R"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::Granted);
        ASSERT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::Granted);
        std::filesystem::rename(dir_ / "data", dir_ / "moved");
        UnlockDataFile(Path("PR2000.DTA"));
        ASSERT_EQ(OwedReleaseCount(), 1);
        std::filesystem::rename(dir_ / "moved", dir_ / "data");
        SeedStations({{Entry("PR2000.DTA", "01  ", "R"), "1"}});
        c.make();
        EXPECT_EQ(OwedReleaseCount(), 0);
        // The lock still held keeps another station's writer out.
        EXPECT_EQ(Used(), c.used);
        ReleaseAllLocks();
        EXPECT_TRUE(Used().empty());
        messages_.clear();
    }
}

// A station is known by its own marker in every folder whose table it uses,
// not only in the data folder it announces itself in at its start: the
// entry it left in another folder when it ended without its release is
// waited for no longer, though another station of its user code works
// there.
TEST_F(Locks, AStationsOwnMarkerTellsItsLeftoversInEveryFolder) {
    std::filesystem::create_directories(dir_ / "jinde");
    const std::string elsewhere = ProgramFolder("jinde");
    os::File same_code = Working("01", "jinde");  // station 3 of user 01
    // Station 1 of user 01 locks there and ends without its release.
    ASSERT_EQ(testing::RunAsStation02([&] {
                  StationSettings s = Settings();
                  s.UserCode = "01";
                  s.UserNumber = 1;
                  s.StationNumber = 1;
                  ScopedSettings station1(s);
                  AnnounceStation(data_);
                  return LockDataFile(elsewhere + "PR2000.DTA", "W") == LockResult::Granted ? 0 : 1;
              }),
              0);
    ASSERT_EQ(Used("jinde"), (std::vector<std::string>{"PR2000.DTA  |01  |W"}));
    ScopedSettings station2 = AsStation(2);
    ScopedWaitRecorder waits;
    waits.CancelWaitsBeginningWith("Soubor");
    std::string result;
    try {
        result = LockDataFile(elsewhere + "PR2000.DTA", "W") == LockResult::Granted ? "granted" : "not granted";
    } catch (const ActionFailed& e) {
        result = e.what();
    }
    EXPECT_EQ(result, "granted");
    EXPECT_TRUE(waits.shown().empty());
    EXPECT_EQ(Used("jinde"), (std::vector<std::string>{"PR2000.DTA  |01  |W"}));
    ReleaseAllLocks();
    EXPECT_TRUE(Used("jinde").empty());
}

// What a command locked and did not release goes when the command ends,
// however it ends; what was locked before it stays. A table that cannot be
// used is told once in an action, however often the action meets it.
TEST_F(Locks, ACommandsLocksEndWithItAndTheTablesFailuresAreToldOnceInAnAction) {
    ASSERT_EQ(LockDataFile(Path("MZ.PAR"), "R"), LockResult::Granted);
    try {
        CommandScope command;
        ASSERT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::Granted);
        ASSERT_EQ(LockDataFile(Path("GLOB_PR"), "W"), LockResult::Granted);
        throw ActionFailed("given up", 0);
    } catch (const ActionFailed&) {
    }
    EXPECT_EQ(Used(), (std::vector<std::string>{"MZ.PAR      |01  |R"}));
    EXPECT_EQ(HeldLockCount(), 1);

    // A table that cannot be opened (in its place, a folder).
    std::filesystem::remove(dir_ / "data" / "FOT.tab");
    std::filesystem::create_directory(dir_ / "data" / "FOT.tab");
    const std::vector<std::string> once{"err cti v zamkni FOT     5"};
    for (int action = 0; action < 2; ++action) {
        messages_.clear();
        ActionScope scope;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), "R"), LockResult::GaveUp);
        EXPECT_EQ(messages_.messages(), once);
    }
}

// A table that takes no write (a full disk here; a file that may not be
// written alike) is told once in an action, by its cause and its file,
// whatever the action locks, however often; the next action tells it anew.
TEST_F(Locks, ATableThatTakesNoWriteIsToldOnceInAnActionByItsCause) {
    ASSERT_EQ(LockDataFile(Path("MZ.PAR"), "R"), LockResult::Granted);
    UnlockDataFile(Path("MZ.PAR"));
    {
        testing::ScopedFileSizeLimit full(8);
        for (int action = 0; action < 2; ++action) {
            messages_.clear();
            ActionScope scope;
            for (const char* mode : {"R", "R", "R"}) EXPECT_EQ(LockDataFile(Path("PR2000.DTA"), mode), LockResult::GaveUp);
            EXPECT_EQ(WhoHoldsFile(Path("PR2000.DTA")), "");
            ASSERT_EQ(messages_.messages().size(), 1u);
            const std::string& said = messages_.messages()[0];
            for (const std::string& part : {"Chyba 112 při zápisu tabulky sdílení souborů "_cp, std::string("FOT.tab"),
                                            " - na disku došlo místo"_cp})
                EXPECT_NE(said.find(part), std::string::npos) << part << " | " << said;
        }
    }
    EXPECT_EQ(HeldLockCount(), 0);
}

// The resident look-ups a command opened close when it ends, however it
// ends, and their locks go by their own close: a look-up left open would
// give the next command the rows it read in this one. A scope within the
// command is part of it and closes nothing.
TEST_F(Locks, TheLookUpsACommandOpenedCloseWithIt) {
    ScopedModules keep;
    std::vector<std::string> closed;
    RegisterLookup(30, [&] {
        closed.push_back("CI30");
        UnlockDataFile(Path("CI30.DTA"));
    });
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "ended by a failure" : "done");
        closed.clear();
        try {
            CommandScope command;
            {
                CommandScope inner;
                ASSERT_EQ(LockDataFile(Path("CI30.DTA"), "R"), LockResult::Granted);
                SetLookupState(30, 1);
            }
            EXPECT_TRUE(closed.empty());
            if (fails) throw ActionFailed("given up", 0);
        } catch (const ActionFailed&) {
        }
        EXPECT_EQ(closed, std::vector<std::string>{"CI30"});
        EXPECT_EQ(LookupState(30), 0);
        EXPECT_TRUE(Used().empty());
    }
}

TEST_F(Locks, UserNamesComeFromJmenaTab) {
    const std::string blanks(24, ' ');
    EXPECT_EQ(UserNameOf("01"), blanks);
    // Made blank when missing: 100 records of 24 blanks.
    std::string made = Read("JMENA.tab");
    ASSERT_EQ(made.size(), 2500u);
    EXPECT_EQ(made.substr(25, 25), "\x18" + blanks);

    Names({{0, "SPR\xc1VCE"}, {1, "NOV\xc1KOV\xc1"}, {99, "POSLEDN\xcd"}});
    const std::pair<const char*, std::string> cases[] = {
        {"01", "NOV\xc1KOV\xc1"}, {" 1", "NOV\xc1KOV\xc1"}, {"99", "POSLEDN\xcd"},
        {"xx", "SPR\xc1VCE"},     {"", "SPR\xc1VCE"},       {"-1", blanks},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(UserNameOf(code), name) << code;
}

TEST_F(Locks, TheFatalExitReleasesEveryLock) {
    ASSERT_EQ(LockDataFile(Path("PR2000.DTA"), "W"), LockResult::Granted);
    ASSERT_EQ(LockDataFile(Path("MZ.PAR"), "R"), LockResult::Granted);
    EXPECT_EXIT(FatalExit(), ::testing::ExitedWithCode(kFatalExitCode), "");
    EXPECT_TRUE(Used().empty());
}

}  // namespace
}  // namespace zido

namespace zido {
namespace {

// The wait window's cancel answer holds until the window is shown again, and
// the waits pass on the program's clock.
TEST(WaitWindow, TheCancelAnswerLastsUntilTheNextShowing) {
    os::ManualClock clock;
    os::ScopedClock scoped(clock);
    ScopedWaitRecorder waits;
    waits.CancelWaitsBeginningWith("Je blokov");
    const std::pair<const char*, bool> cases[] = {
        {"Soubor PR2000.DTA", false},
        {"Je blokov\xe1n p\xf8\xedstup", true},
        {"Soubor PR2000.DTA", false},
    };
    for (auto [text, cancelled] : cases) {
        WaitMessage(text, 1000);
        EXPECT_EQ(LockWaitCancelled(), cancelled) << text;
    }
    ModalPause("Tisk", 500);
    EXPECT_EQ(clock.MonotonicMs(), 3500);
    ASSERT_EQ(waits.shown().size(), 4u);
    EXPECT_EQ(waits.shown()[3].text, "Tisk");
    EXPECT_EQ(waits.shown()[3].ms, 500);
}

}  // namespace
}  // namespace zido
