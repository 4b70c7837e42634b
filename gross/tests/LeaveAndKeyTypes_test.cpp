// The wage types of leave, compensations, free keys, averages, agreements,
// severance and the minimum-wage top-up: their worked results in the line's
// fields (with the choice lists answered through the script front end), the
// prefill of new and corrected lines, and the move of a keyed value.
#include <gtest/gtest.h>

#include <functional>
#include <array>
#include <cstring>
#include <map>

#include "employees/tests/employee_fixture.h"
#include "gross/ProvisionalPayslip.h"
#include "gross/SickSlipCorrection.h"
#include "gross/WageLineEntry.h"
#include "gross/WageTypes.h"
#include "gross/tests/line_texts_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/numbers.h"

namespace zido::testing {
namespace {

namespace lf = line_field;

constexpr int P1 = lf::PairAmount(1), P4 = lf::PairAmount(4), P5 = lf::PairAmount(5), P7 = lf::PairAmount(7),
              P8 = lf::PairAmount(8), K1 = lf::PairKey(1), K4 = lf::PairKey(4), K5 = lf::PairKey(5),
              K7 = lf::PairKey(7), K8 = lf::PairKey(8);

using tGiven = std::function<void(tGrossMonthValues&, tEmployee&)>;

// What the provisional payslip leaves for the top-up: the health base and
// the days the minimum base takes out.
long double previewBase = 15000, previewDaysOut = 0;

// A month of 2026 with 20 working days, MZPRD "N", an employee of 8 hours a
// day; `given` changes what an example needs.
void TakeMonth(const tGiven& given) {
    tGrossMonthValues& m = GrossMonth();
    m.month = "03";
    m.year = "2026";
    m.periodWorkingDays = 20;
    m.periodHolidays = 0;
    m.periodWorkAndRestDays = 31;
    m.monthDayFund = 20;
    m.holidayPerHourSwitch = 'N';
    m.holidayAveragePerDay = 0;
    m.employeeMinimumWage = 22400;
    m.leaveChoice = 0;
    m.constants = {};
    m.constants.periodMinimumWage = 22400;
    previewBase = 15000;
    previewDaysOut = 0;
    m.constants.agreementHourLimit = 300;
    m.constants.healthInsuranceRate = 0.135;
    m.currentEmployee = EmployeeRecord("00001", "Adamová Jana"_cp);
    m.currentEmployee.dailyHours = 8;
    if (given) given(m, m.currentEmployee);
}

class LeaveAndKeyTypes : public EmployeeTest, protected StubTypeDialogs {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallStub();
        Modules().Register(handover::kProvisionalPayslip, [] {
            GrossMonth().previewHealthBase = previewBase;
            GrossMonth().previewDaysOut = previewDaysOut;
        });
    }
    // Item n of the next choice list.
    void Choose(int n) {
        if (n > 0) rig.script.Wait(20).Click("rbVyber" + std::to_string(n)).Key(forms::kVkReturn);
    }
    void Compute(int type, std::map<int, long double> values = {}, int choice = 0) {
        line.texts[lf::kWageType] = FormatNumZero("@@", type);
        typed = std::move(values);
        Choose(choice);
        ComputeWageLine(line);
    }

