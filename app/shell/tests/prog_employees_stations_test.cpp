// Two real stations on one data folder: this test's program (station 1 of
// user 01) runs the employee-data commands while a station process of its
// own holds the logical locks and the employee file through the lock table:
// a station of another user code (02), or station 2 of the company's own
// user code 01, which every station of the company works under.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/common/Error.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/text.h"
#include "tools/lockserver/tests/child.h"
#include "app/shell/tests/prog_employees_fixture.h"

namespace zido {
namespace {

namespace fs = std::filesystem;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::ScriptFrontEnd;
using Lines = std::vector<std::string>;

// The other station: its user code and number, and how this station's
// waits name it.
struct OtherStation {
    const char* user;
    const char* station;  // "" for a station without a number
    std::string_view named;  // the holder in a wait: 'Soubor PR2000.DTA   R užívá ' + this
};

class TwoStations : public testing::EmployeeCommandsTest, public ::testing::WithParamInterface<OtherStation> {
protected:
    void SetUp() override {
        EmployeeCommandsTest::SetUp();
        JobSet("UZIVATEL", "01");
        JobSet("POCITAC", "1");
        fs::create_directories(dir_ / "data");
        fs::create_directories(dir_ / "other");
        Write("data.adr", ProgramFolder("data") + "\r\n");
        Forget();
        std::vector<std::string> argv{ZIDO_LOCKSTATION_BIN, "--work", (dir_ / "other").string(), "--user",
                                      GetParam().user, "--max-wait-ms", "100"};
        if (*GetParam().station) {
            argv.push_back("--station");
            argv.push_back(GetParam().station);
        }
        other_ = std::make_unique<testing::Child>(argv);
        ASSERT_TRUE(other_->WaitFor("READY", 5000));
    }
    void TearDown() override {
        other_.reset();
        ReleaseAllLocks();
        EmployeeCommandsTest::TearDown();
    }

    // The other station locks a name of the data folder ("R" or "W").
    void OtherLocks(const std::string& name, const std::string& mode) {
        other_->Send("L " + mode + " " + ProgramFolder("data") + name);
        auto answer = other_->WaitFor("LOCKED ", 2000);
        ASSERT_TRUE(answer);
        ASSERT_EQ(*answer, "LOCKED Granted");
    }
    void OtherUnlocks(const std::string& name) {
        other_->Send("U " + ProgramFolder("data") + name);
        ASSERT_TRUE(other_->WaitFor("UNLOCKED", 2000));
    }
    // The employee list of one employee, as the list's stand-in shows it.
    void OneEmployee(testing::StandIns& s) {
        testing::PlugEmployeeList(s);
        Write("data/pr2000.dta", testing::Records({{"00001", false, "01011980", "1", "1"}}));
    }
    // The failures that end an action are kept in ended_, as the program's
    // loop shows them.
    void KeepEndedActions() {
        app_.OnEventError([this](const std::exception& e) {
            ended_.push_back(e.what());
            return true;
        });
    }
    // "Pracovnici", the current employees, opened and left.
    void OpenAndLeaveTheEmployees() {
        rig_.script.Click("Button2").Click("rbVyber1").Key(kVkReturn).Key(kVkEscape).Key(kVkEscape);
    }
    // What the other station sees of a name: empty when nobody else holds it.
    std::string OtherSeesHolder(const std::string& name) {
        other_->Send("H " + ProgramFolder("data") + name);
        auto answer = other_->WaitFor("HOLDS", 2000);
        return answer ? CutBlanks(answer->substr(5)) : "no answer";
    }

