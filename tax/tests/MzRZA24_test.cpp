// The settlement input from 2024 through its window: a new record prefilled
// from the year's cumulative record and its calculators, the refused
// personal numbers, a deletion and the sort at the closing (not while
// another station holds the file), two stations adding at once, and the
// listing "MZ47" as a report and printed.
#include "tax/MzRZA24.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/forms/keys.h"
#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/locks.h"
#include "ui/pozri/Pozri_.h"
#include "tax/MZROZU.h"
#include "tax/tests/tax_fixture.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

using namespace forms;

class Input : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        // The year 2025 closed: employees 00001 to 00004; 00002 had the
        // taxpayer credit and a first child all year, 00003 half a year.
        std::vector<tCumulativeItem> items;
        for (std::uint8_t m = 1; m <= 12; ++m) {
            items.push_back(CumulativeItem("00002", 281, m, 2570));
            items.push_back(CumulativeItem("00002", 332, m, 1267));
        }
        for (std::uint8_t m = 1; m <= 6; ++m) items.push_back(CumulativeItem("00003", 281, m, 2570));
        Archives(2025,
                 {EmployeeRecord("00001", "Malá Eva"_cp), EmployeeRecord("00002", "Novák Jan"_cp),
                  EmployeeRecord("00003", "Dvořák Petr"_cp), EmployeeRecord("00004", "Černá Jana"_cp)},
                 items);
        SetChosenYearContext(YearContextOf(2025, YearFiles::Archives));
    }
    // The hub's input button with the keys given meanwhile.
    void RunInput() {
        fMZROZU().Button1Click();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
    // The focused field emptied and the text typed.
    void Retype(const std::string& text) {
        rig.script.Key(kVkEnd);
        for (int i = 0; i < 12; ++i) rig.script.Key(kVkBack);
        rig.script.Type(text);
    }
    std::vector<tSettlementInput> Records() const { return ReadFile<tSettlementInput>("mzrz2025.dta"); }
};

TEST_F(Input, ANewRecordPrefilledADeletionAndTheSortedFile) {
    WriteFile<tSettlementInput>("mzrz2025.dta", {SettlementRecord("00003", 30840), SettlementRecord("00001", 30840)});
    // 00002 added: the year's sums of keys 281 and 332 come in; stored by F2.
    rig.script.Key(FunctionKey(4)).Type("00002").Key(kVkDown);
    rig.script.Then([] {
        EXPECT_EQ(CutBlanks(fMzRZA24().FieldEditText(2)), "30840.00");
        EXPECT_EQ(CutBlanks(fMzRZA24().FieldEditText(3)), "15204.00");
    });
    rig.script.Key(FunctionKey(2));
    // 00003 deleted.
    rig.script.Key(kVkHome).Key(FunctionKey(8)).Key('A').Key(kVkEscape);
    RunInput();
    EXPECT_TRUE(messages_.messages().empty()) << messages_.messages()[0];
    EXPECT_EQ(Read("data/mzrz2025.dta"),
              Bytes({SettlementRecord("00001", 30840), SettlementRecord("00002", 30840, 15204)}));
    EXPECT_EQ(fMzRZA24().Caption(),
              "Doplnění údajů pro roční vyúčtování daní a daň.bonusů za rok 2025- rok : 2025"_cp);
}

// An input file that ends in part of a record is refused at the opening,
// naming it, as the settlement run refuses it: the list is not shown and
// nothing is written.
TEST_F(Input, ADamagedInputFileIsRefusedAndKeptAsItIs) {
    const std::string three = Bytes({SettlementRecord("00003", 30840), SettlementRecord("00001", 30840),
                                     SettlementRecord("00002", 30840)});
    // 7 bytes appended, cut to half.
    for (const std::string& damaged : {three + "1234567", three.substr(0, three.size() / 2)}) {
        SCOPED_TRACE(damaged.size());
        Write("data/mzrz2025.dta", damaged);
        const auto before = FilesBelow("data");
        messages_.clear();
        RunInput();
        EXPECT_EQ(messages_.messages(),
                  (std::vector<std::string>{"Soubor mzrz2025.dta je poškozen (neúplná věta)."_cp}));
        EXPECT_TRUE(FilesBelow("data") == before);
    }
}

