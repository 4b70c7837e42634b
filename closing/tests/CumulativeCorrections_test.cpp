// The corrections of the cumulative record: the window through the script
// front end (adding, editing, deleting, a refused duplicate, the month
// correction, the refusal during a closing), the re-sort and the yearly
// copy when it closes, the "!" marks of the corrected items on the printed
// sheets, another station holding the file, and a station killed while it
// sorts or copies.
#include "closing/CumulativeCorrections.h"

#include <gtest/gtest.h>

#include <csignal>

#include "closing/CumulativeSheets.h"
#include "closing/MzNar.h"
#include "closing/tests/closing_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "employees/MzPS.h"
#include "platform/forms/keys.h"
#include "registers/Cis60.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/tests/other_station.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

using namespace forms;

TEST(HandEnteredCentre, AlwaysBeginsWithTheMark) {
    EXPECT_EQ(HandEnteredCentre("12345"), "!2345");
    EXPECT_EQ(HandEnteredCentre("00123"), "!0123");
    EXPECT_EQ(HandEnteredCentre("!0123"), "!0123");
    EXPECT_EQ(HandEnteredCentre("     "), "!    ");
    EXPECT_EQ(HandEnteredCentre(""), "!000");
}

class Corrections : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        WriteEmployees({EmployeeRecord("00001", "Kučera Tomáš"_cp), EmployeeRecord("00002", "Malá Eva"_cp)});
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("002", "Odpracované hodiny"_cp), SheetKey("101", "Mzda"),
                                          SheetKey("102", "Prémie"_cp)});
        WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "04", "2026", '0')});
    }
    std::vector<std::string> Texts(const std::string& file = "mlnar.dta") const { return ItemTexts(Read("data/" + file)); }
    std::vector<std::string> Protocol(std::string_view text) const {
        std::vector<std::string> out;
        for (const tProtocolRecord& r : ReadFile<tProtocolRecord>("PROTOKOL.PRT"))
            if (const auto at = r.line.view().find(text); at != std::string_view::npos)
                out.push_back(CutBlanksRight(r.line.view().substr(at)));
        return out;
    }
    // The window of the year typed (the current one by Enter) shown and closed.
    bool Open(const std::string& year = "") {
        if (year.empty())
            rig.script.Key(kVkReturn);
        else
            rig.script.Type(year).Key(kVkReturn);
        return fMzOprNar().OpenList();
    }
    void ShowAndClose() {
        fMzOprNar().ShowModal();
        fMzOprNar().Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
    // The focused field emptied and the text typed.
    void Retype(const std::string& text) {
        rig.script.Key(kVkEnd);
        for (int i = 0; i < 12; ++i) rig.script.Key(kVkBack);
        rig.script.Type(text);
    }
    ScopedModules modules_;
};

const std::vector<tCumulativeItem> kYear = {Item("00001", 2, 1, 160), Item("00001", 101, 1, 30000),
                                            Item("00001", 101, 3, 30000), Item("00002", 101, 3, 20000)};

