// The runs of the record-sheet list: F5 over the employee cards (only new
// and deleted sheets unless overwriting is chosen, the cards unscrambled),
// the listing and the list against expected reports, the prints of the
// form for all and for marked sheets, the XML file with its listing, a
// sheet left out, a failed write, and two stations printing at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "eldp/EldpPrints.h"
#include "eldp/MzEL9.h"
#include "employees/EmployeeScramble.h"
#include "eldp/tests/eldp_fixture.h"
#include "platform/forms/keys.h"
#include "platform/os/process.h"
#include "services/codepage.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using namespace forms;

class SheetRuns : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallLegalTable();
        PrepareEldpOutputPlace(dir_);
        tEmployee woman = EldpCard("00002", "Adámková Eva"_cp, "05031985", "28. října 5"_cp);
        woman.sex = 1;
        tEmployee left = EldpCard("00003", "Černý Karel"_cp, "17041970", "Dlouhá 12/3a"_cp);
        left.leaveDate = "31102025";
        WriteEmployees({EldpCard("00001", "Zedník Jan Ing."_cp, "17041980", "Lipová 1234/5"_cp), woman, left}, "mzpr2025.dta");
        WriteFile<tFirmReportData>(std::string(kFirmReportFile), {EldpFirm()});
        w.EldpYear = "2025";
        w.EldpEmployeeFile = "mzpr2025.dta";
        w.EldpCumulativeFile = "mlnr2025.dta";
        w.Silent = true;
        previous_ = os::SetBrowserOpener([this](std::string_view a) { opened_.emplace_back(a); });
    }
    void TearDown() override {
        w.Finish();
        SetScrambleSwitch(false);
        os::SetBrowserOpener(previous_);
        EmployeeTest::TearDown();
    }
    void Open() {
        ASSERT_TRUE(w.OpenYear("mzel2025.dta"));
        w.EldpPreparationDate = "14.12.2026";
    }
    std::vector<tEldpRecord> Sheets() const { return ReadFile<tEldpRecord>("mzel2025.dta"); }
    // A run over an earlier file that the run must leave as it was: the
    // messages it shows.
    std::vector<std::string> RunThatWritesNothing() {
        Write("c/reldp.xml", "old");
        messages_.clear();
        rig.script.Key(FunctionKey(2)).Key('A');  // the place, and yes to replacing the earlier file
        w.WriteRecordSheetXml(1);
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(Read("c/reldp.xml"), "old");
        return messages_.messages();
    }
    // Every card filled into a sheet.
    void FillAll() {
        Open();
        w.FillAllFromEmployees(false);
    }
    static std::string Expected(const std::string& name) {
        return FileContent(std::string(ZIDO_ELDP_TEST_FOLDER) + "/" + name);
    }
    std::string ReportText(const std::string& name) const { return TodayMarked(Cp1250ToUtf8(Read(name))); }
    int Pdfs() const {
        int n = 0;
        for (const auto& f : fs::directory_iterator(dir_))
            if (f.path().extension() == ".pdf") ++n;
        return n;
    }
    static int PdfPages(const fs::path& pdf) {
        std::string out;
        if (FILE* p = ::popen(("pdfinfo '" + pdf.string() + "' 2>/dev/null").c_str(), "r")) {
            char buf[4096];
            while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            ::pclose(p);
        }
        const std::size_t at = out.find("Pages:");
        return at == std::string::npos ? -1 : StrToIntLoose(CutBlanks(out.substr(at + 6, out.find('\n', at) - at - 6)));
    }
    TfMzEL9& w = fMzEL9();
    os::BrowserOpener previous_;
    std::vector<std::string> opened_;
};

