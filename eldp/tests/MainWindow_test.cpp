// "Evidenční listy" from the main window on a closed year: a year without
// its files asked again, then 2025: a new sheet typed, filled by F6 from the
// year's cumulative record and written by F2; the closing sorts the file,
// and the sheets are there when the year is opened again. A whole year's
// round: F5 fills, F6 computes, F7 lists, Ctrl+F7 writes the file and
// offers the sending. A year from 2026 is not opened.
#include <gtest/gtest.h>

#include "app/shell/Prog_submenus.h"
#include "eldp/MzEL9.h"
#include "eldp/tests/eldp_fixture.h"
#include "platform/forms/keys.h"
#include "platform/os/process.h"
#include "services/codepage.h"
#include "services/common/keyfiles.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/jobstore.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/CumulativeItem.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

using namespace forms;

tCumulativeItem YearItem(const char* pno, int month, int key, long double amount) {
    tCumulativeItem i{};
    i.personalNo = pno;
    i.key = static_cast<std::uint16_t>(key);
    i.month = static_cast<std::uint8_t>(month);
    i.amount = amount;
    i.costCentre = "00010";
    return i;
}

class SheetsFromTheMainWindow : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallLegalTable();
        InstallSubmenuCommands();
        InstallRecordSheets();
        // December 2026 is processed; 2025 is closed and archived.
        tProcessingStage stage{};
        stage.stage = "HM";
        stage.month = "12";
        stage.year = "2026";
        ASSERT_TRUE(WriteStage(stage));
        WriteEmployees({EmployeeRecord("00001", "Novák Jan"_cp), EmployeeRecord("00002", "Dvořák Petr"_cp)},
                       "mzpr2025.dta");
        std::vector<tCumulativeItem> items;
        for (int m = 1; m <= 12; ++m) {
            items.push_back(YearItem("00002", m, 90, 2000));
            items.push_back(YearItem("00002", m, 301, 40000));
        }
        WriteFile("mlnr2025.dta", items);
        tEldpRecord first{};
        first.personalNo = "00003";
        first.sheetType = "01";
        first.firstName = "Eva";
        WriteFile("mzel2025.dta", std::vector<tEldpRecord>{first});
    }
    void TearDown() override {
        fMzEL9().Finish();
        EmployeeTest::TearDown();
    }
    void RunCommand() {
        const auto* command = Modules().Find(handover::kRecordSheetsCommand);
        ASSERT_NE(command, nullptr);
        (*command)();
    }
    std::vector<tEldpRecord> Sheets() const { return ReadFile<tEldpRecord>("mzel2025.dta"); }
    ScopedModules modules_;
};

TEST_F(SheetsFromTheMainWindow, ANewSheetFilledByF6SortedAtTheClosingAndThereAgain) {
    const std::string question = "Data pro rok 2019 nejsou k dispozici. NOVÁ VOLBA ?"_cp;
    rig.script.Type("2019").Key(kVkReturn);
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows(question)); }).Click("Button1");
    rig.script.Key(kVkEnd);
    for (int i = 0; i < 8; ++i) rig.script.Key(kVkBack);
    rig.script.Type("2025").Key(kVkReturn);
    // The company's data and the date of preparation as offered.
    rig.script.Key(FunctionKey(2)).Key(kVkReturn);
    // F4: a sheet of employee 00002 for the whole year, F6, F2.
    rig.script.Key(FunctionKey(4)).Type("00002").Key(kVkTab).Type("01").Key(kVkTab);
    for (int f = 3; f < 17; ++f) rig.script.Key(kVkTab);
    rig.script.Type("1").Key(kVkTab).Type("N").Key(kVkTab).Type("1.1.").Key(kVkTab).Type("31.12.").Key(kVkTab);
    std::string base, days;
    rig.script.Key(FunctionKey(6)).Then([&] {
        base = fMzEL9().FieldEditText(24);
        days = fMzEL9().FieldEditText(21);
    });
    rig.script.Key(FunctionKey(2)).Key(kVkEscape);
    RunCommand();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(CutBlanks(base), "504000");
    EXPECT_EQ(CutBlanks(days), "365");
    std::vector<tEldpRecord> v = Sheets();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].personalNo.str() + " " + v[1].personalNo.str(), "00002 00003");
    EXPECT_EQ(CutBlanks(v[0].rows[0].assessmentBase.view()), "504000");
    EXPECT_EQ(Counter("MZEL2025"), "");
    EXPECT_EQ(JobGet("mzelzrok"), "2025");

    // Opened again: the year offered, both sheets in the list.
    int rows = 0;
    rig.script.Key(kVkReturn).Key(FunctionKey(2)).Key(kVkReturn);
    rig.script.Then([&] { rows = fMzEL9().Rows(); }).Key(kVkEscape);
    RunCommand();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(rows, 2);
}