    std::unique_ptr<testing::Child> other_;
    ScopedWaitRecorder waits_;
    std::vector<std::string> ended_;
};

TEST_P(TwoStations, EachCommandRefusesWhileTheOtherStationHoldsTheOthersLock) {
    struct Case {
        const char* held;
        const char* mode;
        std::function<void(ScriptFrontEnd&)> person;
        std::string message;
    };
    const Case cases[] = {
        {"glob_pr", "R", [](ScriptFrontEnd& s) { s.Click("Button4"); }, "Jiný uživatel sítě užívá PRACOVNÍKY"_cp},
        {"glob_ps", "W", [](ScriptFrontEnd& s) { s.Click("Button4"); }, "Aktualizaci PS užívá právě jiný uživatel"_cp},
        {"glob_ps", "W", [](ScriptFrontEnd& s) { s.Click("Button2").Click("rbVyber1").Key(kVkReturn); },
         "Jiný uživatel používá pracovníky v aktualizaci PS "_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " " + c.message);
        testing::StandIns s;
        testing::PlugEmployeeList(s);
        Modules().Register(handover::kStandingItemsCaller, [&s](int) { s.trail.push_back("caller"); });
        Modules().Register(handover::kStandingItems, [&s]() -> TfRol* { return &s.list; });
        OtherLocks(c.held, c.mode);
        Forget();
        Start();
        c.person(rig_.script);
        rig_.script.Key(kVkEscape);
        RunMenu();
        EXPECT_EQ(Messages(), Lines{c.message});
        EXPECT_TRUE(s.trail.empty());
        EXPECT_TRUE(s.list.trail.empty());
        EXPECT_EQ(HeldLockCount(), 0);
        OtherUnlocks(c.held);
        messages_.clear();
    }
}

TEST_P(TwoStations, TheOpenEmployeeListHoldsItsLockForTheOtherStation) {
    testing::StandIns s;
    testing::PlugEmployeeList(s);
    Write("data/pr2000.dta", testing::Records({{"00001", false, "01011980", "1", "1"}}));
    Start();
    std::string while_open;
    rig_.script.Click("Button2")
        .Click("rbVyber1")
        .Key(kVkReturn)
        .Then([&] { while_open = OtherSeesHolder("GLOB_PR"); })
        .Key(kVkEscape)
        .Key(kVkEscape);
    RunMenu();
    EXPECT_EQ(while_open.substr(0, 14), "R 01 STANICE 1");
    EXPECT_EQ(OtherSeesHolder("GLOB_PR"), "");
}

TEST_P(TwoStations, TheYearlyCopyWaitsWhileTheOtherStationReadsTheEmployees) {
    testing::StandIns s;
    testing::PlugEmployeeList(s);
    const std::string employees = testing::Records({{"00001", false, "01011980", "1", "1"}});
    Write("data/pr2000.dta", employees);
    Write("data/Mzpr2026.dta", "year-end archive");
    Write("data/MZRozpr.dta", testing::BytesOf(testing::StageOf("CM", "03", "2026", '0')));
    OtherLocks("pr2000.dta", "R");
    // The other station lets go after the program has waited twice.
    std::string archive_while_waiting;
    waits_.OnWait([&] {
        archive_while_waiting = Read("data/Mzpr2026.dta");
        if (waits_.shown().size() == 2) OtherUnlocks("pr2000.dta");
    });
    Start();
    rig_.script.Click("Button2").Click("rbVyber1").Key(kVkReturn).Key(kVkEscape).Key(kVkEscape);
    RunMenu();
    ASSERT_EQ(waits_.shown().size(), 2u);
    for (const ScopedWaitRecorder::Shown& wait : waits_.shown()) {
        EXPECT_EQ(wait.text.rfind("Soubor PR2000.DTA   R užívá "_cp + std::string(GetParam().named), 0), 0u) << wait.text;
        EXPECT_EQ(wait.ms, 1000);
    }
    EXPECT_EQ(archive_while_waiting, "year-end archive");
    EXPECT_EQ(Read("data/Mzpr2026.dta"), employees);
    EXPECT_EQ(OtherSeesHolder("PR2000.DTA"), "");
}

// An action given up at its wait for the other station leaves nothing of
// its own in the table: the lock it waited for is not taken, and those it
// took before the wait go with it. The other station's entry stays.
TEST_P(TwoStations, AnActionGivenUpAtItsWaitLeavesNothingInTheTable) {
    testing::StandIns s;
    OneEmployee(s);
    OtherLocks("pr2000.dta", "W");
    waits_.CancelWaitsBeginningWith("Soubor PR2000.DTA"_cp);
    KeepEndedActions();
    Start();
    OpenAndLeaveTheEmployees();
    RunMenu();
    ASSERT_FALSE(waits_.shown().empty());
    const std::string named = "Soubor PR2000.DTA   W užívá "_cp + std::string(GetParam().named);
    EXPECT_EQ(waits_.shown()[0].text.rfind(named, 0), 0u) << waits_.shown()[0].text;
    ASSERT_EQ(ended_.size(), 1u);
    EXPECT_EQ(ended_[0].rfind(CutBlanksRight(named), 0), 0u) << ended_[0];
    EXPECT_EQ(HeldLockCount(), 0);
    EXPECT_EQ(OwedReleaseCount(), 0);
    EXPECT_EQ(OtherSeesHolder("GLOB_PR"), "");
    EXPECT_EQ(OtherSeesHolder("PR2000.DTA"), "");
    EXPECT_EQ(CutBlanks(WhoHoldsFile(DataPath("pr2000.dta"))).substr(0, 4),
              std::string("W ") + GetParam().user);
}

// The list closed while the other station reads the employee file: the
// sort of the closing is left out, the yearly copy waits, and given up there
// it ends the action with every lock of this station released.
TEST_P(TwoStations, AListLeftWhileTheOtherStationReadsReleasesAllItTook) {
    testing::StandIns s;
    OneEmployee(s);
    Write("data/MZRozpr.dta", testing::BytesOf(testing::StageOf("CM", "03", "2026", '0')));
    waits_.CancelWaitsBeginningWith("Soubor PR2000.DTA"_cp);
    KeepEndedActions();
    Start();
    rig_.script.Click("Button2")
        .Click("rbVyber1")
        .Key(kVkReturn)
        .Then([&] { OtherLocks("pr2000.dta", "R"); })
        .Key(kVkEscape)
        .Key(kVkEscape);
    RunMenu();
    ASSERT_EQ(waits_.shown().size(), 1u);
    EXPECT_EQ(waits_.shown()[0].text.rfind("Soubor PR2000.DTA   R užívá "_cp + std::string(GetParam().named), 0), 0u)
        << waits_.shown()[0].text;
    EXPECT_EQ(ended_.size(), 1u);
    EXPECT_EQ(HeldLockCount(), 0);
    EXPECT_EQ(OtherSeesHolder("GLOB_PR"), "");
    EXPECT_EQ(OtherSeesHolder("PR2000.DTA"), "");
}

// A failure that closes a window before its own release (here the sort of
// the list's closing, which had taken a lock) leaves nothing held: the end
// of the command releases what the command took.
TEST_P(TwoStations, WhatAFailureLeftLockedGoesWithTheCommand) {
    testing::StandIns s;
    OneEmployee(s);
    s.changed = true;
    Modules().Register(handover::kSortEmployees, [] {
        LockDataFile(DataPath("PR2000.DTA"), "W");
        throw ActionFailed("Chyba při třídění"_cp, 0);
    });
    KeepEndedActions();
    Start();
    OpenAndLeaveTheEmployees();
    RunMenu();
    EXPECT_EQ(ended_, Lines{"Chyba při třídění"_cp});
    EXPECT_EQ(HeldLockCount(), 0);
    EXPECT_EQ(OtherSeesHolder("PR2000.DTA"), "");
    EXPECT_EQ(OtherSeesHolder("GLOB_PR"), "");
}

// The data folder moved away while the list is open and back once it has
// closed: the releases the table could not take are made while the menu
// waits, and none is left for the other station.
TEST_P(TwoStations, ReleasesTheFolderCouldNotTakeAreMadeOnceItIsBack) {
    testing::StandIns s;
    OneEmployee(s);
    KeepEndedActions();
    Start();
    std::string while_away;
    int owed = -1;
    rig_.script.Click("Button2")
        .Click("rbVyber1")
        .Key(kVkReturn)
        .Then([&] { fs::rename(dir_ / "data", dir_ / "moved"); })
        .Key(kVkEscape)
        .Then([&] {
            owed = OwedReleaseCount();
            fs::rename(dir_ / "moved", dir_ / "data");
            while_away = OtherSeesHolder("GLOB_PR");
        })
        .Wait(1500)
        .Then([&] {
            EXPECT_EQ(OwedReleaseCount(), 0);
            EXPECT_EQ(OtherSeesHolder("GLOB_PR"), "");
            EXPECT_EQ(OtherSeesHolder("PR2000.DTA"), "");
        })
        .Key(kVkEscape);
    RunMenu();
    EXPECT_GT(owed, 0);
    EXPECT_EQ(while_away.substr(0, 4), "R 01") << "held until the menu tries again";
    EXPECT_EQ(HeldLockCount(), 0);
}

// A station that ended without its release is waited for no longer, even
// while another station of its user code works.
TEST_P(TwoStations, AStationThatEndedWithoutItsReleaseIsNotWaitedFor) {
    testing::StandIns s;
    OneEmployee(s);
    OtherLocks("pr2000.dta", "W");
    OtherLocks("glob_pr", "W");
    other_->Kill();
    Start();
    OpenAndLeaveTheEmployees();
    RunMenu();
    EXPECT_TRUE(waits_.shown().empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(HeldLockCount(), 0);
    EXPECT_EQ(WhoHoldsFile(DataPath("pr2000.dta")), "");
}

INSTANTIATE_TEST_SUITE_P(Stations, TwoStations,
                         ::testing::Values(OtherStation{"02", "", "02  "},
                                           OtherStation{"01", "2", "stanice 2 uživatel 01  "_cpv}),
                         [](const auto& info) { return *info.param.station ? "SameUserCode" : "AnotherUserCode"; });

}  // namespace
}  // namespace zido