TEST_F(Input, TheCalculatorsAndTheChecksOfANewRecord) {
    // 00004 has nothing in the cumulative record: the taxpayer credit typed
    // too low becomes the year's; the child calculator (12 months of a
    // first child, 5 of a first ZTP/P child), the spouse's choice, the
    // partial disability for 13 months; the products above their cap
    // stored when the user does not want to correct them.
    rig.script.Key(FunctionKey(4)).Type("00004").Key(kVkDown);
    Retype("25000");
    rig.script.Key(kVkDown).Key(kVkReturn);
    rig.script.Type("12").Key(kVkDown).Key(kVkDown).Key(kVkDown).Type("5").Key(FunctionKey(2)).Key('A');
    rig.script.Key(kVkReturn).Key(kVkDown).Key(kVkReturn);
    rig.script.Key(kVkReturn).Type("13").Key(FunctionKey(2));
    // Gifts, the interest and its two months' fields to field 10.
    rig.script.Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkDown);
    Retype("50000");
    rig.script.Key(FunctionKey(2)).Key('N').Key(kVkEscape);
    RunInput();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{
                  "POZOR ! Může se odečíst 30840 Kč"_cp,
                  "POZOR ! Uvedli jste v součtu u položek penzijních a životních pojištění a spořeni v součtu částku  50000,-Kč, což je víc než povolených 48 000,-Kč)"_cp}));
    EXPECT_TRUE(rig.script.Saw("Zapsat celkovou slevu na děti ve výši 27 874 Kč"_cp));
    EXPECT_TRUE(rig.script.Saw("Opravit částky ?"_cp));
    // The limit of the execution credit beside its field, from the law.
    EXPECT_TRUE(rig.script.Saw("nejvýše 450 Kč za 1 exekuci"_cp));
    tSettlementInput expected = SettlementRecord("00004", 30840, 27874);
    expected.spouseCredit = Real48(24840);
    expected.partialDisabilityCredit = Real48(2520);
    expected.pensionInsurance = Real48(50000);
    EXPECT_EQ(Read("data/mzrz2025.dta"), Bytes({expected}));
}

// A spouse for 5 months and the interest on a housing loan paid for half
// a year (income tax act § 15(4)): the months beside the interest come
// right after it, the interest above a twelfth of the cap for each month
// is held to it; Up from field 10 leads back to the months, the older
// loan's months raise the limit.
TEST_F(Input, SpouseForMonthsAndInterestForMonthsOfPaying_IncomeTaxAct15_4) {
    rig.script.Key(FunctionKey(4)).Type("00004").Key(kVkDown);
    Retype("30840");
    rig.script.Key(kVkDown).Key(kVkDown);
    Retype("10350");
    for (int field = 4; field < 9; ++field) rig.script.Key(kVkDown);
    Retype("100000");
    rig.script.Key(kVkDown).Type("6").Key(kVkDown).Key(kVkDown);
    rig.script.Then([] { EXPECT_EQ(CutBlanks(fMzRZA24().FieldEditText(9)), "75000.00"); });
    Retype("1000");
    rig.script.Key(kVkUp);
    Retype("12");
    rig.script.Key(kVkDown).Key(kVkUp).Key(kVkUp).Key(kVkUp);
    Retype("200000");
    rig.script.Key(FunctionKey(2)).Key(kVkEscape);
    RunInput();
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"POZOR ! Za uvedené měsíce placení úroků lze odečíst pouze 75000,-Kč"_cp});
    tSettlementInput expected = SettlementRecord("00004", 30840);
    expected.spouseCredit = Real48(10350);
    expected.housingInterest = Real48(200000);
    expected.housingMonths = 6;
    expected.housingMonthsOlderLoan = 12;
    expected.pensionInsurance = Real48(1000);
    EXPECT_EQ(Read("data/mzrz2025.dta"), Bytes({expected}));

    // F2 in the first months' field (before the second is left) checks the
    // interest against them as well.
    messages_.clear();
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown);
    Retype("30840");
    for (int field = 2; field < 9; ++field) rig.script.Key(kVkDown);
    Retype("100000");
    rig.script.Key(kVkDown).Type("6").Key(FunctionKey(2)).Key(kVkEscape);
    RunInput();
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"POZOR ! Za uvedené měsíce placení úroků lze odečíst pouze 75000,-Kč"_cp});
    const std::vector<tSettlementInput> records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(static_cast<long double>(records[0].housingInterest), 75000);
    EXPECT_EQ(records[0].housingMonths, 6);
}