TEST_F(Corrections, AddEditDeleteThenSortedAndCopiedWithTheHandMark) {
    WriteFile<tCumulativeItem>("mlnar.dta", kYear);
    ASSERT_TRUE(Open());
    EXPECT_EQ(fMzOprNar().CumulativeFile(), "mlnar.dta");
    // A new item: personal number, key, month, amount; F2 writes it.
    rig.script.Key(FunctionKey(4)).Type("00002").Key(kVkDown).Type("102").Key(kVkDown).Type("4").Key(kVkDown)
        .Type("1500").Key(FunctionKey(2));
    // The same personal number, month and key again is refused.
    rig.script.Key(FunctionKey(4)).Type("00002").Key(kVkDown).Type("102").Key(kVkDown).Type("4").Key(kVkDown)
        .Key(kVkEscape).Type("a");
    // The first item edited (the personal number locked, the key focused):
    // its amount; then the second deleted.
    rig.script.Key(kVkHome).Key(kVkSpace).Key(kVkDown).Key(kVkDown);
    Retype("168");
    rig.script.Key(FunctionKey(2));
    rig.script.Key(kVkDown).Key(FunctionKey(8)).Key('A').Key(kVkEscape);
    ShowAndClose();

    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{std::string(kItemExists)}));
    // In order, the deleted item gone, the hand-made ones marked.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"00001;2;1;16800;!0010", "00001;101;3;3000000;00010",
                                                 "00002;101;3;2000000;00010", "00002;102;4;150000;!    "}));
    EXPECT_EQ(Read("data/Mlnr2026.dta"), Read("data/mlnar.dta"));
    EXPECT_EQ(JobGetIn(DataPath(""), "MLNAR"), "");
    EXPECT_EQ(Protocol("Zrušení"_cp), (std::vector<std::string>{"Zrušení : 00001 101 01    30000.00Kč"_cp}));
    EXPECT_EQ(Protocol("Start -Třízení"_cp), (std::vector<std::string>{"Start -Třízení mlnar.dta, n=         5"_cp}));
    EXPECT_EQ(Protocol("Konec -Třízení"_cp), (std::vector<std::string>{"Konec -Třízení mlnar.dta, n=         4"_cp}));
    EXPECT_EQ(Protocol("Překopírování"_cp), (std::vector<std::string>{"Překopírování Mlnar.dta na Mlnr2026.dta"_cp}));
}

TEST_F(Corrections, AnUnknownPersonalNumberOrMonthIsRefused) {
    WriteFile<tCumulativeItem>("mlnar.dta", kYear);
    ASSERT_TRUE(Open());
    rig.script.Key(FunctionKey(4)).Type("00009").Key(kVkDown).Key(kVkEscape);
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Type("401").Key(kVkDown).Key(kVkEscape).Type("a");
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Type("101").Key(kVkDown).Type("13").Key(kVkDown)
        .Key(kVkEscape).Type("a").Key(kVkEscape);
    ShowAndClose();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Toto osobní číslo není v pracovnících."_cp,
                                        "Číslo klíče je mimo povolený rozsah."_cp, "Nesmyslné číslo měsíce."_cp}));
    EXPECT_EQ(Read("data/mlnar.dta"), Bytes(kYear));
}

TEST_F(Corrections, TheMonthCorrectionDividesAndClears) {
    struct Case {
        std::string what;
        std::vector<tCumulativeItem> items;
        int month, divisor;
        bool clear;
        std::vector<std::string> after;
    } cases[] = {
        {"month 3 divided by 2", kYear, 3, 2, false,
         {"00001;2;1;16000;00010", "00001;101;1;3000000;00010", "00001;101;3;1500000;00010",
          "00002;101;3;1000000;00010"}},
        {"divided and cleared", kYear, 3, 2, true,
         {"00001;2;1;16000;00010", "00001;101;1;3000000;00010", "00001;101;3;0;00010", "00002;101;3;0;00010"}},
        {"one item alone stays", {Item("00001", 101, 3, 30000)}, 3, 2, true, {"00001;101;3;3000000;00010"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile<tCumulativeItem>("mlnar.dta", c.items);
        ASSERT_TRUE(Open());
        EXPECT_TRUE(fMzOprNar().CorrectMonth(c.month, c.divisor, c.clear).ok());
        EXPECT_EQ(Texts(), c.after);
        // Nothing added, edited or deleted: the zeroed items stay.
        fMzOprNar().Finish();
        EXPECT_EQ(Texts(), c.after);
    }
}

TEST_F(Corrections, TheMonthCorrectionThroughItsQuestions) {
    WriteFile<tCumulativeItem>("mlnar.dta", kYear);
    ASSERT_TRUE(Open());
    rig.script.Key(FunctionKey(5)).Type("3").Key(kVkDown).Type("2").Key(kVkReturn).Key('A')
        .Key(kVkEscape);
    ShowAndClose();
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Měsíc  3 bude vydělen    2"_cp}));
    EXPECT_EQ(Texts()[2], "00001;101;3;1500000;00010");
}

TEST_F(Corrections, RefusedDuringAnUnfinishedClosing) {
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("NR", "03", "2026", 'E')});
    EXPECT_FALSE(fMzOprNar().OpenList());
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Je rozpracován přenos mezd do nárustu. Dokončete jej."_cp}));
}

