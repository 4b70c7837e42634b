// The settlement input lists before 2024 from the hub: a new record of 2023
// prefilled with the union dues, the student and pre-school calculators;
// the union dues checked on F2 against the record's own employee also when
// another employee was prefilled before; the list of 2021 with the
// premiums hidden; the listing of 2016.
#include "tax/MzRZA14.h"

#include <gtest/gtest.h>

#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "tax/MZROZU.h"
#include "tax/MzRZA23.h"
#include "tax/tests/tax_fixture.h"

namespace zido::testing {
namespace {

using forms::FunctionKey;
using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;

class OlderInput : public TaxTest {
protected:
    void Year(int year) {
        // 00001 earned 10 000 a month and paid union dues; 00002 earned
        // 100 000 a month.
        std::vector<tCumulativeItem> items;
        for (std::uint8_t m = 1; m <= 12; ++m) {
            items.push_back(CumulativeItem("00001", 180, m, 10000));
            items.push_back(CumulativeItem("00001", 281, m, 2570));
            items.push_back(CumulativeItem("00001", 371, m, 200));
        }
        for (std::uint8_t m = 1; m <= 12; ++m) items.push_back(CumulativeItem("00002", 180, m, 100000));
        Archives(year, {EmployeeRecord("00001", "Malá Eva"_cp), EmployeeRecord("00002", "Novák Jan"_cp)}, items);
        SetChosenYearContext(YearContextOf(year, YearFiles::Archives));
    }
    void RunInput() {
        fMZROZU().Button1Click();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
    void Down(int times) {
        for (int i = 0; i < times; ++i) rig.script.Key(kVkDown);
    }
};

TEST_F(OlderInput, ANewRecordOf2023WithItsCalculatorsAndTheUnionDues) {
    Year(2023);
    // 00001 added: field 14 takes the year's union dues (2 400, above 1.5 %
    // of 120 000); the student's calculator for 15 months, the pre-school
    // one for 20 000 and 5 000; F2 offers 1 800 instead of the dues.
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown);
    rig.script.Then([] { EXPECT_EQ(CutBlanks(fMzRZA23().FieldEditText(14)), "2400.00"); });
    Down(6);
    rig.script.Key(kVkReturn).Type("15").Key(FunctionKey(2));
    rig.script.Key(kVkReturn).Type("20000").Key(kVkDown).Type("5000").Key(FunctionKey(2)).Key('A');
    rig.script.Key(FunctionKey(2)).Key('A').Key(kVkEscape);
    RunInput();
    EXPECT_TRUE(rig.script.Saw("Sleva na studenta 2023 (335,-Kč/měsíc)"_cp));
    EXPECT_TRUE(rig.script.Saw("Školkovné na děti 2023 (max.17300,-/dítě)"_cp));
    EXPECT_TRUE(rig.script.Saw("Zapsat celkové školkovné 22300.00Kč"_cp));
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{
                  "POZOR ! Uvedli jste u položky \"Odbory\" částku větší než 1.5% daňového základu.                          Odpovídající částka =1800"_cp});
    const std::vector<tSettlementInput23> records = ReadFile<tSettlementInput23>("mzrz2023.dta");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(static_cast<long double>(records[0].taxpayerCredit), 30840);
    EXPECT_EQ(static_cast<long double>(records[0].studentCredit), 4020);
    EXPECT_EQ(static_cast<long double>(records[0].preschoolCredit), 22300);
    EXPECT_EQ(static_cast<long double>(records[0].unionDues), 1800);
    EXPECT_EQ(fMzRZA23().Caption(), "Doplnění údajů pro roční vyúčtování daní a daň.bonusů za rok 2023- rok : 2023"_cp);
}

// The union dues of a record edited after another employee was prefilled:
// checked against its own employee's income (the other's 1.2 million would
// let them pass).
TEST_F(OlderInput, TheUnionDuesOfAnEditedRecordAgainstItsOwnEmployee) {
    Year(2019);
    tSettlementInput14 kept{};
    kept.personalNo = "00001";
    kept.taxpayerCredit = Real48(24840);
    kept.unionDues = Real48(3000);
    WriteFile<tSettlementInput14>("mzrz2019.dta", {kept});
    rig.script.Key(FunctionKey(4)).Type("00002").Key(kVkDown).Key(kVkEscape).Key('A');
    rig.script.Key(forms::kVkHome).Key(forms::kVkSpace).Key(FunctionKey(2)).Key('N').Key(kVkEscape);
    RunInput();
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{
                  "POZOR ! Uvedli jste u položky \"Odbory\" částku větší než 1.5% daňového základu.                          Odpovídající částka =1800"_cp});
}

// 2021: the other payers' premiums are hidden, their tax and bonus stand in
// columns 28 and 52; up to 2020 in 48 and 72.
TEST_F(OlderInput, ThePlacesOfTheOtherPayersByYear) {
    for (int year : {2020, 2021}) {
        SCOPED_TRACE(year);
        Year(year);
        rig.script.Key(kVkEscape);
        RunInput();
        TfMzRZA14& list = fMzRZA14();
        EXPECT_EQ(list.FieldColumn(18), year == 2021 ? 28 : 48);
        EXPECT_EQ(list.FieldColumn(19), year == 2021 ? 52 : 72);
        EXPECT_EQ(list.FieldHidden(17), year == 2021);
        EXPECT_EQ(list.FieldHidden(37), year == 2021);
        EXPECT_EQ(list.Law().minimumWage, year == 2021 ? 15200 : 14600);
    }
}

// The listing of 2016: a record with the other payers' incomes and wages
// paid late has its further lines, one without them a single line; a
// deleted record is left out.
TEST_F(OlderInput, TheListingOf2016) {
    Year(2016);
    tSettlementInput14 a{};
    a.personalNo = "00001";
    a.taxpayerCredit = Real48(24840);
    a.childBenefit = Real48(13404);
    a.studentCredit = Real48(4020);
    a.preschoolCredit = Real48(9900);
    a.gifts = Real48(2000);
    a.housingInterest = Real48(45000);
    a.pensionInsurance = Real48(12000);
    a.lifeInsurance = Real48(6000);
    a.unionDues = Real48(1500);
    a.examinationFees = Real48(3000);
    a.otherIncome[0] = {Real48(50000), Real48(17000), Real48(7500), Real48(0)};
    a.unpaidGross = Real48(8000);
    a.unpaidTax = Real48(1200);
    tSettlementInput14 b{};
    b.personalNo = "00002";
    b.taxpayerCredit = Real48(24840);
    tSettlementInput14 deleted{};
    deleted.personalNo = "     ";
    deleted.taxpayerCredit = Real48(kDeletedSettlementMark);
    WriteFile<tSettlementInput14>("mzrz2016.dta", {a, b, deleted});
    rig.script.Key(forms::kCtrlCode + 'O').Key(kVkEscape);
    RunInput();
    std::string report = Read("MZ47.TXT");
    const std::size_t at = report.find(TodayText());
    ASSERT_NE(at, std::string::npos);
    report.replace(at, 8, "DD.MM.YY");
    EXPECT_EQ(ListingLines(Cp1250ToUtf8(report)), ListingLines(ExpectedText("MZ47_input2016.expected")));
}

}  // namespace
}  // namespace zido::testing
