// The survey's windows: the employer's record filled once from the company
// record, its run fields never typed; the output run asked from the main
// window's command, where Esc ends it with nothing written; the occupation
// list loaded from the statistical office's CSV, sorted and searched.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell/Prog_outputs.h"
#include "jmhz/EarningsSurveyWindows.h"
#include "jmhz/ISCO.h"
#include "jmhz/Install.h"
#include "jmhz/tests/jmhz_fixture.h"
#include "platform/forms/keys.h"
#include "registers/CodeListLookup.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/paths.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

using namespace forms;

class SurveyProbe : public Tfiscpmi16 {
public:
    int State(int field) const { return FieldState[static_cast<std::size_t>(field)]; }
};

class SurveyWindows : public JmhzTest {
protected:
    void SetUp() override {
        JmhzTest::SetUp();
        std::filesystem::create_directories(dir_ / "prog" / "2");
        WriteCompany("Vzorová s.r.o."_cp, "Dlouhá 5"_cp);
    }
    void TearDown() override {
        fISCO().Finish();
        JmhzTest::TearDown();
    }
    void WriteCompany(const std::string& name, const std::string& street) {
        tCompany c{};
        c.companyName = FitText(name, 30);
        c.street = FitText(street, 30);
        c.town = FitText("Brno", 30);
        c.postCode = "60200";
        c.ico = "12345678";
        WriteFile("Mzfma01.dta", std::vector<tCompany>{c});
    }
    void Edit(SurveyProbe& window) {
        window.OpenCompanyData();
        rig.script.Key(FunctionKey(2));
        window.EditRecord();
        window.Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
    ScopedModules modules_;
};

TEST_F(SurveyWindows, TheFirstEditTakesTheCompanyRecordOnce) {
    SurveyProbe window;
    Edit(window);
    auto records = ReadFile<tSurveyCompany>("mi16.dta");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].ico.view(), "12345678");
    EXPECT_EQ(records[0].name.view(), FitText("Vzorová s.r.o."_cp, 45));
    EXPECT_EQ(records[0].street.view(), FitText("Dlouhá 5"_cp, 37));
    EXPECT_EQ(records[0].town.view(), FitText("Brno", 30));
    EXPECT_EQ(records[0].postCode.view(), "60200");
    EXPECT_EQ(records[0].lau1.view(), std::string(6, ' '));  // never filled by the program
    for (int f = 1; f <= 21; ++f) EXPECT_EQ(window.State(f), f >= kSurveyFirstRunField ? 0 : 1) << f;
    // A changed company address does not reach the survey's record.
    WriteCompany("Jiná a.s."_cp, "Krátká 1"_cp);
    Edit(window);
    records = ReadFile<tSurveyCompany>("mi16.dta");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].street.view(), FitText("Dlouhá 5"_cp, 37));
}

TEST_F(SurveyWindows, EscInThePeriodChoiceEndsTheRunWithNothingWritten) {
    InstallEarningsSurvey();
    Write("data/mp.txt", "the last run");
    const auto* output = Modules().Find(handover::kSurveyOutput);
    ASSERT_NE(output, nullptr);
    rig.script.Key(kVkReturn).Key(kVkEscape);  // the year as offered, then Esc
    (*output)();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Read("data/mp.txt"), "the last run");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "mlnar.wrk"));
}

TEST_F(SurveyWindows, ChosenMonthsWithoutAMonthStopWithAMessage) {
    InstallEarningsSurvey();
    // The year, the sixth item, "13 x" typed.
    rig.script.Key(kVkReturn);
    for (int i = 1; i < 6; ++i) rig.script.Key(kVkDown);
    rig.script.Key(kVkReturn).Type("13 x").Key(kVkReturn);
    (*Modules().Find(handover::kSurveyOutput))();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Nebyl zadán žádný měsíc 1 až 12, výstup ISCP se nevytváří."_cp});
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "mp.txt"));
}

