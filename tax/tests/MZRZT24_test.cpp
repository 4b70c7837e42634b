// The run of the settlement from 2024 over a closed year: the sheets of the
// employees in their order, the register by name, the results file; a
// year without cumulative data; the register's second page; the employees
// marked in the list from the hub, in the order by centre and name.
#include "tax/MZRZT24.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "employees/PR.h"
#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "ui/dialogs/Vyber_.h"
#include "services/common/text.h"
#include "services/common/tests/delivered_law.h"
#include "tax/MZROZU.h"
#include "tax/SettlementSheet.h"
#include "tax/tests/tax_fixture.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

using namespace forms;

// Twelve months of a key.
void Monthly(std::vector<tCumulativeItem>& items, const std::string& pno, std::uint16_t key, long double amount,
             int months = 12) {
    for (int m = 1; m <= months; ++m) items.push_back(CumulativeItem(pno, key, static_cast<std::uint8_t>(m), amount));
}

class SettlementRun : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        SetChosenYearContext(YearContextOf(2025, YearFiles::Archives));
    }
    // Five employees of 2025, each with his request and the declaration
    // signed for every month of his income: without children; with a
    // child; with a child below the year's threshold; one the employee file
    // no longer holds (no credit claimed); a further employment of the first
    // (not settled on its own).
    void FiveEmployees() {
        std::vector<tCumulativeItem> items;
        Monthly(items, "00001", 180, 30000);
        Monthly(items, "00001", 316, 30000);
        Monthly(items, "00001", 281, 2570);
        Monthly(items, "00001", 334, 2000);
        Monthly(items, "00002", 180, 30000);
        Monthly(items, "00002", 316, 30000);
        Monthly(items, "00002", 281, 2570);
        Monthly(items, "00002", 334, 2500);
        Monthly(items, "00002", 332, 1267);
        Monthly(items, "00003", 180, 8000);
        Monthly(items, "00003", 316, 8000);
        Monthly(items, "00003", 281, 2570);
        Monthly(items, "00003", 332, 1267);
        Monthly(items, "00003", 336, 1267);
        Monthly(items, "00004", 180, 5000);
        Monthly(items, "00005", 180, 10000, 3);
        Monthly(items, "00005", 316, 10000, 3);
        Monthly(items, "00005", 281, 2570, 3);
        Monthly(items, "00005", 334, 1500, 3);
        tEmployee further = SettledPerson("00004", "Malá Eva"_cp, "00100", 1);
        further.taxMethod = 2;
        Archives(2025,
                 {SettledPerson("00001", "Malá Eva"_cp, "00100", 1), SettledPerson("00002", "Novák Jan"_cp, "00200"),
                  SettledPerson("00003", "Dvořák Petr"_cp, "00100"), further},
                 items);
        // 00001's input appended since the file's last sort.
        WriteFile<tSettlementInput>("mzrz2025.dta",
                                    {SettlementRecord("00002", 30840, 15204), SettlementRecord("00003", 30840, 15204),
                                     SettlementRecord("00005", 0), SettlementRecord("00001", 30840)});
    }
    Result<int> Run(int order = 1, bool markedOnly = false, std::set<std::string> marked = {}) {
        tSettlementRunChoice choice;
        choice.order = order;
        choice.markedOnly = markedOnly;
        choice.marked = std::move(marked);
        return RunSettlement2024(choice, SettlementYearLawOf(DeliveredLegalTable(), 2025), "Dvořáková Jana"_cp);
    }
    // The report's lines with today's dates put back as placeholders.
    std::vector<std::string> ReportLinesUtf8() const {
        std::string report = Read("MZ47.TXT");
        for (const std::string& date : {TodayLong(), TodayText()})
            for (std::size_t at = report.find(date); at != std::string::npos; at = report.find(date, at))
                report.replace(at, date.size(), date.size() == 10 ? "DD.MM.YYYY" : "DD.MM.YY");
        return ListingLines(Cp1250ToUtf8(report));
    }
    static std::string TodayLong() {
        const std::string d = TodayText();
        return d.substr(0, 6) + "20" + d.substr(6, 2);
    }
    std::vector<std::string> SheetNumbers() const {
        std::vector<std::string> out;
        for (const std::string& line : ListingLines(Read("MZ47.TXT")))
            if (line.starts_with("Osobní číslo : "_cp)) out.push_back(line.substr(15, 5));
        return out;
    }
};