// A negative credit or gift is refused where it is typed, naming its box:
// the box gets back what it held and keeps the focus, and F2 stores the
// record only with what was taken, however often it is pressed.
TEST_F(Input, ANegativeAmountIsRefusedAndTheBoxKeepsItsAmount) {
    WriteFile<tSettlementInput>("mzrz2025.dta", {SettlementRecord("00003", 30840, 15204)});
    // The child benefit (the edit opens on the taxpayer credit): -1000
    // refused on leaving it, F2 stores the record.
    rig.script.Key(kVkHome).Key(kVkSpace).Key(kVkDown);
    Retype("-1000");
    rig.script.Key(kVkDown).Then([] {
        EXPECT_EQ(CutBlanks(fMzRZA24().FieldEditText(3)), "15204.00");
        EXPECT_EQ(fMzRZA24().FieldInvalidOf(3), 1);
    });
    rig.script.Key(FunctionKey(2));
    // The gifts (none, the box blank): -500 and F2 at once, refused; F2
    // again stores what the box held.
    rig.script.Key(kVkSpace);
    for (int field = 2; field < 8; ++field) rig.script.Key(kVkDown);
    Retype("-500");
    rig.script.Key(FunctionKey(2)).Then([] {
        EXPECT_EQ(CutBlanks(fMzRZA24().FieldEditText(8)), "");
        EXPECT_EQ(fMzRZA24().FieldInvalidOf(8), 1);
    });
    rig.script.Key(FunctionKey(2)).Key(kVkEscape);
    RunInput();
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Údaj Daňové zvýhodnění děti nesmí být záporný"_cp,
                                                              "Údaj Hodnota darů nesmí být záporný"_cp}));
    EXPECT_EQ(Read("data/mzrz2025.dta"), Bytes({SettlementRecord("00003", 30840, 15204)}));
}

TEST_F(Input, APersonalNumberWithItsRecordOrWithoutAnEmployeeIsRefused) {
    WriteFile<tSettlementInput>("mzrz2025.dta", {SettlementRecord("00001", 30840)});
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Key(kVkEscape);
    rig.script.Key(FunctionKey(4)).Type("00009").Key(kVkDown).Key(kVkEscape).Key(kVkEscape);
    RunInput();
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Pro toto os.číslo již údaje existují."_cp,
                                                              "Toto osobní číslo není v pracovnících."_cp}));
    EXPECT_EQ(Read("data/mzrz2025.dta"), Bytes({SettlementRecord("00001", 30840)}));
}

TEST_F(Input, AnotherStationHoldingTheFileKeepsItUnsorted) {
    WriteFile<tSettlementInput>("mzrz2025.dta", {SettlementRecord("00003", 30840), SettlementRecord("00001", 30840)});
    rig.script.Key(kVkHome).Key(FunctionKey(8)).Key('A').Then([&] { OtherStationHolds("mzrz2025.dta", 'R'); });
    rig.script.Key(kVkEscape);
    RunInput();
    std::vector<tSettlementInput> records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(SettlementDeleted(records[0]));
    EXPECT_EQ(records[0].personalNo.str(), "     ");
    EXPECT_EQ(records[1].personalNo.str(), "00001");
    OtherStationEnds();
    // The next closing after a change sorts it; a deleted record is not
    // edited.
    rig.script.Key(kVkHome).Key(kVkSpace).Key(kVkEnd).Key(kVkSpace).Key(FunctionKey(2)).Key(kVkEscape);
    RunInput();
    EXPECT_EQ(Read("data/mzrz2025.dta"), Bytes({SettlementRecord("00001", 30840)}));
}

// F9 marks every record deleted; the closing leaves an empty file.
TEST_F(Input, F9DeletesEveryRecord) {
    WriteFile<tSettlementInput>("mzrz2025.dta", {SettlementRecord("00003", 30840), SettlementRecord("00001", 30840)});
    rig.script.Key(FunctionKey(9)).Key('A').Key(kVkEscape);
    RunInput();
    EXPECT_TRUE(rig.script.Saw("Zrušit všechny záznamy?"_cp));
    EXPECT_EQ(Read("data/mzrz2025.dta"), "");
}