TEST_F(Corrections, AnEarlierYearWorksOnItsArchiveAndANewYearBeginsEmpty) {
    WriteFile<tCumulativeItem>("mlnr2025.dta", {Item("00001", 101, 12, 100)});
    WriteEmployees({EmployeeRecord("00001", "Kučera Tomáš"_cp)}, "mzpr2025.dta");
    ASSERT_TRUE(Open("2025"));
    EXPECT_EQ(fMzOprNar().CumulativeFile(), "mlnr2025.dta");
    rig.script.Key(kVkSpace).Key(kVkDown).Key(kVkDown);
    Retype("200");
    rig.script.Key(FunctionKey(2)).Key(kVkEscape);
    ShowAndClose();
    EXPECT_EQ(Texts("mlnr2025.dta"), (std::vector<std::string>{"00001;101;12;20000;!0010"}));
    EXPECT_FALSE(Exists("data/Mlnr2026.dta"));

    // A year without data: asked again (yes), then a new file (no); the
    // employees of the year are those of now.
    rig.script.Type("2024").Key(kVkReturn).Key('A').Type("2024").Key(kVkReturn).Key('N');
    ASSERT_TRUE(fMzOprNar().OpenList());
    EXPECT_EQ(Read("data/mzpr2024.dta"), Read("data/pr2000.dta"));
    fMzOprNar().Finish();
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Založím nový soubor mlnr2024.dta"_cp,
                                                              "Využije se aktuální stav pracovníků."_cp}));
}

TEST_F(Corrections, AnotherStationHoldingTheFileKeepsTheAppendedItemsCounted) {
    WriteFile<tCumulativeItem>("mlnar.dta", kYear);
    ASSERT_TRUE(Open());
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Type("102").Key(kVkDown).Type("1").Key(kVkDown)
        .Type("700").Key(FunctionKey(2)).Key(kVkEscape);
    OtherStationHolds("mlnar.dta", 'R');
    ShowAndClose();
    // Not sorted: the item waits at the end, counted, and the accessor
    // finds it there.
    EXPECT_EQ(Texts().back(), "00001;102;1;70000;!    ");
    EXPECT_EQ(StrToIntLoose(JobGetIn(DataPath(""), "MLNAR")), 1);
    TfMzNar nar;
    nar.OpenList("mlnar.dta");
    ASSERT_TRUE(nar.LoadEmployee("00001").ok());
    EXPECT_EQ(nar.Table().YearSum(102), 700);
    EXPECT_EQ(nar.Table().YearSum(101), 60000);
    nar.Finish();
    EXPECT_TRUE(Protocol("Start -Třízení"_cp).empty());
    // The copy of the year is refreshed all the same.
    EXPECT_EQ(Read("data/Mlnr2026.dta"), Read("data/mlnar.dta"));

    // Once the station has gone, the next closing of the window sorts.
    OtherStationEnds();
    ASSERT_TRUE(Open());
    rig.script.Key(kVkEscape);
    ShowAndClose();
    EXPECT_EQ(Texts()[2], "00001;102;1;70000;!    ");
    EXPECT_EQ(JobGetIn(DataPath(""), "MLNAR"), "");
}