TEST_F(SettlementRun, FiveEmployeesTheirSheetsTheRegisterAndTheResults) {
    FiveEmployees();
    const Result<int> run = Run();
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run.value(), 4);
    EXPECT_EQ(ReportLinesUtf8(), ListingLines(ExpectedText("MZ47_settlement.expected")));
    // Printed from the viewer, the PDF holds the report's characters.
    const std::string printed = PrintedReportText(dir_, "MZ47", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZ47.TXT"))));

    // The register by name (the employee without a name first), each with
    // his sheet.
    std::vector<std::string> reg;
    for (const tSettlementRegisterItem& r : ReadFile<tSettlementRegisterItem>("mz47.kli"))
        reg.push_back(r.personalNo.str() + " " + std::to_string(r.sheet) + " " +
                      CutBlanks(FormatNumOf("########.##-", static_cast<long double>(r.taxDifference))) + " " +
                      CutBlanks(FormatNumOf("########.##-", static_cast<long double>(r.bonusDifference))));
    EXPECT_EQ(reg, (std::vector<std::string>{"00005 4  ", "00003 3  ", "00001 1 840.00 ", "00002 2 22044.00 "}));

    // The results: flags and amounts as the sheets' rows 23, 31 and 32 give
    // them (below the threshold: the discount's difference and no bonus).
    std::vector<std::string> results;
    for (const tSettlementResult& r : ReadFile<tSettlementResult>("mzrzt2025.dta"))
        results.push_back(r.personalNo.str() + " " + CutBlanks(r.spouseCredit.view()) + " " +
                          CutBlanks(r.childBenefit.view()) + " " +
                          CutBlanks(FormatNumZero("########-", r.taxOverpayment)) + " " +
                          CutBlanks(FormatNumZero("########-", r.bonusToPay)) + " " +
                          CutBlanks(FormatNumZero("########-", r.totalOverpayment)));
    EXPECT_EQ(results, (std::vector<std::string>{"00001 NE NE 840 0 840", "00002 NE ANO 22044 0 22044",
                                                 "00003 NE ANO 0 0 0", "00005 NE NE 0 0 0"}));
}