// A year past the table of legal values keeps its last values and says so.
TEST_F(Input, AYearPastTheLegalTableSaysSo) {
    Result<const LegalYears*> table = DeliveredLegalYears();
    ASSERT_TRUE(table);
    const int past = table.value()->LastYear() + 1;
    SetChosenYearContext(YearContextOf(past, YearFiles::Archives));
    rig.script.Key(kVkEscape);
    RunInput();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{table.value()->PastLastYearNote(past)});
    EXPECT_EQ(fMzRZA24().Law().TaxpayerYear(), 30840);
}

// A sort that cannot write its new file says so and leaves the file as it
// was, the deleted record still marked for the next closing.
TEST_F(Input, ASortThatFailsLeavesTheFileAsItWas) {
    const std::vector<tSettlementInput> before = {SettlementRecord("00003", 30840), SettlementRecord("00001", 30840)};
    WriteFile<tSettlementInput>("mzrz2025.dta", before);
    std::filesystem::create_directories(os::TempPathBeside(HostPath(DataPath("mzrz2025.dta"))) + "/x");
    rig.script.Key(kVkHome).Key(FunctionKey(8)).Key('A').Key(kVkEscape);
    RunInput();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chyba pri sortu"});
    std::vector<tSettlementInput> records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(SettlementDeleted(records[0]));
    EXPECT_EQ(Bytes({records[1]}), Bytes({before[1]}));
}

// Two stations add at once: the second waits for the lock of adding and
// then appends after what the first appended; both records are stored.
TEST_F(Input, TwoStationsAddingAtOnce) {
    ASSERT_EQ(LockDataFile(DataPath("MZROZU"), "W"), LockResult::Granted);
    const int status = AsStationTwo([] {
        const tSettlementInput r = SettlementRecord("00003", 30840);
        std::FILE* f = std::fopen(HostPath(DataPath("mzrz2025.dta")).c_str(), "ab");
        if (!f) return false;
        std::fwrite(&r, sizeof r, 1, f);
        std::fclose(f);
        return true;
    });
    ASSERT_EQ(status, 0);
    UnlockDataFile(DataPath("MZROZU"));
    rig.script.Key(FunctionKey(4)).Type("00003").Key(kVkDown).Key(kVkEscape);
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Key(FunctionKey(2)).Key(kVkEscape);
    RunInput();
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Pro toto os.číslo již údaje existují."_cp,
                                                              "POZOR ! Může se odečíst 30840 Kč"_cp}));
    std::vector<std::string> stored;
    for (const tSettlementInput& r : Records()) stored.push_back(r.personalNo.str());
    EXPECT_EQ(stored, (std::vector<std::string>{"00001", "00003"}));
}

TEST_F(Input, TheListingLineForLineAndPrinted) {
    tSettlementInput a = SettlementRecord("00002", 30840, 15204);
    a.spouseCredit = Real48(24840);
    a.gifts = Real48(3000);
    a.housingInterest = Real48(150000);
    a.pensionInsurance = Real48(12000);
    a.lifeInsurance = Real48(6000);
    a.stoppedExecution = Real48(500);
    a.otherIncome[0] = {Real48(100000), Real48(0), Real48(15000), Real48(0)};
    a.otherIncome[1] = {Real48(20000), Real48(0), Real48(3000), Real48(1200)};
    a.unpaidGross = Real48(8000);
    a.unpaidTax = Real48(1200);
    a.previousYearGross = Real48(4000);
    a.previousYearTax = Real48(600);
    tSettlementInput deleted = SettlementRecord("     ", kDeletedSettlementMark);
    WriteFile<tSettlementInput>("mzrz2025.dta", {SettlementRecord("00009", 30840), a, deleted});
    rig.script.Key(kCtrlCode + 'O').Key(kVkEscape);
    RunInput();
    std::string report = Read("MZ47.TXT");
    const std::size_t at = report.find(TodayText());
    ASSERT_NE(at, std::string::npos);
    report.replace(at, 8, "DD.MM.YY");
    EXPECT_EQ(ListingLines(Cp1250ToUtf8(report)), ListingLines(ExpectedText("MZ47.expected")));

    // Printed from the viewer (F10), the PDF holds the report's characters
    // in their order (blanks and line ends are laid out anew).
    const std::string printed = PrintedReportText(dir_, "MZ47", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZ47.TXT"))));
}

}  // namespace
}  // namespace zido::testing