TEST_F(Corrections, TheSheetsArePrintedFromTheSortedFileAndTheWindowKeepsItsYear) {
    WriteFile<tCumulativeItem>("mlnar.dta", kYear);
    std::vector<std::string> printed;
    Modules().Register(handover::kPrintCumulativeSheets, [&](int mode, std::string_view year) {
        printed.push_back(std::to_string(mode) + " " + std::string(year) + " " +
                          std::to_string(ItemTexts(Read("data/mlnar.dta")).size()));
    });
    ASSERT_TRUE(Open());
    rig.script.Key(kVkHome).Key(FunctionKey(8)).Key('A').Then([] { fMzOprNar().K1Click(); }).Key(kVkEscape);
    ShowAndClose();
    EXPECT_EQ(printed, (std::vector<std::string>{"1 2026 3"}));
    EXPECT_EQ(fMzOprNar().Year(), "2026");
}

// The answers the sheets ask for: the year (2025 unless given), the first
// order and every month.
class SheetAnswers final : public SheetsQuestions {
public:
    explicit SheetAnswers(std::string year = "2025") : year_(std::move(year)) {}
    std::string Year(std::string_view) override { return year_; }
    bool YesNo(std::string_view) override { return false; }
    int SortOrder() override { return 1; }
    std::array<bool, 13> Months(bool& all) override {
        all = true;
        std::array<bool, 13> months{};
        months.fill(true);
        months[0] = false;
        return months;
    }
    void Message(std::string_view text) override { ADD_FAILURE() << text; }

private:
    std::string year_;
};

// An item corrected and an item added in the window of an earlier year are
// marked "!" in their month's cell of the sheets that "&Opis" prints from
// the corrected archive; the items as the closing wrote them are not.
TEST_F(Corrections, TheSheetsMarkTheCorrectedAndAddedItems) {
    InstallLegalTable();
    WriteFile<tCumulativeItem>("mlnr2025.dta", kYear);
    WriteEmployees(Employees(), "mzpr2025.dta");
    InstallCumulativeCorrections();
    SheetAnswers answers;
    fMZ82().questions = &answers;
    ASSERT_TRUE(Open("2025"));
    // The March wage of 00001 (the third item) corrected to 31 000.
    rig.script.Key(kVkHome).Key(kVkDown).Key(kVkDown).Key(kVkSpace).Key(kVkDown).Key(kVkDown);
    Retype("31000");
    rig.script.Key(FunctionKey(2));
    // A bonus of 00002 in April added.
    rig.script.Key(FunctionKey(4)).Type("00002").Key(kVkDown).Type("102").Key(kVkDown).Type("4").Key(kVkDown)
        .Type("1500").Key(FunctionKey(2));
    // "&Opis", then the window left.
    rig.script.Then([] { fMzOprNar().K1Click(); }).Key(kVkEscape);
    ShowAndClose();
    fMZ82().questions = nullptr;

    ASSERT_TRUE(fMZ82().LastRun().status.ok()) << fMZ82().LastRun().status.error();
    EXPECT_EQ(fMZ82().LastRun().report, "MZ82O");
    std::vector<std::string> rows;
    for (const std::string& line : ReportTextLines(Read("MZ82O.TXT")))
        if (line.starts_with("101 ") || line.starts_with("102 ")) rows.push_back(CutBlanksRight(line));
    // The employees' sheets first (cells of 8 with the sign's place last,
    // "!" in front of a marked one), then the company's, which has no marks.
    const std::string label101 = FitText("101 Mzda", 25), label102 = FitText("102 Prémie"_cp, 25);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], label101 + "  30000 " + Spaces(8) + "! 31000 " + Spaces(9 * 8) + "     61000");
    EXPECT_EQ(rows[1], label101 + Spaces(16) + "  20000 " + Spaces(9 * 8) + "     20000");
    EXPECT_EQ(rows[2], label102 + Spaces(24) + "!  1500 " + Spaces(8 * 8) + "      1500");
    for (std::size_t i = 3; i < rows.size(); ++i) EXPECT_EQ(rows[i].find('!'), std::string::npos) << rows[i];
}

