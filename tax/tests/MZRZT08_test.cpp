// The runs of the settlement before 2024 over closed years, each sheet line
// for line: 2018 (the base with the premiums, a month taxed by withholding,
// a second personal number), 2021 (rows 2 and 3 not used), 2023 (the
// student and pre-school credits); the register as from 2024 and no
// results file; an employee who owes the solidarity increase left to his
// own return; the hub opening the generation of the year.
#include "tax/MZRZT24.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/tests/delivered_law.h"
#include "services/common/text.h"
#include "tax/MZROZU.h"
#include "tax/tests/tax_fixture.h"

namespace zido::testing {
namespace {

using namespace forms;

void Months(std::vector<tCumulativeItem>& items, const std::string& pno, std::uint16_t key, long double amount,
            int from = 1, int to = 12) {
    for (int m = from; m <= to; ++m) items.push_back(CumulativeItem(pno, key, static_cast<std::uint8_t>(m), amount));
}

class OlderRun : public TaxTest {
protected:
    Result<tSettlementRunOutcome> Run(int year) {
        SetChosenYearContext(YearContextOf(year, YearFiles::Archives));
        const std::unique_ptr<SettlementGeneration> generation =
            SettlementGenerationOf(SettlementYearLawOf(DeliveredLegalTable(), year));
        tSettlementRunChoice choice;
        return RunSettlement(choice, *generation, "Dvořáková Jana"_cp);
    }
    // The report's lines with today's dates put back as placeholders.
    std::vector<std::string> ReportLinesUtf8() const {
        std::string report = Read("MZ47.TXT");
        const std::string shortDate = TodayText();
        const std::string longDate = shortDate.substr(0, 6) + "20" + shortDate.substr(6, 2);
        for (const std::string& date : {longDate, shortDate})
            for (std::size_t at = report.find(date); at != std::string::npos; at = report.find(date, at))
                report.replace(at, date.size(), date.size() == 10 ? "DD.MM.YYYY" : "DD.MM.YY");
        return ListingLines(Cp1250ToUtf8(report));
    }
};

TEST_F(OlderRun, Year2018WithThePremiumsAWithholdingMonthAndASecondPersonalNumber) {
    std::vector<tCumulativeItem> items;
    // 00001: 25 000 a month with the employer's premiums of 34 %, advances,
    // a first child; in December only a withholding tax on 2 000.
    Months(items, "00001", 315, 33500, 1, 11);
    Months(items, "00001", 316, 1200, 1, 11);
    Months(items, "00001", 311, 6250, 1, 11);
    Months(items, "00001", 314, 2250, 1, 11);
    Months(items, "00001", 334, 3000, 1, 11);
    Months(items, "00001", 336, 0, 1, 11);
    // The declaration signed all year.
    Months(items, "00001", 281, 2070);
    items.push_back(CumulativeItem("00001", 317, 12, 2000));
    items.push_back(CumulativeItem("00001", 311, 12, 500));
    items.push_back(CumulativeItem("00001", 314, 12, 180));
    // 00002: the second employment of 00001 (settled with it), its months
    // without key 195 moving its premiums.
    Months(items, "00002", 311, 1000, 1, 3);
    Months(items, "00002", 314, 360, 1, 3);
    Months(items, "00002", 195, 1, 3, 3);
    tEmployee first = SettledPerson("00001", "Malá Eva"_cp, "00100");
    first.primaryRelation = "00002";
    tEmployee second = SettledPerson("00002", "Malá Eva"_cp, "00100");
    second.taxMethod = 2;
    Archives(2018, {first, second}, items);
    tSettlementInput14 input{};
    input.personalNo = "00001";
    input.taxpayerCredit = Real48(24840);
    input.childBenefit = Real48(15204);
    input.gifts = Real48(2000);
    input.pensionInsurance = Real48(30000);
    WriteFile<tSettlementInput14>("mzrz2018.dta", {input});
    const Result<tSettlementRunOutcome> run = Run(2018);
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run.value().sheets, 1);
    EXPECT_EQ(ReportLinesUtf8(), ListingLines(ExpectedText("MZ47_2018.expected")));
    EXPECT_EQ(ReadFile<tSettlementRegisterItem>("mz47.kli").size(), 1u);
    EXPECT_FALSE(Exists("data/mzrzt2018.dta"));
}

TEST_F(OlderRun, Year2021RowsTwoAndThreeNotUsed) {
    std::vector<tCumulativeItem> items;
    Months(items, "00001", 180, 30000);
    Months(items, "00001", 311, 7500);
    Months(items, "00001", 316, 30000);
    Months(items, "00001", 281, 2320);
    Months(items, "00001", 334, 2200);
    Archives(2021, {SettledPerson("00001", "Novák Jan"_cp, "00200")}, items);
    tSettlementInput14 input{};
    input.personalNo = "00001";
    input.taxpayerCredit = Real48(27840);
    input.unionDues = Real48(3000);
    input.lifeInsurance = Real48(12000);
    WriteFile<tSettlementInput14>("mzrz2021.dta", {input});
    const Result<tSettlementRunOutcome> run = Run(2021);
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(ReportLinesUtf8(), ListingLines(ExpectedText("MZ47_2021.expected")));
}

TEST_F(OlderRun, Year2023TheStudentAndThePreschoolCredits) {
    std::vector<tCumulativeItem> items;
    Months(items, "00001", 180, 20000);
    Months(items, "00001", 316, 20000);
    Months(items, "00001", 281, 2570);
    Months(items, "00001", 334, 1000);
    Months(items, "00001", 336, 1267);
    Archives(2023, {SettledPerson("00001", "Dvořák Petr"_cp, "00100")}, items);
    tSettlementInput23 input{};
    input.personalNo = "00001";
    input.taxpayerCredit = Real48(30840);
    input.childBenefit = Real48(15204);
    input.studentCredit = Real48(4020);
    input.preschoolCredit = Real48(17300);
    input.stoppedExecution = Real48(900);
    WriteFile<tSettlementInput23>("mzrz2023.dta", {input});
    const Result<tSettlementRunOutcome> run = Run(2023);
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(ReportLinesUtf8(), ListingLines(ExpectedText("MZ47_2023.expected")));
    EXPECT_FALSE(Exists("data/mzrzt2023.dta"));
}

TEST_F(OlderRun, TheSolidarityIncreaseLeavesTheEmployeeToHisOwnReturn) {
    std::vector<tCumulativeItem> items;
    Months(items, "00001", 315, 150000);
    Months(items, "00002", 315, 20000);
    Months(items, "00002", 281, 2070);
    Months(items, "00002", 334, 3000);
    Archives(2016, {SettledPerson("00001", "Malá Eva"_cp, "00100"), SettledPerson("00002", "Novák Jan"_cp, "00100")},
             items);
    tSettlementInput14 request{};
    request.personalNo = "00002";
    request.taxpayerCredit = Real48(24840);
    WriteFile<tSettlementInput14>("mzrz2016.dta", {request});
    const Result<tSettlementRunOutcome> run = Run(2016);
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run.value().sheets, 1);
    EXPECT_EQ(run.value().ownReturn, std::vector<std::string>{"00001"});
}