TEST_F(SheetRuns, F5FillsTheNewSheetsAndOverwritesOnlyWhenAsked) {
    // The cards are scrambled: the sheets get the plain texts.
    std::vector<tEmployee> cards = Employees("mzpr2025.dta");
    for (tEmployee& e : cards) ScrambleEmployee(e);
    WriteEmployees(cards, "mzpr2025.dta");
    SetScrambleSwitch(true);
    tEldpRecord typed{};
    typed.personalNo = "00002";
    typed.surname = "Stará"_cp;
    typed.firstName = "Eva";
    typed.rows[0].unpaidLeaveDays = "  5";
    WriteFile("mzel2025.dta", std::vector<tEldpRecord>{typed});
    Open();
    w.FillAllFromEmployees(false);
    std::vector<tEldpRecord> v = Sheets();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(CutBlanks(v[0].surname.view()), "Stará"_cp);
    EXPECT_EQ(v[1].personalNo.str() + " " + CutBlanks(v[1].surname.view()) + " " + CutBlanks(v[1].title.view()),
              "00001 Zedník Ing."_cp);
    EXPECT_EQ(v[1].birthNo.str(), "8004171234");
    EXPECT_EQ(CutBlanks(v[1].street.view()) + "|" + CutBlanks(v[1].houseNo.view()), "Lipová|1234/5"_cp);
    EXPECT_EQ(v[2].sheetType.str() + " " + CutBlanks(v[2].rows[0].periodTo.view()), "02 31.10.");

    // Overwriting: the card's data, the days of unpaid leave kept.
    w.FillAllFromEmployees(true);
    v = Sheets();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(CutBlanks(v[0].surname.view()), "Adámková"_cp);
    EXPECT_EQ(v[0].birthNo.str(), "8553051234");
    EXPECT_EQ(v[0].rows[0].unpaidLeaveDays.str(), "  5");
}

// F5 in the edit window fills the sheet being typed from its card.
TEST_F(SheetRuns, F5InTheEditWindowFillsTheSheetBeingTyped) {
    Open();
    std::string surname, birthNo, street;
    rig.script.Type("00002").Key(kVkTab).Key(FunctionKey(5)).Then([&] {
        surname = w.FieldEditText(4);
        birthNo = w.FieldEditText(8);
        street = w.FieldEditText(9) + "|" + w.FieldEditText(10);
    });
    rig.script.Key(FunctionKey(2));
    w.NewRecord(0);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(CutBlanks(surname), "Adámková"_cp);
    EXPECT_EQ(CutBlanks(birthNo), "8553051234");
    EXPECT_EQ(CutBlanks(street.substr(0, street.find('|'))) + "|" + CutBlanks(street.substr(street.find('|') + 1)),
              "28. října|5"_cp);
    ASSERT_EQ(Sheets().size(), 1u);
    EXPECT_EQ(Sheets()[0].sheetType.str(), "01");
}

TEST_F(SheetRuns, F5WithoutTheYearsEmployeesSaysSo) {
    fs::remove(dir_ / "data" / "mzpr2025.dta");
    Open();
    messages_.clear();
    w.KeyF5(0);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Pro rok 2025 neexistují data"_cp});
}

TEST_F(SheetRuns, TheListingAndTheListAsExpected) {
    FillAll();
    // "dle jmen": Adámková, Černý, Zedník.
    w.PrintSheets(5, 2);
    EXPECT_EQ(ReportText("MZEL_VSE.TXT"), Expected("MZEL_VSE.expected"));
    w.PrintSheets(7, 1);
    EXPECT_EQ(ReportText("MZEL_SEZ.TXT"), Expected("MZEL_SEZ.expected"));
}

TEST_F(SheetRuns, TheFormPrintedForAllAndForTheMarked) {
    FillAll();
    w.UnmarkShownRow(ShownRow(1));
    messages_.clear();
    // Nothing marked yet: nothing printed.
    for (int row = 1; row <= w.Rows(); ++row) w.UnmarkShownRow(ShownRow(row));
    w.PrintSheets(2, 1);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Nebyly vybrány žádné záznamy"_cp});
    EXPECT_EQ(Pdfs(), 0);
    // One print of a page for each sheet.
    w.PrintSheets(1, 1);
    EXPECT_EQ(Pdfs(), 1);
    EXPECT_EQ(PdfPages(dir_ / "feldp9ti.pdf"), 3);
    for (int row = 1; row <= w.Rows(); ++row) w.UnmarkShownRow(ShownRow(row));
    w.MarkShownRow(ShownRow(2));
    w.PrintSheets(4, 2);
    EXPECT_EQ(Pdfs(), 2);
    EXPECT_EQ(PdfPages(dir_ / "feldp9ti_2.pdf"), 1);
    EXPECT_TRUE(feldp9ti().Image1.Visible());
}

