// The settlement supplements for the unified report: F5 from the year's
// results and the declarations, the edits and warnings of the list, its
// sorts, the items of the year's item file as a table, and the year end to
// end from the settlement hub.
#include "tax/MZ_RZD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "jmhz/Install.h"
#include "jmhz/ItemList.h"
#include "platform/forms/keys.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/tests/delivered_law.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "services/records/tests/jmhz_item_records.h"
#include "tax/MZPROHL.h"
#include "tax/MZROZU.h"
#include "tax/MZRZT24.h"
#include "tax/SettlementSupplements.h"
#include "tax/tests/tax_fixture.h"

namespace zido::testing {
namespace {

using forms::FunctionKey;
using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::kVkSpace;

tSettlementResult ResultRecord(const std::string& pno, const char* spouse, const char* children, long double tax,
                               long double bonus, long double total) {
    tSettlementResult r{};
    r.personalNo = pno;
    r.spouseCredit = spouse;
    r.childBenefit = children;
    r.taxOverpayment = Real48(tax);
    r.bonusToPay = Real48(bonus);
    r.totalOverpayment = Real48(total);
    return r;
}

tSettlementSupplement Supplement(const std::string& pno, const std::string& name,
                                 std::initializer_list<std::pair<int, std::string>> fields = {}) {
    tSettlementSupplement r{};
    r.personalNo = pno;
    r.name = FitText(name, 30);
    for (auto& v : r.values) v = std::string(30, ' ');
    for (const auto& [f, text] : fields) SetSupplementField(r, f, text);
    return r;
}

// 'employee|child|id|value' without the blanks around the parts.
std::string ItemLine(const tJmhzItem& r) {
    return CutBlanks(r.employee.view()) + "|" + CutBlanks(r.child.view()) + "|" + r.itemId.str() + "|" +
           CutBlanks(r.value.view());
}

// A declaration's key file as the declaration pages save it.
void SaveDeclarationKeys(const std::string& pno, const std::vector<std::pair<std::string, std::string>>& keys) {
    const std::string file = DataPath(DeclarationFileName(pno));
    for (const auto& [k, v] : keys) ParSet(file, k, v);
    ParFlush();
}

class Supplements : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        SetChosenYearContext(YearContextOf(2025, YearFiles::Archives));
        // The year's employees; 00003 has left the company since.
        Archives(2025, {EmployeeRecord("00001", "Malá Eva"_cp), EmployeeRecord("00002", "Novák Jan"_cp),
                        EmployeeRecord("00003", "Šťastný Petr"_cp)},
                 {});
        WriteEmployees({EmployeeRecord("00001", "Malá Eva"_cp), EmployeeRecord("00002", "Novák Jan"_cp)});
    }
    void TearDown() override {
        fMZ_RZD().Finish();
        TaxTest::TearDown();
    }
    std::vector<tSettlementSupplement> Records() const { return ReadFile<tSettlementSupplement>("MZ_RZD.DTA"); }
    std::vector<std::string> Items() const {
        std::vector<std::string> out;
        for (const tJmhzItem& r : ReadFile<tJmhzItem>("JHRZD2025.DTA")) out.push_back(ItemLine(r));
        return out;
    }
    static std::string Field(const tSettlementSupplement& r, int f) { return CutBlanks(SupplementField(r, f)); }
    // The list shown with the script given, then sorted by name and closed.
    void ShowList() {
        fMZ_RZD().OpenAddenda();
        fMZ_RZD().ShowModal();
        fMZ_RZD().SortAndClose();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
};

// F5: no results file, made empty; then a result already listed stays as
// it is, the others come with the year's names (one who has left too), the
// results, the declaration's other person and its children 1, 3 and 5.
TEST_F(Supplements, F5LoadsTheYearsResultsAndDeclarations) {
    rig.script.Key(FunctionKey(5)).Key(kVkEscape);
    ShowList();
    EXPECT_TRUE(Exists("data/mzrzt2025.dta"));
    EXPECT_TRUE(Records().empty());

    WriteFile<tSettlementResult>("mzrzt2025.dta", {ResultRecord("00001", "NE", "NE", 100, 0, 100),
                                                   ResultRecord("00002", "ANO", "ANO", 1200, 15000, 116200),
                                                   ResultRecord("00003", "NE", "NE", -50, 0, -50)});
    WriteFile<tSettlementSupplement>("MZ_RZD.DTA", {Supplement("00001", "Malá Eva"_cp, {{5, "999"}})});
    SaveDeclarationKeys("00002", {{"eprijm", "Novák"_cp},
                                  {"edj1", "Novák"_cp},
                                  {"edp1", "Karel"},
                                  {"erc1", "100101/1234"},
                                  {"eztp1", "n"},
                                  {"eu1", "1"},
                                  {"edj3", "Nováková"_cp},
                                  {"edp3", "Ema"},
                                  {"erc3", "155101/1235"},
                                  {"eu3", "1"},
                                  {"edj5", "Novák"_cp},
                                  {"edp5", "Ota"},
                                  {"erc5", " 200101/1236 "},
                                  {"eztp5", "AAAAAANNNNNN"},
                                  {"p2eAno", "X"},
                                  {"p2eJm", "Eva"},
                                  {"p2ePrijm", "Nováková"_cp},
                                  {"p2eRc", "825101/1111"}});
    rig.script.Key(FunctionKey(5)).Key(kVkEscape);
    ShowList();
    const std::vector<tSettlementSupplement> r = Records();
    ASSERT_EQ(r.size(), 3u);
    // Sorted by name: "Malá", "Novák", "Šťastný".
    EXPECT_EQ(r[0].personalNo.str(), "00001");
    EXPECT_EQ(Field(r[0], 5), "999");
    EXPECT_EQ(Field(r[0], 3), "");
    const tSettlementSupplement& n = r[1];
    EXPECT_EQ(n.personalNo.str(), "00002");
    const std::vector<std::pair<int, std::string>> wants = {
        {2, "Novák Jan"_cp}, {3, "ANO"},        {4, "ANO"},        {5, "116200"},      {6, "1200"},
        {7, "15000"},        {8, "ANO"},        {20, "ANO"},       {21, "ANO"},        {22, "Eva"},
        {23, "Nováková"_cp}, {24, "01.01.1982"}, {25, "8251011111"}, {27, "Novák"_cp},   {28, "Karel"},
        {29, "01.01.2010"},  {30, "1001011234"}, {31, "n"},         {32, "1"},          {33, ""},
        {38, ""},            {39, "Nováková"_cp}, {43, ""},         {44, "1"},          {45, ""},
        {51, "Novák"_cp},    {54, "2001011236"}, {55, "AAAAAANNNNNN"}, {57, ""},
    };
    for (const auto& [f, text] : wants) EXPECT_EQ(Field(n, f), text) << f;
    // Left the company: his name from the year's employees.
    EXPECT_EQ(r[2].personalNo.str(), "00003");
    EXPECT_EQ(Field(r[2], 2), "Šťastný Petr"_cp);
    EXPECT_EQ(Field(r[2], 5), "-50");
    EXPECT_EQ(Field(r[2], 21), "NE");
}

// The items of the records as a table: the tests of the yes/no fields, the
// amounts, the dates, the children by their own codes, the by-month fields;
// a deleted record gives none, one without a personal number none either
// and is named; the items of other writers stay, the settlement's items of
// an earlier run go.
TEST_F(Supplements, TheItemsOfTheRecords) {
    WriteFile<tJmhzItem>("JHRZD2025.DTA", {ItemRecord("", "", "10015", "4"),
                                           ItemRecord("00002", "", "10057", "8001011234"),
                                           ItemRecord("00002", "", "10319", "false"),
                                           ItemRecord("00009", "", "10320", "true"),
                                           ItemRecord("00009", "3", "10446", "Jana")});
    const std::vector<tSettlementSupplement> records = {
        Supplement("00002", "Novák Jan"_cp,
                   {{3, "Ano"}, {4, "NE"}, {5, "1234"}, {6, "-50"}, {7, ""}, {8, " ANO"}, {9, "Eva"},
                    {12, "01.02.1990"}, {13, "Ano"}, {14, "12"}, {20, "ano"}, {21, " NE"}, {24, "03041935"},
                    {27, "Karel"}, {28, "Novák"_cp}, {29, "01.01.2010"}, {30, "1001011234"}, {31, "n"}, {32, "1"},
                    {39, "Ema"}, {41, ""}, {43, "ANNNNNNNNNNN"}, {44, "3"},
                    {51, "Ota"}, {55, "N"}, {56, "1"}}),
        Supplement("", ""),
        Supplement("00000", ""),
        Supplement("", "Bez Čísla"_cp, {{3, "ANO"}}),
        Supplement("00000", "", {{5, "100"}}),
        Supplement("00004", "Malá Eva"_cp, {{3, "   "}, {13, " A"}, {33, "Ivo"}, {38, "2"}}),
    };
    const Result<tSupplementItemsOutcome> made = MakeSettlementItems(records, DataPath("JHRZD2025.DTA"));
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(made.value().employees, 2);
    EXPECT_EQ(made.value().withoutNo, (std::vector<std::string>{"Bez Čísla"_cp, "věta 5"_cp}));
    std::vector<std::string> got = Items();
    const auto employeeOf = [](const std::string& line) { return line.substr(0, line.find('|')); };
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(),
                               [&](const std::string& a, const std::string& b) { return employeeOf(a) < employeeOf(b); }));
    std::vector<std::string> want = {
        "||10015|4",
        "00002||10057|8001011234",
        "00002||10319|true",
        "00002||10320|false",
        "00002||10321|1234",
        "00002||10322|-50",
        "00002||10323|0",
        "00002||10420|true",
        "00002||10421|Eva",
        "00002||10422|",
        "00002||10423|",
        "00002||10424|1990-02-01",
        "00002||10425|true",
        "00002||10426|12",
        "00002||10430|",
        "00002||10539|",
        "00002||10540|",
        "00002||10541|",
        "00002||10542|",
        "00002||10454|true",
        "00002||10455|false",
        "00002||10441|",
        "00002||10442|",
        "00002||10443|1935-04-03",
        "00002||10444|",
        "00002||10445|",
        "00002|1|10446|Karel",
        "00002|1|10447|Novák"_cp,
        "00002|1|10448|2010-01-01",
        "00002|1|10449|1001011234",
        "00002|1|10450|NNNNNNNNNNNN",
        "00002|1|10451|111111111111",
        "00002|3|10446|Ema",
        "00002|3|10447|",
        "00002|3|10448|",
        "00002|3|10449|",
        "00002|3|10450|ANNNNNNNNNNN",
        "00002|3|10451|333333333333",
        "00002|5|10446|Ota",
        "00002|5|10447|",
        "00002|5|10448|",
        "00002|5|10449|",
        "00002|5|10450|NNNNNNNNNNNN",
        "00002|5|10451|1",
    };
    const std::vector<std::string> second = {
        "00004||10319|false",  "00004||10320|false", "00004||10321|0",     "00004||10322|0",
        "00004||10323|0",      "00004||10420|false", "00004||10421|",      "00004||10422|",
        "00004||10423|",       "00004||10424|",      "00004||10425|false", "00004||10426|",
        "00004||10430|",       "00004||10539|",      "00004||10540|",      "00004||10541|",
        "00004||10542|",       "00004||10454|false", "00004||10455|false", "00004||10441|",
        "00004||10442|",       "00004||10443|",      "00004||10444|",      "00004||10445|",
        "00004|2|10446|Ivo",   "00004|2|10447|",     "00004|2|10448|",     "00004|2|10449|",
        "00004|2|10450|",      "00004|2|10451|222222222222",
    };
    want.insert(want.end(), second.begin(), second.end());
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