// The employer settles an employee who asked for it and signed the
// declaration for every month of his income from him (income tax act
// § 38ch(1) and (3)); the run of all names the others at the end of the
// report and says how many; the marked employees are settled as marked.
TEST_F(SettlementRun, OnlyWhoAskedAndSignedTheDeclarationIsSettledSection38chParagraphs1And3) {
    struct Case {
        std::string personalNo, name;
        bool request;
        int incomeTo, declaredTo;  // months 1 to these
        std::vector<std::string> listed;  // the lines naming him; none when settled or without income
    } const cases[] = {
        {"00001", "Adámek Petr"_cp, true, 12, 12, {}},
        {"00002", "Bílá Jana"_cp, false, 12, 12, {"00002 Bílá Jana                 bez žádosti o roční zúčtování"_cp}},
        {"00003", "Cibulka Jan", true, 12, 10,
         {"00003 Cibulka Jan               bez prohlášení za měs. 11,12"_cp}},
        {"00004", "Dušek Karel"_cp, false, 12, 0,
         {"00004 Dušek Karel               bez žádosti o roční zúčtování"_cp,
          "                                bez podepsaného prohlášení k dani"_cp}},
        {"00005", "Eliáš Jiří"_cp, false, 0, 12, {}},  // no income and no advances
        {"00006", "Fiala Ota", true, 6, 6, {}},          // left in June
    };
    std::vector<tCumulativeItem> items;
    std::vector<tEmployee> people;
    std::vector<tSettlementInput> requests;
    std::vector<std::string> listed;
    for (const Case& c : cases) {
        people.push_back(SettledPerson(c.personalNo, c.name, "00100"));
        Monthly(items, c.personalNo, 180, 30000, c.incomeTo);
        Monthly(items, c.personalNo, 316, 30000, c.incomeTo);
        Monthly(items, c.personalNo, 281, 2570, c.declaredTo);
        Monthly(items, c.personalNo, 334, 2000, c.incomeTo);
        if (c.request) requests.push_back(SettlementRecord(c.personalNo, 30840));
        listed.insert(listed.end(), c.listed.begin(), c.listed.end());
    }
    Archives(2025, people, items);
    WriteFile<tSettlementInput>("mzrz2025.dta", requests);

    StoredYear("2025");
    // The company data kept (F2); "všechny"; by personal number.
    rig.script.Key(FunctionKey(2)).Key(kVkReturn).Key(kVkReturn);
    TfMZROZU& hub = fMZROZU();
    hub.FormActivate();
    hub.Button2Click();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(SheetNumbers(), (std::vector<std::string>{"00001", "00006"}));
    EXPECT_EQ(ReadFile<tSettlementResult>("mzrzt2025.dta").size(), 2u);
    std::vector<std::string> expected = {"", "Roční zúčtování neprovedeno (§38ch odst.1 a 3 zák.o daních z příjmů):"_cp, "",
                                         "Os.č. Jméno                     Důvod"_cp};
    expected.insert(expected.end(), listed.begin(), listed.end());
    const std::vector<std::string> lines = ListingLines(Read("MZ47.TXT"));
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()),
              expected);
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{
                  "Bez žádosti o roční zúčtování nebo bez podepsaného prohlášení k dani - neprovedeno: 3 (jmenovitě na konci sestavy)."_cp});

    // Those marked are settled as marked, and nobody is named.
    ASSERT_TRUE(Run(1, true, {"00002", "00004"}));
    EXPECT_EQ(SheetNumbers(), (std::vector<std::string>{"00002", "00004"}));
    EXPECT_EQ(Read("MZ47.TXT").find("neprovedeno"), std::string::npos);
}

TEST_F(SettlementRun, AFailedRunLeavesTheRegisterAndTheResultsAsTheyWere) {
    FiveEmployees();
    ASSERT_TRUE(Run());
    const std::string registerBefore = Read("data/mz47.kli"), resultsBefore = Read("data/mzrzt2025.dta");
    // The input file cut in the middle of a record: refused by name.
    Write("data/mzrz2025.dta", Read("data/mzrz2025.dta") + "cut");
    const Result<int> run = Run(2);
    ASSERT_FALSE(run);
    EXPECT_NE(run.error().find("mzrz2025.dta"), std::string::npos) << run.error();
    EXPECT_EQ(Read("data/mz47.kli"), registerBefore);
    EXPECT_EQ(Read("data/mzrzt2025.dta"), resultsBefore);
}

TEST_F(SettlementRun, AYearWithoutCumulativeDataSaysSoAndWritesNothingElse) {
    Archives(2025, {SettledPerson("00001", "Malá Eva"_cp, "00100")}, {});
    const Result<int> run = Run();
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run.value(), 0);
    const std::vector<std::string> lines = ListingLines(Read("MZ47.TXT"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Nárust ML - den: "_cp + TodayText());
    EXPECT_EQ(lines[1], "Nejsou data");
    EXPECT_FALSE(Exists("data/mz47.kli"));
    EXPECT_FALSE(Exists("data/mzrzt2025.dta"));
}

TEST_F(SettlementRun, FiftyOneEmployeesGiveTwoRegisterPagesAndTheTotal) {
    std::vector<tCumulativeItem> items;
    std::vector<tEmployee> people;
    std::vector<tSettlementInput> requests;
    for (int n = 1; n <= 51; ++n) {
        const std::string pno = FormatNumZero("@@@@@", Real48(n));
        people.push_back(SettledPerson(pno, "Zaměstnanec "_cp + pno, "00100"));
        items.push_back(CumulativeItem(pno, 180, 1, 10000));
        items.push_back(CumulativeItem(pno, 334, 1, 1600));
        requests.push_back(SettlementRecord(pno, 0));
    }
    Archives(2025, people, items);
    WriteFile<tSettlementInput>("mzrz2025.dta", requests);
    ASSERT_TRUE(Run());
    const std::vector<std::string> lines = ListingLines(Read("MZ47.TXT"));
    std::vector<std::size_t> pages;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("R E J S T Ř Í K"_cp) != std::string::npos) pages.push_back(i);
    ASSERT_EQ(pages.size(), 2u);
    // The second page: its one line, 49 blank ones, the total.
    const std::size_t first = pages[1] + 3;
    EXPECT_TRUE(lines[first].starts_with("00051 ")) << lines[first];
    for (std::size_t i = first + 1; i < first + 50; ++i) EXPECT_EQ(CutBlanks(lines[i]), "") << i;
    // 51 x 1 600 withheld, no tax on 10 000 after the credit... none here:
    // no credit claimed, 1 500 of tax against 1 600 withheld.
    EXPECT_EQ(lines[first + 50], "***** Přeplatky celkem                   5100"_cp);
    EXPECT_TRUE(lines[pages[1] - 2].ends_with(" L:  53")) << lines[pages[1] - 2];
}