TEST_F(SheetRuns, TheXmlFileWithItsListingAndTheOffer) {
    FillAll();
    // A sheet without a coded row is left out and named; a deleted one is
    // never written.
    tEldpRecord empty{};
    empty.personalNo = "00009";
    empty.surname = "Prázdný"_cp;
    empty.firstName = "Jan";
    empty.birthNo = "8001011234";
    tEldpRecord deleted = Sheets()[0];
    deleted.firstName = ".....";
    std::vector<tEldpRecord> v = Sheets();
    v.push_back(empty);
    v.push_back(deleted);
    WriteFile("mzel2025.dta", v);
    messages_.clear();
    rig.script.Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
    w.WriteRecordSheetXml(1);
    ParFlush();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    ASSERT_TRUE(Exists("c/reldp.xml"));
    const std::string xml = Read("c/reldp.xml");
    EXPECT_NE(xml.find("sqnr=\"3\""), std::string::npos);
    EXPECT_EQ(xml.find("sqnr=\"4\""), std::string::npos);
    EXPECT_EQ(xml.find("Prázdný"_cp), std::string::npos);
    const std::string command = "xmllint --noout --schema '" + std::string(ZIDO_ELDP_TEST_FOLDER) +
                                "/../schemas/ELDP09.xsd' '" + (dir_ / "c" / "reldp.xml").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string listing = Cp1250ToUtf8(Read("reldp.TXT"));
    EXPECT_NE(listing.find(Cp1250ToUtf8("NEZAŘAZEN DO SOUBORU : 00009:Prázdný - neúplná 2.část ELDP."_cp)), std::string::npos) << listing;
    EXPECT_NE(listing.find(Cp1250ToUtf8("PŘÍJMENÍ : Adámková"_cp)), std::string::npos);
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"00009:Prázdný - neúplná 2.část ELDP. OPRAVTE !!! a vytvořte data znovu."_cp});
    const std::string mz = DataPath("MZ.PAR");
    EXPECT_EQ(ParGet(mz, "RELDP_nazev") + "|" + ParGet(mz, "RELDP_disk"), "reldp|c");
    EXPECT_TRUE(opened_.empty());

    // Only the marked sheets, at the place of the last run; sent through
    // the data box, the file of the first run replaced on yes.
    for (int row = 1; row <= w.Rows(); ++row) w.UnmarkShownRow(ShownRow(row));
    w.MarkShownRow(ShownRow(2));
    rig.script.Key(FunctionKey(2)).Key('A').Wait(20).Key(kVkReturn);
    w.WriteRecordSheetXml(2);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::string marked = Read("c/reldp.xml");
    EXPECT_NE(marked.find("sur=\"Adámková\""_cp), std::string::npos);
    EXPECT_EQ(marked.find("sqnr=\"2\""), std::string::npos);
    EXPECT_EQ(opened_, std::vector<std::string>{"https://ds.example/"});
}

// The sheets keep five characters of the post office, as their field is
// wide; the file for the administration names it whole: the card's item
// "Pošta", else the town, or the five characters typed on the sheet.
TEST_F(SheetRuns, TheFileNamesThePostOfficeWhole) {
    std::vector<tEmployee> cards = Employees("mzpr2025.dta");
    cards[0].linkText = FitText("Přesč : 1; Pošta : Ústí nad Orlicí;"_cp, 70);
    cards[0].town = FitText("Česká Třebová"_cp, 25);
    cards[1].town = FitText("Lázně Bohdaneč"_cp, 25);
    WriteEmployees(cards, "mzpr2025.dta");
    FillAll();
    std::vector<tEldpRecord> v = Sheets();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(CutBlanksRight(v[0].postOffice.view()), "Ústí"_cp);
    EXPECT_EQ(CutBlanksRight(v[1].postOffice.view()), "Lázně"_cp);
    v[2].postOffice = "Praha";
    WriteFile("mzel2025.dta", v);
    rig.script.Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
    w.WriteRecordSheetXml(1);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::string xml = Read("c/reldp.xml");
    std::vector<std::string> offices;
    for (std::size_t at = xml.find(" pos=\""); at != std::string::npos; at = xml.find(" pos=\"", at + 1))
        offices.push_back(xml.substr(at + 6, xml.find('"', at + 6) - at - 6));
    EXPECT_EQ(offices, (std::vector<std::string>{"Ústí nad Orlicí"_cp, "Lázně Bohdaneč"_cp, "Praha"}));
    const std::string command = "xmllint --noout --schema '" + std::string(ZIDO_ELDP_TEST_FOLDER) +
                                "/../schemas/ELDP09.xsd' '" + (dir_ / "c" / "reldp.xml").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// A card without its birth date, or without its hire date, fills a sheet
// the file cannot carry: the file is not written, and the sheet is named
// with the dates it lacks; the earlier file stays.
TEST_F(SheetRuns, ASheetWithoutItsBirthOrHireDateIsNamedAndNoFileWritten) {
    const struct {
        const char *born, *hired;
        std::string said;
    } cases[] = {
        {"00000000", "01032010", "Os.č. 00004 Bezdatá: chybí platné datum narození (Dat.nar. 00000000). "_cp},
        {"15031990", "00000000",
         "Os.č. 00004 Bezdatá: chybí platné datum začátku období v 1. řádku (Od prázdné), chybí platné datum "_cp
         "přijetí (Datum přijetí 00000000). "_cp},
    };
    const std::vector<tEmployee> staff = Employees("mzpr2025.dta");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        std::vector<tEmployee> cards = staff;
        tEmployee none = EldpCard("00004", "Bezdatá Ema"_cp, c.born, "Krátká 1"_cp);
        none.hireDate = c.hired;
        cards.push_back(none);
        WriteEmployees(cards, "mzpr2025.dta");
        Open();
        w.FillAllFromEmployees(true);
        const std::vector<std::string> said = RunThatWritesNothing();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].find(c.said), 0u) << Cp1250ToUtf8(said[0]);
        EXPECT_TRUE(opened_.empty());
        w.Finish();
    }
}