// A birth date that is no day refuses the file: each named with its record
// and field, a child's only where the child is given; the item file stays.
TEST_F(Supplements, ABirthDateThatIsNoDayRefusesTheItems) {
    WriteFile<tJmhzItem>("JHRZD2025.DTA", {ItemRecord("00002", "", "10319", "false")});
    const std::string before = Read("data/JHRZD2025.DTA");
    const std::vector<tSettlementSupplement> records = {
        Supplement("00002", "Novák Jan"_cp, {{12, "31.02.1990"}, {24, "00000000"}, {27, "Karel"}, {29, "0101xx99"}}),
        // Not given: the second child, and a record without a number.
        Supplement("00004", "Malá Eva"_cp, {{18, "29022100"}, {35, "32012020"}}),
        Supplement("", "Bez Čísla"_cp, {{12, "31.02.1990"}}),
    };
    const Result<tSupplementItemsOutcome> made = MakeSettlementItems(records, DataPath("JHRZD2025.DTA"));
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error(), "Chybné datum, data pro JMHZ nevytvořena: 00002 Novák Jan: 10424   Datum narození "_cp
                            "(31.02.1990); 00002 Novák Jan: 10448   Datum narození (0101xx99); 00004 Malá Eva: "_cp
                            "10541                 datum naroz. (29022100)"_cp);
    EXPECT_EQ(Read("data/JHRZD2025.DTA"), before);
}

