// One failure, one message per action, through the main menu driven by the
// script: a data folder gone ends a command at its start line with the one
// message that names the folder; a protocol that cannot be written is told
// once by each click; Esc that closes a list over a folder gone is told
// once, the list's own failure and the end line after it; and the period,
// unknown while its file cannot be read, shows again once it can, without a
// window having to close.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "ui/base/Handovers.h"
#include "app/shell/tests/prog_fixture.h"

namespace zido::testing {
namespace {

using forms::kVkEscape;

class Failures : public ProgTest {
protected:
    void SetUp() override {
        ProgTest::SetUp();
        JobSet("UZIVATEL", "01");
        Write("data.adr", ProgramFolder("data") + "\r\n");
        Write("data/MZRozpr.dta", BytesOf(StageOf("CM", "03", "2026", '0')));
        Forget();
        Start();
    }
    void FolderGone() { std::filesystem::rename(dir_ / "data", dir_ / "data.away"); }
    void FolderBack() { std::filesystem::rename(dir_ / "data.away", dir_ / "data"); }
    std::string FolderGoneText() const {
        return "Uz: 01 otvira protokol: - err      3 - neexistuje složka "_cp + ShownPath(ProgramFolder("data"));
    }
};

// The commands that begin with a start line do nothing more once it cannot
// be written for want of the data folder: the one message names the folder,
// and no module is run to meet the same again.
TEST_F(Failures, ADataFolderGoneEndsACommandAtItsStartLineWithOneMessage) {
    int runs = 0;
    Modules().Register(handover::kAdvances, [&] { ++runs; });
    Modules().Register(handover::kNetWageRun, [&] { return ++runs > 0; });
    Modules().Register(handover::kMonthClosing, [&](const tProcessingStage&) { return ++runs > 0; });
    Modules().Register(handover::kLevyAccounts, [&]() -> TfRol* {
        ++runs;
        return nullptr;
    });
    const char* const buttons[] = {"bMZZAL", "BCM", "BNR", "BMzOdv"};
    rig_.script.Then([&] { FolderGone(); });
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        rig_.script.Click(buttons[i]).Then([&, i, button = std::string(buttons[i])] {
            EXPECT_EQ(Messages(), std::vector<std::string>(i + 1, FolderGoneText())) << button;
        });
    }
    rig_.script.Then([&] { FolderBack(); }).Key(kVkEscape);
    RunMenu();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(rig_.script.Finished());
}

// A protocol that cannot be written (a folder in its place refuses it as a
// read-only file does, also to root) is told once by the start, once by
// each click of a command whose module writes lines of its own, and once by
// the end; the commands still run.
TEST_F(Failures, AProtocolThatCannotBeWrittenIsToldOnceByEachAction) {
    std::filesystem::create_directory(dir_ / "data" / "PROTOKOL.PRT");
    int runs = 0;
    Modules().Register(handover::kAdvances, [&] {
        ++runs;
        WriteProtocol("OpenI PS.dta");
        WriteProtocol("Close PS.dta");
    });
    rig_.script.Click("bMZZAL")
        .Then([&] { EXPECT_EQ(Messages().size(), 2u); })
        .Click("bMZZAL")
        .Then([&] { EXPECT_EQ(Messages().size(), 3u); })
        .Key(kVkEscape);
    RunMenu();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Messages(), std::vector<std::string>(4, "Uz: 01 otvira protokol: - err      5"));
}

// A list that closes its files as Esc closes it, under a data folder gone
// meanwhile: the Esc is told once, by the list, and the gross wages' end
// line after it fails for the same cause without a second message. The
// period, unknown from the repaint after the list on, shows again once the
// folder is back while the menu waits, no window closing.
TEST_F(Failures, EscFromAListOverAFolderGoneIsToldOnceAndThePeriodComesBack) {
    class ClosingList : public FakeList {
    public:
        ClosingList() : FakeList(3) {}
        void BeforeClose() override { WriteProtocol("Close MzHM.dta"); }
    } wages;
    Modules().Register(handover::kOpenGrossWages, [&]() -> TfRol* { return &wages; });
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows("Nastavené období : 03/2026"_cp)); })
        .Click("BHM")
        .Then([&] { FolderGone(); })
        .Key(kVkEscape)
        .Then([&] {
            EXPECT_EQ(Messages(), std::vector<std::string>{FolderGoneText()});
            EXPECT_TRUE(rig_.script.Shows("Nastavené období : --/----"_cp));
            FolderBack();
        })
        .Wait(1000)
        .Then([&] { EXPECT_TRUE(rig_.script.Shows("Nastavené období : 03/2026"_cp)); })
        .Key(kVkEscape);
    RunMenu();
    EXPECT_EQ(wages.trail, (std::vector<std::string>{"show 3", "finish"}));
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(rig_.script.Finished());
}

}  // namespace
}  // namespace zido::testing