// The date of preparation is on every sheet: while it is no day, the run
// names every sheet with it and writes nothing.
TEST_F(SheetRuns, WithoutADayOfPreparationEverySheetIsNamedAndNoFileWritten) {
    for (const char* date : {"31.02.2026", "          "}) {
        SCOPED_TRACE(date);
        FillAll();
        w.EldpPreparationDate = date;
        EXPECT_EQ(RunThatWritesNothing(),
                  std::vector<std::string>{
                      "Soubor c:\\reldp.xml nebyl vytvořen, opravte evidenční listy (3) podle opisu reldp."_cp});
        const std::string listing = Cp1250ToUtf8(Read("reldp.TXT"));
        const std::string named = CutBlanks(date).empty() ? "prázdné"_cp : date;
        for (const std::string& sheet : {"Os.č. 00001 Zedník"_cp, "Os.č. 00002 Adámková"_cp, "Os.č. 00003 Černý"_cp}) {
            const std::string line = sheet + ": chybí platné datum vyhotovení (Datum vyhotovení "_cp + named + ")";
            EXPECT_NE(listing.find(Cp1250ToUtf8(line)), std::string::npos) << Cp1250ToUtf8(line) << "\n" << listing;
        }
        EXPECT_TRUE(opened_.empty());
        w.Finish();
    }
}