// The hub opens the generation of 2008 to 2022 for 2019; the station's
// print letters come back after the report.
TEST_F(OlderRun, FromTheHub) {
    std::vector<tCumulativeItem> items;
    Months(items, "00001", 180, 30000);
    Months(items, "00001", 315, 40200);
    Months(items, "00001", 281, 2070);
    Months(items, "00001", 334, 4000);
    Archives(2019, {SettledPerson("00001", "Novák Jan"_cp, "00200")}, items);
    tSettlementInput14 request{};
    request.personalNo = "00001";
    request.taxpayerCredit = Real48(24840);
    WriteFile<tSettlementInput14>("mzrz2019.dta", {request});
    StoredYear("2019");
    ParSet("norm.fnt", "Height", "30");
    rig.script.Key(FunctionKey(2));
    rig.script.Key(kVkReturn);
    rig.script.Key(kVkReturn);
    TfMZROZU& hub = fMZROZU();
    hub.FormActivate();
    hub.Button2Click();
    EXPECT_EQ(ParGet("norm.fnt", "Height"), "30");
    EXPECT_NE(Read("MZ47.TXT").find("za zdaňovací období : 2019"_cp), std::string::npos);
}

// From the hub the employee who owes the solidarity increase is named.
TEST_F(OlderRun, FromTheHubTheOwnReturnIsTold) {
    std::vector<tCumulativeItem> items;
    Months(items, "00001", 315, 150000);
    Archives(2016, {SettledPerson("00001", "Malá Eva"_cp, "00100")}, items);
    StoredYear("2016");
    rig.script.Key(FunctionKey(2)).Key(kVkReturn).Key(kVkReturn);
    TfMZROZU& hub = fMZROZU();
    hub.FormActivate();
    hub.Button2Click();
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{
                  "Solidární zvýšení daně - roční zúčtování neprovedeno, zaměstnanec podává daňové přiznání: 00001"_cp});
}

}  // namespace
}  // namespace zido::testing