TEST_F(SheetsFromTheMainWindow, AYearsRoundFromTheCardsToTheFileForTheAdministration) {
    PrepareEldpOutputPlace(dir_);
    WriteEmployees({EldpCard("00001", "Novák Jan"_cp, "17041980", "Lipová 7"_cp),
                    EldpCard("00002", "Dvořák Petr"_cp, "17041980", "Lipová 7"_cp)},
                   "mzpr2025.dta");
    WriteFile<tFirmReportData>(std::string(kFirmReportFile), {EldpFirm()});
    std::vector<std::string> opened;
    const os::BrowserOpener previous = os::SetBrowserOpener([&](std::string_view a) { opened.emplace_back(a); });

    rig.script.Type("2025").Key(kVkReturn);
    rig.script.Key(FunctionKey(2)).Key(kVkReturn);
    // F5: the sheet there is not overwritten, the two employees added.
    rig.script.Key(FunctionKey(5)).Type("n");
    // F6 for every sheet.
    rig.script.Key(FunctionKey(6)).Key(kVkReturn);
    // F7: "Opis všech" by personal number.
    rig.script.Key(FunctionKey(7)).Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkReturn).Key(kVkReturn);
    // Ctrl+F7: every sheet, the place as offered, then the e-portal.
    rig.script.Key(kCtrlCode + kVkF1 + 6).Key(kVkReturn).Key(FunctionKey(2)).Wait(20).Key(kVkDown).Key(kVkReturn);
    rig.script.Key(kVkEscape);
    RunCommand();
    os::SetBrowserOpener(previous);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    // The sheet of 00003 has no coded row: named, not filed.
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"00003: - neúplná 2.část ELDP. OPRAVTE !!! a vytvořte data znovu."_cp});
    std::vector<tEldpRecord> v = Sheets();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].personalNo.str() + " " + CutBlanks(v[1].surname.view()) + " " + v[1].birthNo.str(),
              "00002 Dvořák 8004171234"_cp);
    EXPECT_EQ(CutBlanks(v[1].rows[0].assessmentBase.view()), "504000");
    const std::string listing = Cp1250ToUtf8(Read("MZEL_VSE.TXT"));
    EXPECT_NE(listing.find(Cp1250ToUtf8("PŘÍJMENÍ : Dvořák"_cp)), std::string::npos) << listing;
    ASSERT_TRUE(Exists("c/reldp.xml"));
    const std::string xml = Read("c/reldp.xml");
    EXPECT_NE(xml.find("sinc=\"504000\""), std::string::npos);
    EXPECT_EQ(xml.find("sqnr=\"3\""), std::string::npos);
    EXPECT_EQ(opened, std::vector<std::string>{"https://ep.example/"});
}

TEST_F(SheetsFromTheMainWindow, SheetsFrom2026AreNotMade) {
    WriteEmployees({EmployeeRecord("00001", "Novák Jan"_cp)});
    WriteFile("mlnar.dta", std::vector<tCumulativeItem>{YearItem("00001", 1, 301, 1000)});
    messages_.clear();
    rig.script.Type("2026").Key(kVkReturn);
    RunCommand();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("2026"), std::string::npos);
}

}  // namespace
}  // namespace zido::testing