// In the year being processed the sheets read the yearly copy, which the
// window refreshes when it closes: the sheets printed then mark the
// corrected item.
TEST_F(Corrections, TheYearsSheetsMarkTheCorrectionOnceTheWindowIsClosed) {
    InstallLegalTable();
    WriteFile<tCumulativeItem>("mlnar.dta", kYear);
    WriteEmployees(Employees(), "mzpr2026.dta");
    ASSERT_TRUE(Open());
    // The March wage of 00002 (the last item) corrected to 21 000.
    rig.script.Key(kVkEnd).Key(kVkSpace).Key(kVkDown).Key(kVkDown);
    Retype("21000");
    rig.script.Key(FunctionKey(2)).Key(kVkEscape);
    ShowAndClose();
    tSheetsRequest request;
    request.mode = kSheetsMenuMode;
    SheetAnswers answers("2026");
    request.questions = &answers;
    const tSheetsResult r = RunCumulativeSheets(request);
    ASSERT_TRUE(r.status.ok()) << r.status.error();
    std::vector<std::string> rows;
    for (const std::string& line : ReportTextLines(Read("MZ82O.TXT")))
        if (line.starts_with("101 ")) rows.push_back(CutBlanksRight(line));
    ASSERT_GE(rows.size(), 2u);
    const std::string label = FitText("101 Mzda", 25);
    EXPECT_EQ(rows[0], label + "  30000 " + Spaces(8) + "  30000 " + Spaces(9 * 8) + "     60000");
    EXPECT_EQ(rows[1], label + Spaces(16) + "! 21000 " + Spaces(9 * 8) + "     21000");
}

// A station killed while the sorted record or the yearly copy is being
// written leaves each file whole: the old one or the new one.
TEST_F(Corrections, AStationKilledWhileSortingOrCopyingLeavesWholeFiles) {
    std::vector<tCumulativeItem> unsorted = kYear;
    unsorted.push_back(Item("00001", 102, 1, 700, "!    "));
    for (CorrectionStep step : {CorrectionStep::SortOutput, CorrectionStep::YearCopy}) {
        SCOPED_TRACE(static_cast<int>(step));
        WriteFile<tCumulativeItem>("mlnar.dta", unsorted);
        Write("data/Mlnr2026.dta", "the old copy");
        SetCounter("MLNAR", "1");
        const int killed = RunAsStation02([&] {
            Modules().Register(handover::kCorrectionStep, [step](CorrectionStep at) {
                if (at == step) std::raise(SIGKILL);
            });
            if (!SortCumulativeFile("mlnar.dta")) return 1;
            return CopyCumulativeToYear("2026").ok() ? 0 : 2;
        });
        EXPECT_EQ(killed, -1);
        // The killed station's entries in the lock table go.
        OtherStationEnds();
        const std::vector<std::string> items = Texts();
        if (step == CorrectionStep::SortOutput) {
            EXPECT_EQ(Read("data/mlnar.dta"), Bytes(unsorted));
            EXPECT_EQ(Counter("MLNAR"), "1");
        } else {
            ASSERT_EQ(items.size(), 5u);
            EXPECT_EQ(items[2], "00001;102;1;70000;!    ");
        }
        EXPECT_EQ(Read("data/Mlnr2026.dta"), "the old copy");
        // Done again, the files are the new ones.
        ASSERT_TRUE(SortCumulativeFile("mlnar.dta")) << ::testing::PrintToString(messages_.messages());
        ASSERT_TRUE(CopyCumulativeToYear("2026").ok());
        EXPECT_EQ(Read("data/Mlnr2026.dta"), Read("data/mlnar.dta"));
        EXPECT_EQ(Texts()[2], "00001;102;1;70000;!    ");
    }
}

}  // namespace
}  // namespace zido::testing