// The warnings of the personal number, the choice of a yes/no field typed
// otherwise, Enter in field 4 taking the result; the sort by personal
// number, which keeps a record without a name and drops a deleted one;
// every record deleted leaves no record.
TEST_F(Supplements, EditsWarningsAndSorts) {
    WriteFile<tSettlementResult>("mzrzt2025.dta", {ResultRecord("00002", "ANO", "NE", 700, 0, 700)});
    WriteFile<tSettlementSupplement>("MZ_RZD.DTA",
                                     {Supplement("00009", "Zelený Ivo"_cp), Supplement("00002", "Novák Jan"_cp)});
    // The first record: its number changed to 00002 (twice, changed), field
    // 3 typed "x" (the choice offered: "Ne"), Enter in field 4 takes the
    // result.
    rig.script.Key(kVkSpace).Key(forms::kVkEnd).Key(forms::kVkBack).Type("2").Key(kVkDown);
    rig.script.Key(kVkDown).Type("x").Key(kVkDown);
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("VOLBA")); }).Key(kVkDown).Key(kVkReturn);
    rig.script.Key(kVkReturn).Key(FunctionKey(2));
    // F6 by personal number.
    rig.script.Key(FunctionKey(6)).Key(kVkDown).Key(kVkReturn).Key(kVkEscape);
    fMZ_RZD().OpenAddenda();
    fMZ_RZD().ShowModal();
    fMZ_RZD().Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Pozor, zadáváte stejné osč !"_cp, "Pozor, změna osč !"_cp}));
    const std::vector<tSettlementSupplement> r = Records();
    ASSERT_EQ(r.size(), 2u);
    const auto edited = std::find_if(r.begin(), r.end(), [](const tSettlementSupplement& x) {
        return Field(x, 2) == "Zelený Ivo"_cp;
    });
    ASSERT_NE(edited, r.end());
    EXPECT_EQ(edited->personalNo.str(), "00002");
    EXPECT_EQ(Field(*edited, 3), "NE");
    EXPECT_EQ(Field(*edited, 5), "700");
    EXPECT_EQ(Field(*edited, 6), "700");
    EXPECT_EQ(Field(*edited, 7), "");
    EXPECT_EQ(Field(*edited, 8), "ANO");
    EXPECT_EQ(Field(*edited, 20), "NE");

    // By personal number.
    WriteFile<tSettlementSupplement>("MZ_RZD.DTA", {Supplement("00009", "Adam Ivo"), Supplement("", ""),
                                                    Supplement("00002", "Zelený Jan"_cp),
                                                    Supplement("00004", "")});
    rig.script.Key(FunctionKey(6)).Key(kVkDown).Key(kVkReturn).Key(kVkEscape);
    fMZ_RZD().OpenAddenda();
    fMZ_RZD().ShowModal();
    fMZ_RZD().Finish();
    std::vector<std::string> order;
    for (const tSettlementSupplement& x : Records()) order.push_back(x.personalNo.str());
    EXPECT_EQ(order, (std::vector<std::string>{"00002", "00004", "00009"}));

    // F8 on every record, then the sort: nothing is left.
    rig.script.Key(forms::kVkHome);
    for (int i = 0; i < 3; ++i) rig.script.Key(FunctionKey(8)).Key('A').Key(kVkDown);
    rig.script.Key(kVkEscape);
    ShowList();
    EXPECT_TRUE(Records().empty());
}