TEST_F(SurveyWindows, OccupationsFromTheCsvSortedAndSearched) {
    Write("isco.csv",
          "CZ-ISCO;Nazev\r\nverze;2025\r\n\r\n"
          " 2411;  Účetní\r\n93120;Dělníci\r\n\"1111\";\"Zákonodárci; členové\"\r\n"_cp);
    TfISCO& list = fISCO();
    list.OpenList();
    const Status loaded = list.LoadCsv(ProgramFolder() + "isco.csv");
    ASSERT_TRUE(loaded) << Cp1250ToUtf8(loaded.error());
    ASSERT_EQ(list.Rows(), 3);
    list.ReadRecord(1);
    EXPECT_EQ(list.Record().code.view(), "24110");
    EXPECT_EQ(list.Record().name.view(), FitText("Účetní"_cp, 80));
    list.ReadRecord(3);
    EXPECT_EQ(list.Record().name.view(), FitText("Zákonodárci; členové"_cp, 80));
    // F8 leaves a blank entry; the sort removes it and orders by name.
    list.SetCurrentRowValue(2);
    list.PrepareDelete();
    list.WriteRecord(2);
    list.SortByName();
    ASSERT_EQ(list.Rows(), 2);
    list.ReadRecord(1);
    EXPECT_EQ(list.Record().code.view(), "24110");
    // A text after the last name leads to row 1; a name's start is found.
    EXPECT_EQ(list.FindNext(CzechSortKey("ŽŽŽ"_cp)), 1);
    EXPECT_EQ(list.FindNext(CzechSortKey("Zák"_cp)), 2);
    // A shorter list loaded cuts the file after its entries.
    Write("one.csv", "a\r\nb\r\nc\r\n3313;Technik\r\n");
    ASSERT_TRUE(list.LoadCsv(ProgramFolder() + "one.csv"));
    EXPECT_EQ(list.Rows(), 1);
    list.Finish();
    EXPECT_EQ(std::filesystem::file_size(dir_ / "prog" / "2" / "ISCO.dta"), sizeof(tOccupation));
    // The employee card's Enter in "Čí.pov.-CZISCO" takes the code picked.
    InstallOccupationList();
    rig.script.Key(kVkReturn);
    const std::optional<CodeListEntry> picked = PickCode("fISCO", "");
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->key, "33130");
}


TEST_F(SurveyWindows, QuarterTwoFromTheMainWindowCopiedToTheChosenFolder) {
    InstallEarningsSurvey();
    std::filesystem::create_directories(dir_ / "d" / "vystup");
    Write("drives.map", "D:  " + (dir_ / "d").string() + "\n");
    ResetFolderCaches();
    tEmployee e = EmployeeRecord("00001", "Novák Jan"_cp);
    e.hireDate = "01012020";
    e.leaveDate = "00000000";
    e.activityKind = "1    ";
    e.dailyHours = Real48(8.0L);
    e.workload = Real48(1.0L);
    WriteFile(YearFileName("mzpr", 2025), std::vector<tEmployee>{e});
    std::vector<tCumulativeItem> items;
    for (std::uint8_t m = 1; m <= 6; ++m) {
        tCumulativeItem i{};
        i.personalNo = "00001";
        i.key = 188;
        i.month = m;
        i.amount = Real48(40000.0L);
        i.costCentre = "00010";
        items.push_back(i);
    }
    WriteFile(YearFileName("Mlnr", 2025), items);
    // The employer's record stored, the year, quarter II, the holidays
    // confirmed, the closing message; then the place of the copies.
    rig.script.Key(FunctionKey(2));
    rig.script.Key(kVkEnd).Key(kVkBack).Key(kVkBack).Key(kVkBack).Key(kVkBack).Type("2025").Key(kVkReturn);
    rig.script.Key(kVkDown).Key(kVkReturn).Key('A');
    rig.script.Type("d").Key(kVkDown).Type("vystup").Key(kVkReturn);
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("Soubory mi.txt a mp.txt jsou překopírovávy do D:\\VYSTUP\\"_cp)); })
        .Key(kVkReturn);
    EarningsSurveyCommand();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    // The closing message (the company window's own notes before it).
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_EQ(messages_.messages().back(),
              "Počet fyz.osob : 1.00  Počet fyz.os.přepočtený : 1.00  Hrubé mzdy : 120000"_cp);
    const std::string mp = Read("data/mp.txt"), mi = Read("data/mi.txt");
    ASSERT_EQ(mp.size(), kSurveyEmployeeLineWidth + 2);
    ASSERT_EQ(mi.size(), kSurveyEmployerLineWidth);
    EXPECT_EQ(mi.substr(0, 8), "12345678");
    EXPECT_EQ(mi.substr(131, 11), "     120000");
    EXPECT_EQ(Read("d/vystup/mp.txt"), mp);
    EXPECT_EQ(Read("d/vystup/mi.txt"), mi);
    EXPECT_EQ(ReportLines("mp_o"), std::vector<std::string>{CutBlanksRight(mp.substr(0, kSurveyEmployeeLineWidth).substr(0, 160))});
}

}  // namespace
}  // namespace zido::testing