// One run names every sheet that keeps the file from being written and
// writes nothing; a sheet of an agreement worker who never reached the
// decisive income is no such sheet: it is left out by name and the others
// are filed. A sheet the administration's schema would refuse is named
// with the value refused, and the sheet left out beside it.
TEST_F(SheetRuns, OneRunNamesEverySheetItRefusesAndLeavesOutTheUninsured) {
    FillAll();
    std::vector<tEldpRecord> v = Sheets();
    ASSERT_EQ(v.size(), 3u);
    // 00001 on an agreement to complete a job that reached no month: the
    // fill leaves the row's start and days blank.
    v[0].rows[0].activityCode = "T++";
    v[0].rows[0].periodFrom = "";
    v[0].rows[0].insuredDays = "";
    // 00002 corrects a sheet without saying which; 00003 has no hire date.
    v[1].sheetType = "51";
    v[2].hireDate = "00000000";
    WriteFile("mzel2025.dta", v);
    EXPECT_EQ(RunThatWritesNothing(),
              std::vector<std::string>{"Soubor c:\\reldp.xml nebyl vytvořen, opravte evidenční listy (2) podle opisu reldp."_cp});
    const std::string listing = Cp1250ToUtf8(Read("reldp.TXT"));
    for (const std::string_view named :
         {"Os.č. 00002 Adámková: chybí platné datum opravovaného listu (Opr.ELDP ze prázdné)"_cpv,
          "Os.č. 00003 Černý: chybí platné datum přijetí (Datum přijetí 00000000)"_cpv,
          "NEZAŘAZEN DO SOUBORU : Os.č. 00001 Zedník: v roce 2025 bez rozhodného příjmu, list nezařazen"_cpv})
        EXPECT_NE(listing.find(Cp1250ToUtf8(named)), std::string::npos) << Cp1250ToUtf8(named) << "\n" << listing;
    EXPECT_TRUE(opened_.empty());

    // Both mended, but 00002's birth number holds a letter: the one
    // refusal is named and so is the sheet left out.
    const std::string birthNo = v[1].birthNo.str();
    v[1].correctedSheetDate = "31012026";
    v[1].birthNo = "80041A1234";
    v[2].hireDate = "01012000";
    WriteFile("mzel2025.dta", v);
    messages_.clear();
    rig.script.Key(FunctionKey(2)).Key('A');
    w.WriteRecordSheetXml(1);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Read("c/reldp.xml"), "old");
    const std::vector<std::string> said = messages_.messages();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].find("Os.č. 00002 Adámková: "_cp), 0u) << Cp1250ToUtf8(said[0]);
    EXPECT_NE(said[0].find("bno"), std::string::npos) << Cp1250ToUtf8(said[0]);
    EXPECT_NE(said[0].find(". Soubor c:\\reldp.xml nebyl vytvořen, opravte evidenční list."_cp), std::string::npos)
        << Cp1250ToUtf8(said[0]);
    EXPECT_EQ(said[1], "Os.č. 00001 Zedník: v roce 2025 bez rozhodného příjmu, list nezařazen"_cp);

    // All mended: the two are filed, the agreement worker named.
    v[1].birthNo = birthNo;
    WriteFile("mzel2025.dta", v);
    messages_.clear();
    rig.script.Key(FunctionKey(2)).Key('A').Wait(20).Key(kVkEscape);
    w.WriteRecordSheetXml(1);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::string xml = Read("c/reldp.xml");
    EXPECT_NE(xml.find("sqnr=\"2\" yer=\"2025\" typ=\"02\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("typ=\"51\" dre=\"2026-01-31\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("Zedník"_cp), std::string::npos);
    EXPECT_EQ(xml.find("fro=\"\""), std::string::npos) << xml;
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Os.č. 00001 Zedník: v roce 2025 bez rozhodného příjmu, list nezařazen"_cp});
    const std::string command = "xmllint --noout --schema '" + std::string(ZIDO_ELDP_TEST_FOLDER) +
                                "/../schemas/ELDP09.xsd' '" + (dir_ / "c" / "reldp.xml").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// A file that cannot be written leaves the earlier one as it was, is told,
// and nothing is offered for sending.
TEST_F(SheetRuns, AFailedWriteKeepsTheEarlierFile) {
    FillAll();
    ParSet(DataPath("MZ.PAR"), "RELDP_adres", "NOFOLDER\\DEEP\\");
    ParFlush();
    Write("c/reldp.xml", "old");
    messages_.clear();
    rig.script.Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
    w.WriteRecordSheetXml(1);
    EXPECT_EQ(Read("c/reldp.xml"), "old");
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_NE(messages_.messages().back().find("NOFOLDER"), std::string::npos) << messages_.messages().back();
    EXPECT_TRUE(opened_.empty());
}

// Another station holds the year's file and an earlier run left its
// extract in the data folder: this station prints its own selection.
TEST_F(SheetRuns, TwoStationsPrintTheirOwnSelections) {
    FillAll();
    tEldpRecord stale = Sheets()[0];
    stale.surname = "Cizí"_cp;
    WriteFile("mz_el.srt", std::vector<tEldpRecord>{stale});
    OtherStationHolds("mzel2025.dta", 'R');
    for (int row = 1; row <= w.Rows(); ++row) w.UnmarkShownRow(ShownRow(row));
    w.MarkShownRow(ShownRow(3));
    w.PrintSheets(6, 1);
    const std::string listing = Cp1250ToUtf8(Read("MZEL_VYB.TXT"));
    EXPECT_NE(listing.find(Cp1250ToUtf8("PŘÍJMENÍ : Černý"_cp)), std::string::npos) << listing;
    EXPECT_EQ(listing.find(Cp1250ToUtf8("Cizí"_cp)), std::string::npos);
    EXPECT_EQ(listing.find(Cp1250ToUtf8("Zedník"_cp)), std::string::npos);
    // The other station's run at the same time prints its own marks.
    const int status = AsStationTwo([] {
        TfMzEL9& other = fMzEL9();
        for (int row = 1; row <= other.Rows(); ++row) other.UnmarkShownRow(ShownRow(row));
        other.MarkShownRow(ShownRow(1));
        other.PrintSheets(6, 1);
        return true;
    });
    EXPECT_EQ(status, 0);
    OtherStationEnds();
    EXPECT_EQ(ReadFile<tEldpRecord>("mz_el.srt").size(), 1u);
}

}  // namespace
}  // namespace zido::testing
