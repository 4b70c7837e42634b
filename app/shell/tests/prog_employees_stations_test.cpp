// Two real stations on one data folder: this test's program (user 01) runs
// the employee-data commands while a station process of its own (user 02)
// holds the logical locks and the employee file through the lock table.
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

class TwoStations : public testing::EmployeeCommandsTest {
protected:
    void SetUp() override {
        EmployeeCommandsTest::SetUp();
        JobSet("UZIVATEL", "01");
        fs::create_directories(dir_ / "data");
        fs::create_directories(dir_ / "other");
        Write("data.adr", ProgramFolder("data") + "\r\n");
        Forget();
        other_ = std::make_unique<testing::Child>(std::vector<std::string>{
            ZIDO_LOCKSTATION_BIN, "--work", (dir_ / "other").string(), "--user", "02", "--max-wait-ms", "100"});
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
    // What the other station sees of a name: empty when nobody else holds it.
    std::string OtherSeesHolder(const std::string& name) {
        other_->Send("H " + ProgramFolder("data") + name);
        auto answer = other_->WaitFor("HOLDS", 2000);
        return answer ? CutBlanks(answer->substr(5)) : "no answer";
    }

    std::unique_ptr<testing::Child> other_;
    ScopedWaitRecorder waits_;
};

TEST_F(TwoStations, EachCommandRefusesWhileTheOtherStationHoldsTheOthersLock) {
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

TEST_F(TwoStations, TheOpenEmployeeListHoldsItsLockForTheOtherStation) {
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
    EXPECT_EQ(while_open.substr(0, 4), "R 01");
    EXPECT_EQ(OtherSeesHolder("GLOB_PR"), "");
}

TEST_F(TwoStations, TheYearlyCopyWaitsWhileTheOtherStationReadsTheEmployees) {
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
        EXPECT_EQ(wait.text.rfind("Soubor PR2000.DTA   R užívá 02  "_cp, 0), 0u) << wait.text;
        EXPECT_EQ(wait.ms, 1000);
    }
    EXPECT_EQ(archive_while_waiting, "year-end archive");
    EXPECT_EQ(Read("data/Mzpr2026.dta"), employees);
    EXPECT_EQ(OtherSeesHolder("PR2000.DTA"), "");
}

}  // namespace
}  // namespace zido