    FakeLine line;
    ScopedModules modules_;
};

// One worked example: the month and employee, the item chosen in the list
// the type asks (0: none), what is typed into the dialog and the line fields
// that result (a number, 0 for an empty field, or an exact text).
struct Example {
    const char* name;
    int type;
    tGiven given;
    int choice;
    std::map<int, long double> typed;
    std::map<int, long double> expected;
    std::map<int, std::string> texts = {};
};

const Example kExamples[] = {
    // Compensations, training, public holidays, unpaid leave.
    {"BusinessTripHoursAtRate", 14, {}, 0, {{1, 0}, {2, 10}, {3, 200}, {4, 100}}, {{P7, 2000}, {lf::kDays, 0}}},
    {"BusinessTripADay", 14, {}, 0, {{1, 1}, {2, 0}, {3, 200}, {4, 100}}, {{P7, 1600}, {lf::kPercent, 100}}},
    {"TrainingDaysAndHours", 24, {}, 0, {{1, 2}, {2, 150}, {3, 16}},
     {{lf::kDays, 2}, {lf::kHoursKey, 21}, {lf::kHours, 16}, {K7, 104}, {P7, 2400}}},
    {"PublicHolidays", 29, {}, 0, {{1, 1}, {2, 180}, {3, 8}}, {{K7, 154}, {P7, 1440}}},
    {"CompensationAtHolidayAverage", 27, {}, 0, {{1, 1}, {2, 200}, {3, 8}}, {{K7, 105}, {P7, 1600}}},
    {"UnpaidLeaveBefore2015CarriesTheHealthBase", 15,
     [](tGrossMonthValues& m, tEmployee&) {
         m.year = "2014";
         m.periodWorkAndRestDays = 30;
     },
     2, {{1, 10}, {2, 8000}}, {{lf::kDays, 10}, {lf::kRate, 8000}, {K8, 304}, {P8, 2667}}},
    {"UnpaidLeaveFrom2015OnlyDays", 15, {}, 0, {{1, 10}, {2, 22400}},
     {{lf::kDays, 10}, {lf::kRate, 22400}, {K8, 0}, {P8, 0}, {lf::kHours, 0}}},
    // Holiday against the leave balances.
    {"OldLeaveHoliday", 13, {}, 0, {{1, 2}, {2, 16}, {3, 150.25}},
     {{lf::kDays, 2}, {lf::kRate, 150.25}, {K5, 118}, {P5, 2404}}, {{lf::kHours, "  16.0"}}},
    {"HolidayInWholeCrowns", 13, {}, 0, {{1, 1}, {2, 7.5}, {3, 150.30}}, {{P5, 1127}}, {{lf::kHours, "   7.5"}}},
    {"NewLeaveHoliday", 23, {}, 0, {{1, 1}, {2, 8}, {3, 200}}, {{K5, 103}, {P5, 1600}}},
    {"PaidUntakenHoliday", 21, {}, 1, {{1, 1}, {2, 8}, {3, 1200}}, {{K5, 173}, {P5, 9600}}},
    {"AbsenceShorteningLeaveHasNoAmount", 22, {}, 2, {{1, 1}, {2, 8}},
     {{lf::kDays, 1}, {lf::kHours, 8}, {lf::kRate, 0}, {K5, 0}, {P5, 0}}},
    // Free keys.
    {"WorkedWithChosenSupplementKey", 17, {}, 0, {{1, 10}, {2, 80}, {3, 12500}, {4, 1000}, {5, 0}, {6, 99.5}, {7, 151}},
     {{lf::kHours, 80}, {P1, 12500}, {lf::PairAmount(3), 1000}, {K4, 151}, {P4, 100}}},
    {"MonthlyValueDaysCappedToTheMonth", 18, [](tGrossMonthValues& m, tEmployee&) { m.periodWorkingDays = 21; }, 0,
     {{1, 25}, {2, 160}, {3, 21000}}, {{lf::kDays, 25}, {K8, 160}, {P8, 21000}}},
    {"MonthlyValueNegativeDays", 18, [](tGrossMonthValues& m, tEmployee&) { m.periodWorkingDays = 21; }, 0,
     {{1, -25}, {2, 160}, {3, 21000}}, {{P8, -21000}}},
    {"MonthlyValueToTheBasicWage", 18, {}, 0, {{1, 10}, {2, 101}, {3, 30000}},
     {{K1, 101}, {P1, 15000}, {P8, 0}}, {{K8, "000"}}},
    {"MonthlyValueOnADaysKey", 18, {}, 0, {{1, 5}, {2, 10}, {3, 2000}}, {{lf::kDaysKey, 10}, {lf::kDays, 500}}},
    {"ValueOnTheHoursKey", 19, {}, 0, {{1, 2}, {2, 7.5}}, {{lf::kHoursKey, 2}, {lf::kHours, 7.5}, {P8, 0}}},
    {"ValueOnADaysKey", 19, {}, 0, {{1, 3}, {2, 2}}, {{lf::kDaysKey, 3}, {lf::kDays, 2}, {P8, 0}}, {{K8, "000"}}},
    {"ValueOnAKeyOfNoField", 19, {}, 0, {{1, 160}, {2, 250}}, {{K8, 160}, {P8, 250}}},
    {"ACountIsTakenAsTyped", 19, {}, 0, {{1, 50}, {2, 1.5}}, {{K8, 50}}, {{P8, "      1.50"}}},
    {"AnAmountInWholeCrowns", 19, {}, 0, {{1, 120}, {2, 1.5}}, {{K4, 120}, {P4, 2}, {P8, 0}}},
    // Averages.
    {"StandByFromTheHolidayAverage", 20, {}, 0, {{1, 10}, {2, 25}, {3, 2}, {4, 200}},
     {{lf::kHoursKey, 23}, {lf::kHours, 10}, {lf::kRate, 200}, {K4, 150}, {P4, 500}}},
    {"StandByBudgetOrganisation", 20,
     [](tGrossMonthValues&, tEmployee& e) {
         e.basePay = 24000;
         e.personalBonus = 4000;
         e.overtimeAverage = 200;
     },
     0, {{1, 10}, {2, 150}, {3, 5}}, {{P4, 2750}}},
    {"StandByUnknownMethodPaysNothing", 20, {}, 0, {{1, 10}, {2, 25}, {3, 7}, {4, 200}}, {{K4, 150}, {P4, 0}}},
    {"CompensationFromBasePay", 25, [](tGrossMonthValues&, tEmployee& e) { e.basePay = 32000; }, 0,
     {{1, 2}, {2, 16}}, {{lf::kHours, 16}, {P7, 3200}}},
    {"BasicMilitaryService", 26, [](tGrossMonthValues& m, tEmployee&) { m.holidayAveragePerDay = 1500; }, 1,
     {{1, 3}}, {{P7, 4500}, {lf::kQuantity, 0}, {lf::kPercent, 0}}},
    {"WholeDaysAndExtraHours", 28, {}, 0, {{1, 2}, {2, 2}, {3, 150}, {4, 80}}, {{lf::kHours, 18}, {P7, 2160}}},
    // Severance, parental leave, the top-up.
    {"Severance", 37, {}, 0, {{1, 2}, {2, 1500}}, {{lf::kQuantity, 43.48}, {K8, 170}, {P8, 65220}, {lf::kDays, 0}}},
    {"VoluntarySeverance", 38, {}, 0, {{1, 2}, {2, 1500}}, {{K8, 171}, {P8, 65220}}},
    {"ParentalLeave", 34, {}, 0, {{1, 20}}, {{lf::kDaysKey, 20}, {lf::kDays, 20}, {P8, 0}}},
    {"TopUpPaidByTheEmployee", 16, {}, 0, {{1, 5800}, {2, 783}, {3, ' '}}, {{K8, 305}, {P8, 5800}},
     {{lf::kReserve, "339:  783          "}}},
    {"TopUpPaidByTheFirm", 16, {}, 0, {{1, 5800}, {2, 783}, {3, '1'}}, {}, {{lf::kReserve, "339:  783 239:  783"}}},
    // Agreements.
    {"JobAgreementByRateWithheld", 40, [](tGrossMonthValues& m, tEmployee& e) {
         e.taxMethod = 1;
         m.constants.periodAgreementLimit = 10000;
     },
     0, {{1, 0}, {2, 40}, {3, 2}, {4, 150}}, {{lf::kRate, 150}, {P8, 6000}, {K8, 187}}},
    {"JobAgreementNotWithheld", 40, [](tGrossMonthValues& m, tEmployee&) { m.constants.periodAgreementLimit = 10000; },
     0, {{1, 0}, {2, 40}, {3, 2}, {4, 150}}, {{K8, 107}}},
    {"JobAgreementRateInWholeCrowns", 40, {}, 0, {{2, 3}, {3, 2}, {4, 150.5}}, {{lf::kRate, 151}, {P8, 452}}},
    {"JobAgreementAtItsLimit", 40, [](tGrossMonthValues& m, tEmployee& e) {
         e.taxMethod = 1;
         m.constants.periodAgreementLimit = 10000;
     },
     0, {{2, 10}, {3, 1}, {4, 10000}}, {{K8, 187}}},
    {"WorkAgreementAtTheSmallScaleLimit", 39, [](tGrossMonthValues& m, tEmployee& e) {
         e.taxMethod = 1;
         m.constants.periodSmallScaleLimit = 4500;
     },
     0, {{2, 10}, {3, 1}, {4, 4500}}, {{K8, 108}}},
    {"WorkAgreementBelowTheSmallScaleLimit", 39, [](tGrossMonthValues& m, tEmployee& e) {
         e.taxMethod = 1;
         m.constants.periodSmallScaleLimit = 4500;
     },
     0, {{2, 10}, {3, 1}, {4, 4499}}, {{K8, 188}}},
};

class WorkedExamples : public LeaveAndKeyTypes, public ::testing::WithParamInterface<Example> {};

TEST_P(WorkedExamples, StoreTheirResults) {
    const Example& e = GetParam();
    TakeMonth(e.given);
    line.texts[lf::kSickSlip] = "123";
    line.texts[lf::kJobOrder] = "ZAK-7";
    Compute(e.type, e.typed, e.choice);
    EXPECT_EQ(shown, e.type);
    for (const auto& [field, value] : e.expected) {
        if (value == 0) {
            EXPECT_EQ(line.Text(field).find_first_not_of(' '), std::string::npos) << "field " << field << ": " << line.Text(field);
        } else {
            EXPECT_NEAR(static_cast<double>(line.Number(field)), static_cast<double>(value), 1e-9)
                << "field " << field << ": " << line.Text(field);
        }
    }
    for (const auto& [field, text] : e.texts) EXPECT_EQ(line.Text(field), text) << "field " << field;
    EXPECT_EQ(line.Text(lf::kSickSlip), "");
    EXPECT_EQ(line.Text(lf::kJobOrder), "ZAK-7");
    EXPECT_TRUE(rig.script.Finished());
}

INSTANTIATE_TEST_SUITE_P(All, WorkedExamples, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// What a dialog opens with: the month and employee, the line's texts of a
// correction (none: a new line), the chosen list item, the values expected.
struct Prefill {
    const char* name;
    int type;
    tGiven given;
    std::map<int, std::string> lineTexts;
    int choice;
    std::map<int, long double> opened;
};

const Prefill kPrefills[] = {
    // The old leave is paid at the current average, not at the old leave's
    // own: Labour Code § 222 (1) with § 351 pays any leave at the average of
    // the quarter it is taken in.
    {"OldLeaveAtTheCurrentAverageOverDailyHours", 13,
     [](tGrossMonthValues&, tEmployee& e) {
         e.oldLeaveAverage = "1200";
         e.leaveAverage = 1600;
     },
     {}, 0, {{1, 0}, {2, 0}, {3, 200}}},
    {"OldLeaveAtTheCurrentAveragePerHour", 13,
     [](tGrossMonthValues& m, tEmployee& e) {
         m.holidayPerHourSwitch = 'A';
         e.oldLeaveAverage = "1200";
         e.leaveAverage = 1600;
     },
     {}, 0, {{3, 1600}}},
    {"OldLeaveAverageTakenFromTheCurrentOne", 13, [](tGrossMonthValues&, tEmployee& e) { e.leaveAverage = 1600; }, {},
     0, {{3, 200}}},
    {"NewLeaveRate", 23, [](tGrossMonthValues&, tEmployee& e) { e.leaveAverage = 1600; }, {}, 0, {{3, 200}}},
    {"PaidHolidayRateNeverDivided", 21, [](tGrossMonthValues&, tEmployee& e) { e.leaveAverage = 1200; }, {}, 2,
     {{3, 1200}}},
    {"HolidayCorrectionFromTheLine", 13, {}, {{lf::kDays, "  3.0"}, {lf::kHours, " 24.00"}, {lf::kRate, "150.00"}}, 0,
     {{1, 3}, {2, 24}, {3, 150}}},
    {"PublicHolidaysOfTheMonth", 29,
     [](tGrossMonthValues& m, tEmployee& e) {
         m.periodHolidays = 1;
         e.leaveAverage = 180;
     },
     {}, 0, {{1, 1}, {2, 180}, {3, 8}}},
    {"TrainingAtTheHourlyAverage", 24, [](tGrossMonthValues&, tEmployee& e) { e.leaveAverage = 150; }, {}, 0,
     {{1, 0}, {2, 150}, {3, 8}}},
    {"TrainingBefore2021FromTheDailyAverage", 24,
     [](tGrossMonthValues& m, tEmployee& e) {
         m.year = "2020";
         e.leaveAverage = 1600;
     },
     {}, 0, {{2, 200}}},
    {"UnpaidLeaveAtTheMinimumWage", 15, [](tGrossMonthValues& m, tEmployee&) { m.employeeMinimumWage = 20800; }, {},
     0, {{1, 0}, {2, 20800}}},
    {"BusinessTripAtTheHourlyAverage", 14, [](tGrossMonthValues&, tEmployee& e) { e.leaveAverage = 1600; }, {}, 0,
     {{3, 200}, {4, 100}}},
    {"BusinessTripCorrectionPartOfTheRate", 14, {}, {{lf::kHours, "10.00"}, {lf::kRate, "200.00"}, {P7, "1600.00"}},
     0, {{4, 80}}},
    {"BusinessTripCorrectionWithoutRate", 14, {}, {{lf::kHours, "10.00"}, {P7, "1600.00"}}, 0, {{4, 0}}},
    {"WorkedWithKeysFromTheEmployee", 17,
     [](tGrossMonthValues&, tEmployee& e) {
         e.basePay = 25000;
         e.personalBonus = 2000;
         e.supplement1Key = 220;
         e.supplement1 = 100;
         e.supplement2Key = 151;
         e.supplement2 = 500;
         e.supplement2Affects = 2;
     },
     {}, 0, {{1, 20}, {2, 160}, {3, 25000}, {4, 2000}, {5, 0}, {6, 80000}, {7, 151}}},
    {"MonthlyValueCorrection", 18, {}, {{lf::kDays, "10.0"}, {K1, "101"}, {P1, "15000.00"}}, 0,
     {{1, 10}, {2, 101}, {3, 30000}}},
    {"MonthlyValueCorrectionWithoutDays", 18, {}, {{K1, "101"}, {P1, "15000.00"}}, 0, {{2, 101}, {3, 0}}},
    {"ValueCorrectionTakesTheLastValue", 19, {},
     {{lf::kDaysKey, "001"}, {lf::kDays, "5.0"}, {K4, "150"}, {P4, "300.00"}}, 0, {{1, 150}, {2, 300}}},
    {"StandByWithoutDailyHours", 20,
     [](tGrossMonthValues&, tEmployee& e) {
         e.dailyHours = 0;
         e.leaveAverage = 1700;
     },
     {}, 0, {{1, 0}, {2, 25}, {3, 2}, {4, 200}}},
    {"StandByCorrection", 20, {}, {{lf::kHours, "10.00"}, {lf::kPercent, "25.00"}, {lf::kRate, "180.00"}}, 0,
     {{3, 4}, {4, 180}}},
    {"WholeDaysAndExtraHoursCorrection", 28, {}, {{lf::kDays, "2.0"}, {lf::kHours, "18.00"}}, 0, {{1, 2}, {2, 2}}},
    {"SeveranceOneMonthInTheFirstYear", 37,
     [](tGrossMonthValues& m, tEmployee& e) {
         e.hireDate = "15032023";
         m.year = "2024";
         e.leaveAverage = 1500;
     },
     {}, 0, {{1, 1}, {2, 1500}}},
    {"SeveranceTwoMonthsAfterAYear", 37,
     [](tGrossMonthValues& m, tEmployee& e) {
         e.hireDate = "15032023";
         m.year = "2024";
         m.month = "04";
     },
     {}, 0, {{1, 2}}},
    {"SeveranceThreeMonthsAfterTwoYears", 38,
     [](tGrossMonthValues& m, tEmployee& e) {
         e.hireDate = "15032023";
         m.year = "2025";
         m.month = "04";
     },
     {}, 0, {{1, 3}}},
    {"SeveranceAverageKeptPerHour", 37,
     [](tGrossMonthValues& m, tEmployee& e) {
         m.holidayPerHourSwitch = 'A';
         e.leaveAverage = 200;
     },
     {}, 0, {{2, 1600}}},
    {"SeveranceCorrectionFromTheQuantity", 37, {}, {{lf::kQuantity, "43.48"}, {lf::kRate, "1500.00"}}, 0,
     {{1, 2}, {2, 1500}}},
    {"AgreementOfAnHourlyEmployee", 39, [](tGrossMonthValues&, tEmployee& e) { e.basePay = 180; }, {}, 0,
     {{3, 2}, {4, 180}}},
    {"AgreementCorrectionByRate", 40, {}, {{lf::kRate, "150.00"}, {P8, "6000.00"}}, 0, {{3, 2}, {4, 150}}},
    {"AgreementCorrectionByAmount", 40, {}, {{lf::kRate, "6000.00"}, {P8, "6000.00"}}, 0, {{3, 1}}},
    {"TopUpFromTheProvisionalPayslip", 16,
     [](tGrossMonthValues& m, tEmployee&) {
         m.year = "2025";
         m.constants.periodMinimumWage = 20800;
     },
     {}, 0, {{1, 5800}, {2, 783}}},
    // 163 x 13.5 % is 22.005: a crown more, not cut off.
    {"TopUpInsuranceUpToTheNextCrown", 16, [](tGrossMonthValues& m, tEmployee&) { m.constants.periodMinimumWage = 15163; },
     {}, 0, {{1, 163}, {2, 23}}},
    // The minimum base of the month (592/1992 Sb. § 3(9)): hired on 15
    // September, 22 400 x 16 / 30 = 11 946.67 over a base of 11 524 is a
    // top-up of 422.67, offered up to the whole crown; insurance 57.105 up.
    {"TopUpForTheDaysOfAStartInTheMonth", 16,
     [](tGrossMonthValues& m, tEmployee& e) {
         m.month = "09";
         e.hireDate = "15092026";
         previewBase = 11524;
     },
     {}, 0, {{1, 423}, {2, 58}}},
    // Ten days of sickness in March: 22 400 x 21 / 31 = 15 174.19.
    {"TopUpWithoutTheDaysOfSickness", 16, [](tGrossMonthValues&, tEmployee&) { previewDaysOut = 10; }, {}, 0,
     {{1, 175}, {2, 24}}},
    // A holder of a ZTP card has no minimum base (592/1992 Sb. § 3(8)).
    {"NoTopUpForAHolderOfAZtpCard", 16, [](tGrossMonthValues&, tEmployee& e) { e.reducedCapacity = "ZTP "; }, {}, 0,
     {{1, 0}, {2, 0}}},
    // A base above the minimum is not lowered by a negative top-up.
    {"NoTopUpAboveTheMinimum", 16, [](tGrossMonthValues&, tEmployee&) { previewBase = 30000; }, {}, 0,
     {{1, 0}, {2, 0}}},
    {"TopUpCorrectionWithoutInsuranceReadsAsTheEmployees", 16, {},
     {{P8, "100.00"}, {lf::kReserve, "339:    0 239:     "}}, 0, {{1, 100}, {2, 0}, {3, '0'}}},
    {"TopUpCorrectionPaidByTheFirm", 16, {}, {{P8, "5800.00"}, {lf::kReserve, "339:  783 239:  783"}}, 0,
     {{2, 783}, {3, '1'}}},
};

class Prefills : public LeaveAndKeyTypes, public ::testing::WithParamInterface<Prefill> {};

TEST_P(Prefills, OpenTheDialog) {
    const Prefill& p = GetParam();
    TakeMonth(p.given);
    line.existing = !p.lineTexts.empty();
    for (const auto& [field, text] : p.lineTexts) line.texts[static_cast<std::size_t>(field)] = text;
    Compute(p.type, {}, p.choice);
    for (const auto& [field, value] : p.opened)
        EXPECT_NEAR(static_cast<double>(opened[static_cast<std::size_t>(field)]), static_cast<double>(value), 1e-9)
            << "field " << field;
}

INSTANTIATE_TEST_SUITE_P(All, Prefills, ::testing::ValuesIn(kPrefills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaveAndKeyTypes, NewLeaveLinesKeepTheirDefaultsInMemory) {
    TakeMonth([](tGrossMonthValues& m, tEmployee& e) {
        e.dailyHours = 0;
        e.leaveAverage = 1600;
        m.daysBeforeEdit = 3;
    });
    Compute(13);
    const tGrossMonthValues& m = GrossMonth();
    EXPECT_EQ(m.currentEmployee.dailyHours, 8);
    EXPECT_EQ(m.currentEmployee.oldLeaveAverage.str(), "  1600");
    EXPECT_EQ(m.daysBeforeEdit, 0);
    // Stand-by counts a missing working day as 8.5 hours.
    TakeMonth([](tGrossMonthValues&, tEmployee& e) { e.dailyHours = 0; });
    Compute(20);
    EXPECT_EQ(GrossMonth().currentEmployee.dailyHours, 8.5);
}

TEST_F(LeaveAndKeyTypes, TheLeaveChoiceDecidesAndLeavingTheListIsEsc) {
    TakeMonth({});
    line.texts[lf::PairAmount(5)] = "  12345.00";
    Compute(22, {{1, 1}}, 2);
    EXPECT_EQ(GrossMonth().leaveChoice, 2);
    // Esc in the list: no dialog and the line as it was.
    shown = 0;
    line.texts[lf::kDays] = "  4.0";
    rig.script.Wait(20).Key(forms::kVkEscape);
    Compute(21, {{1, 1}, {2, 8}, {3, 100}});
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(line.Text(lf::kDays), "  4.0");
    EXPECT_TRUE(rig.script.Finished());
}

TEST_F(LeaveAndKeyTypes, TheTopUpWithoutAProvisionalPayslipOffersNothing) {
    Modules().Remove(handover::kProvisionalPayslip.name);
    TakeMonth({});
    Compute(16);
    EXPECT_EQ(opened[1], 0);
    ASSERT_EQ(messages_.messages().size(), 1u);
}

TEST_F(LeaveAndKeyTypes, SeveranceIsNotedInTheEmployeesRecord) {
    WriteEmployees({EmployeeRecord("00001", "Adamová Jana"_cp)});
    TakeMonth({});
    line.texts[lf::kPersonalNo] = "00001";
    line.texts[lf::kWageType] = "37";
    typed = {{1, 2}, {2, 1500}};
    LeaveWageTypeField(line, -1, false);
    const std::string note = Employees()[0].freeField.str();
    EXPECT_EQ(note.substr(0, 3), " 2 ") << note;
    EXPECT_NE(note.find("65220"), std::string::npos) << note;
    // Voluntary severance is not noted.
    line.texts[lf::kWageType] = "38";
    WriteEmployees({EmployeeRecord("00001", "Adamová Jana"_cp)});
    LeaveWageTypeField(line, -1, false);
    EXPECT_EQ(Employees()[0].freeField.str().find_first_not_of(' '), std::string::npos);
}

// ---- the sick-leave slips of a free-key correction ----

using tSlip2009 = std::array<char, kSlip2009Size>;

tSlip2009 Slip(const std::string& number, const std::string& personalNo) {
    tSlip2009 slip{};
    PStr<7> no;
    no = number;
    std::memcpy(&slip[0], &no, sizeof no);
    PStr<5> pn;
    pn = personalNo;
    std::memcpy(&slip[8], &pn, sizeof pn);
    const Real48 five(5);
    for (int at : {118, 124, 157, 205, 211, 217}) std::memcpy(&slip[static_cast<std::size_t>(at)], &five, sizeof five);
    return slip;
}
template <std::size_t N>
std::string SlipText(const tSlip2009& slip, int at) {
    PStr<N> s;
    std::memcpy(&s, &slip[static_cast<std::size_t>(at)], sizeof s);
    return s.str();
}
long double SlipNumber(const tSlip2009& slip, int at) {
    Real48 r;
    std::memcpy(&r, &slip[static_cast<std::size_t>(at)], sizeof r);
    return r;
}

class SlipCorrections : public LeaveAndKeyTypes {
protected:
    void SetUp() override {
        LeaveAndKeyTypes::SetUp();
        TakeMonth([](tGrossMonthValues& m, tEmployee& e) {
            m.year = "2024";
            e.sex = 1;
            e.birthDate = "07031985";
            e.birthNoSuffix = "1234";
            e.costCentre = "00200";
        });
        WriteFile<tSlip2009>("mznl2009.dta", {Slip("0000003", "00001"), Slip("0000007", "00002")});
        line.texts[lf::kPersonalNo] = "00001";
    }
    void TearDown() override {
        DropPreparedSlip();
        LeaveAndKeyTypes::TearDown();
    }
    std::vector<tSlip2009> Slips() const { return ReadFile<tSlip2009>("mznl2009.dta"); }
};

TEST_F(SlipCorrections, ANewLinePreparesACorrectionSlip) {
    Compute(19, {{1, 240}, {2, 512.30}});
    EXPECT_EQ(line.Number(lf::kSickSlip), 8);
    EXPECT_EQ(Slips().size(), 2u);  // nothing written before the line is stored
    ASSERT_TRUE(WritePreparedSlip());
    const std::vector<tSlip2009> slips = Slips();
    ASSERT_EQ(slips.size(), 3u);
    const tSlip2009& s = slips[2];
    EXPECT_EQ(SlipText<7>(s, 0), "0000008");
    EXPECT_EQ(SlipText<5>(s, 8), "00001");
    EXPECT_EQ(SlipText<11>(s, 14), "855307/1234");
    EXPECT_EQ(SlipText<30>(s, 26).substr(0, 12), "Adamová Jana"_cp);
    EXPECT_EQ(SlipText<5>(s, 76), "OPRAV");
    EXPECT_EQ(SlipText<5>(s, 82), "00200");
    EXPECT_EQ(SlipText<6>(s, 223), "032024");
    EXPECT_NEAR(static_cast<double>(SlipNumber(s, 205)), 512.30, 1e-9);
    EXPECT_EQ(SlipText<50>(s, 290), "HM-opr.kl.ML:240 hodnota:    512.00");
    EXPECT_FALSE(WritePreparedSlip());  // written once
}

TEST_F(SlipCorrections, ACorrectionCarriesOnlyItsValue) {
    // Key 17 counts calendar days on a new slip and working days on a found one.
    for (const auto& [key, field] : std::vector<std::pair<int, int>>{{7, 118}, {17, 124}, {30, 157}, {140, 211}}) {
        line.existing = true;
        line.texts[lf::kSickSlip] = "     3";
        Compute(19, {{1, static_cast<long double>(key)}, {2, 2}});
        ASSERT_TRUE(WritePreparedSlip()) << key;
        const std::vector<tSlip2009> slips = Slips();
        ASSERT_EQ(slips.size(), 2u) << key;
        for (int at : {118, 124, 157, 205, 211, 217})
            EXPECT_EQ(SlipNumber(slips[0], at), at == field ? 2 : 0) << key << " at " << at;
        EXPECT_EQ(SlipText<50>(slips[0], 290).substr(0, 16), "HM-opr.kl.ML:" + FormatNumZero("@@@", key));
        EXPECT_EQ(line.Number(lf::kSickSlip), 3);
    }
    EXPECT_TRUE(messages_.messages().empty());
    line.existing = false;
    Compute(19, {{1, 17}, {2, 4}});
    ASSERT_TRUE(WritePreparedSlip());
    EXPECT_EQ(SlipNumber(Slips().back(), 118), 4);
}

TEST_F(SlipCorrections, ASlipNotFoundIsWrittenAnew) {
    line.existing = true;
    line.texts[lf::kSickSlip] = "     7";  // the slip of another employee
    Compute(19, {{1, 8}, {2, 3}});
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0], "Záznam v nemocenských lístcích nenalezen! Bude nově zapsán."_cp);
    EXPECT_EQ(line.Number(lf::kSickSlip), 8);
    ASSERT_TRUE(WritePreparedSlip());
    EXPECT_EQ(SlipNumber(Slips().back(), 124), 3);
}

TEST_F(SlipCorrections, ANewSlipIsNumberedAboveTheHighest) {
    // A deleted slip at the end keeps no number, and a slip appended by
    // another station need not be the highest: neither gives a taken number.
    for (const std::vector<std::string>& numbers :
         {std::vector<std::string>{"0000003", "0000007", ""}, std::vector<std::string>{"0000007", "0000003"}}) {
        std::vector<tSlip2009> slips;
        for (const std::string& n : numbers) slips.push_back(Slip(n, "00001"));
        WriteFile<tSlip2009>("mznl2009.dta", slips);
        Compute(19, {{1, 240}, {2, 100}});
        EXPECT_EQ(line.Number(lf::kSickSlip), 8) << numbers.size();
        DropPreparedSlip();
    }
}

TEST_F(SlipCorrections, TheSlipsOf2008KeepTheirOwnPlaces) {
    GrossMonth().year = "2008";
    Compute(19, {{1, 230}, {2, 1200}});
    EXPECT_EQ(line.Number(lf::kSickSlip), 1);  // the first slip of an empty file
    ASSERT_TRUE(WritePreparedSlip());
    using tSlip2008 = std::array<char, kSlip2008Size>;
    const std::vector<tSlip2008> slips = ReadFile<tSlip2008>("mznl2008.dta");
    ASSERT_EQ(slips.size(), 1u);
    tSlip2009 wide{};
    std::memcpy(wide.data(), slips[0].data(), slips[0].size());
    EXPECT_EQ(SlipText<7>(wide, 0), "0000001");
    EXPECT_EQ(SlipText<5>(wide, 68), "OPRAV");
    EXPECT_EQ(SlipText<6>(wide, 218), "032008");
    EXPECT_EQ(SlipNumber(wide, 212), 1200);
}

TEST_F(SlipCorrections, OtherKeysAndYearsLeaveTheSlips) {
    // Key 101 is no sick-leave key; key 30 only from 2009.
    Compute(19, {{1, 101}, {2, 1000}});
    EXPECT_EQ(line.Text(lf::kSickSlip), "");
    EXPECT_FALSE(WritePreparedSlip());
    GrossMonth().year = "2008";
    Compute(19, {{1, 30}, {2, 8}});
    EXPECT_EQ(line.Text(lf::kSickSlip), "");
    EXPECT_FALSE(WritePreparedSlip());
    EXPECT_EQ(Slips().size(), 2u);
}

TEST(PlaceKeyedValue, MovesTheValueToTheFieldOfItsKey) {
    const std::vector<std::tuple<int, int, int>> cases = {
        {1, lf::kDaysKey, lf::kDays},        {20, lf::kDaysKey, lf::kDays},       {2, lf::kHoursKey, lf::kHours},
        {29, lf::kHoursKey, lf::kHours},     {113, K1, P1},                       {263, K1, P1},
        {133, lf::PairKey(2), lf::PairAmount(2)}, {264, lf::PairKey(3), lf::PairAmount(3)}, {153, K4, P4},
        {266, K4, P4},                       {103, K5, P5},                       {159, K7, P7},
        {0, K8, P8},                         {30, K8, P8},                        {118, K8, P8},
        {149, K8, P8},                       {156, K8, P8},                       {267, K8, P8}};
    for (const auto& [key, keyField, valueField] : cases) {
        FakeLine line;
        line.texts[K8] = FormatNumZero("@@@", key);
        line.texts[P8] = "    250.00";
        PlaceKeyedValue(line);
        EXPECT_EQ(line.Text(keyField), FormatNumZero("@@@", key)) << key;
        EXPECT_EQ(line.Text(valueField), "    250.00") << key;
        if (keyField != K8) {
            EXPECT_EQ(line.Text(K8), "000") << key;
            EXPECT_EQ(line.Text(P8).find_first_not_of(' '), std::string::npos) << key;
        }
    }
}

}  // namespace
}  // namespace zido::testing