TEST_F(SettlementRun, FromTheHubAllEmployeesInTheOrderOfCentreAndName) {
    FiveEmployees();
    StoredYear("2025");
    Stage("CM", "2026", '0');
    // The company data kept (F2); "všechny"; the fourth order.
    rig.script.Key(FunctionKey(2));
    rig.script.Key(kVkReturn);
    rig.script.Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkReturn);
    TfMZROZU& hub = fMZROZU();
    hub.FormActivate();
    hub.Button2Click();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    // The employee the file no longer holds has centre 00000; then centre
    // 00100 by name, then 00200.
    EXPECT_EQ(SheetNumbers(), (std::vector<std::string>{"00005", "00003", "00001", "00002"}));
}

// The company data kept (F2); "vybrané"; in the list the first two rows
// marked; the fourth order (centre and name). The marks belong to the
// employees marked, whatever order the list shows: by personal number
// 00001 and 00002, in the name order (F9) and sorted by the name column
// Dvořák (00003) and Malá (00001). Centre 00100 before 00200; the employee
// the file no longer holds is settled whatever is marked.
TEST_F(SettlementRun, TheMarkedEmployeesAreSettledInEveryOrderOfTheList) {
    struct Case {
        const char* name;
        std::function<void()> order;
        std::vector<std::string> settled;
    };
    const Case cases[] = {
        {"personal numbers", [] {}, {"00005", "00001", "00002"}},
        {"the name order", [&] { rig.script.Key(FunctionKey(9)); }, {"00005", "00003", "00001"}},
        {"the name column", [&] { rig.script.Then([] { fPr().SortByColumn(2); }); },
         {"00005", "00003", "00001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FiveEmployees();
        StoredYear("2025");
        // The choice lists open on their first items again.
        for (const std::string_view caption : {" Vyúčtování pro "_cpv, " Způsob setřízení "_cpv})
            ParSet("par\\VYBER.IDX", CaptionPrefix(caption) + " VyberIndex", "   1");
        rig.script.Key(FunctionKey(2));
        rig.script.Key(kVkDown).Key(kVkReturn);
        c.order();
        rig.script.Key(kVkHome).Key(kVkInsert).Key(kVkInsert).Key(kVkEscape);
        rig.script.Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkReturn);
        TfMZROZU& hub = fMZROZU();
        hub.FormActivate();
        hub.Button2Click();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(SheetNumbers(), c.settled);
        EXPECT_TRUE(rig.script.Saw("Insert=označ pracovníka"_cp));
    }
}

// Esc on the order settles nobody and writes no result.
TEST_F(SettlementRun, EscOnTheOrderSettlesNobody) {
    FiveEmployees();
    StoredYear("2025");
    rig.script.Key(FunctionKey(2));
    rig.script.Key(kVkReturn);
    rig.script.Key(kVkEscape);
    TfMZROZU& hub = fMZROZU();
    hub.FormActivate();
    hub.Button2Click();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_FALSE(Exists("MZ47.TXT"));
    EXPECT_FALSE(Exists("data/mzrzt2025.dta"));
}

}  // namespace
}  // namespace zido::testing