// The year from the hub: the settlement of 2025 run, the declarations of two
// employees saved on their pages, F5, one record completed by hand,
// "Vytvořit JMHZ?" yes: the items of JHRZD2025.DTA, the month closing's
// yearly items there kept, and the items shown in the report's editor.
TEST_F(Supplements, TheYearFromTheHub) {
    InstallUnifiedReportWindows();
    ParSet(DataPath("MZ.PAR"), "MZRZROK", "2025");
    // The settlement of 2025: 00001 without children, 00002 with a child.
    std::vector<tCumulativeItem> cumulative;
    // The year's record sorted by personal number, month and key.
    for (std::uint8_t m = 1; m <= 12; ++m) {
        cumulative.push_back(CumulativeItem("00001", 180, m, 30000));
        cumulative.push_back(CumulativeItem("00001", 334, m, 2000));
    }
    for (std::uint8_t m = 1; m <= 12; ++m) {
        cumulative.push_back(CumulativeItem("00002", 180, m, 30000));
        cumulative.push_back(CumulativeItem("00002", 332, m, 1267));
        cumulative.push_back(CumulativeItem("00002", 334, m, 2500));
    }
    Archives(2025, {EmployeeRecord("00001", "Malá Eva"_cp), EmployeeRecord("00002", "Novák Jan"_cp)}, cumulative);
    WriteFile<tSettlementInput>("mzrz2025.dta", {SettlementRecord("00001", 30840), SettlementRecord("00002", 30840, 15204)});
    tSettlementRunChoice choice;
    choice.order = 1;
    const Result<int> run = RunSettlement2024(choice, SettlementYearLawOf(DeliveredLegalTable(), 2025), "");
    ASSERT_TRUE(run) << run.error();
    WriteFile<tJmhzItem>("JHRZD2025.DTA",
                         {ItemRecord("00001", "", "10057", "8503051234"), ItemRecord("", "", "10015", "2")});
    // The declarations typed on the pages and saved.
    tEmployee eva = EmployeeRecord("00001", "Malá Eva"_cp);
    eva.child1Name = "*Malý Ivo"_cp;
    eva.child1BirthNo = "180101/1234";
    for (const tEmployee& e : {eva, EmployeeRecord("00002", "Novák Jan"_cp)}) {
        SetPageText(fmzprohl2(), "eano", "");
        rig.script.Then([] { fmzprohl2().buloz.Click(); }).Key(kVkEscape).Key(kVkEscape);
        fMZPROHL().FillFromEmployee(e);
    }
    fMZPROHL().Hide();
    fmzprohl2().Hide();
    EXPECT_EQ(ParGet(DataPath("prohl00001.dta"), "edj1"), "Malý"_cp);

    // F5; the second record (00002, by the order of the results) gets its
    // spouse's months typed (field 14); a record added without a personal
    // number; then Esc, "Vytvořit JMHZ?" yes and the editor left.
    rig.script.Key(FunctionKey(5)).Key(forms::kVkEnd).Key(kVkSpace);
    for (int i = 1; i < 14; ++i) rig.script.Key(kVkDown);
    rig.script.Type("12").Key(FunctionKey(2));
    rig.script.Key(FunctionKey(4)).Key(kVkDown).Type("Bez Čísla"_cp).Key(FunctionKey(2)).Key(kVkEscape);
    rig.script.Key('A');
    rig.script.Then([&] { EXPECT_EQ(rig.app.ActiveForm(), &fJHvyk()); }).Key(kVkEscape);
    fMZROZU().bdoplnJMHZClick();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::vector<std::string>& said = messages_.messages();
    EXPECT_NE(std::find(said.begin(), said.end(), "Bez osobního čísla, do dat pro JMHZ nezařazeno: Bez Čísla"_cp),
              said.end());
    EXPECT_EQ(Records().size(), 3u);

    std::vector<std::string> got = Items();
    std::vector<std::string> want = {"||10015|2", "00001||10057|8503051234"};
    const auto person = [&want](const std::string& pn, std::vector<std::string> values) {
        const char* ids[] = {"10319", "10320", "10321", "10322", "10323", "10420", "10421", "10422",
                             "10423", "10424", "10425", "10426", "10430", "10539", "10540", "10541",
                             "10542", "10454", "10455", "10441", "10442", "10443", "10444", "10445"};
        for (std::size_t i = 0; i < std::size(ids); ++i) want.push_back(pn + "||" + ids[i] + "|" + values[i]);
    };
    person("00001", {"true", "true", "840", "840", "0", "false", "", "", "", "", "false", "", "", "", "", "", "",
                     "false", "false", "", "", "", "", ""});
    person("00002", {"true", "true", "22044", "22044", "0", "false", "", "", "", "", "false", "12", "", "", "", "",
                     "", "true", "false", "", "", "", "", ""});
    for (const std::string& line : {"00001|1|10446|Malý"_cp, "00001|1|10447|Ivo"_cp, "00001|1|10448|2018-01-01"_cp,
                                    "00001|1|10449|1801011234"_cp, "00001|1|10450|"_cp, "00001|1|10451|"_cp})
        want.push_back(line);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

// "Vytvořit JMHZ?" answered no: the item file is left as it was.
TEST_F(Supplements, NoItemsWithoutTheQuestionAnsweredYes) {
    WriteFile<tSettlementSupplement>("MZ_RZD.DTA", {Supplement("00002", "Novák Jan"_cp, {{3, "ANO"}})});
    WriteFile<tJmhzItem>("JHRZD2025.DTA", {ItemRecord("00002", "", "10319", "false")});
    const std::string before = Read("data/JHRZD2025.DTA");
    rig.script.Key(kVkEscape).Then([&] { EXPECT_TRUE(rig.script.Shows("Vytvořit JMHZ?"_cp)); }).Key('N');
    fMZROZU().bdoplnJMHZClick();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Read("data/JHRZD2025.DTA"), before);
}

// Without a year in force the hub refuses, as for its other buttons.
TEST_F(Supplements, TheHubRefusesWithoutAYear) {
    ForgetChosenYear();
    fMZROZU().bdoplnJMHZClick();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{std::string(kTransferUnfinished)});
}

}  // namespace
}  // namespace zido::testing
