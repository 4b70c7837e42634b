// The wage types typed into a gross-wage line: each type's prefill and its
// results in the line's fields, computed from the dialog's values, and the
// dispatch by the wage type (free entry, the slip editors, Esc).
#include "gross/WageTypes.h"

#include "gross/tests/line_texts_fixture.h"

#include <gtest/gtest.h>

#include <map>

#include "services/common/ModuleRegistry.h"
#include "services/common/message_capture.h"
#include "services/common/numbers.h"
#include "services/cp.h"

namespace zido {
namespace {

namespace lf = line_field;

// Plain values for one test, which Take copies into the shared month. Whatever a test leaves out
// is zero, except the 8 daily hours.
struct Employee {
    long double basePay = 0, personalBonus = 0, bonus = 0, bonusPercent = 0, dailyHours = 8, leaveAverage = 0,
                overtimeAverage = 0;
    // key, amount, affected key of the three standing supplements
    std::array<std::array<long double, 3>, 3> supplements{};
};

Employee Pay(long double base, long double personal = 0, long double overtime = 0) {
    Employee e;
    e.basePay = base;
    e.personalBonus = personal;
    e.overtimeAverage = overtime;
    return e;
}

// With the defaults the working days and the fund are both 21, so a full month has 21 * 8 = 168
// hours, the divisor behind many of the examples below.
struct Month {
    int workingDays = 21;
    long double dayFund = 21;
    char perHour = 'N';
    std::string customer;
};

// Gives the two day counts different values, so that a prefill shows which of them it was taken
// from.
Month Days(int workingDays, long double dayFund) {
    Month m;
    m.workingDays = workingDays;
    m.dayFund = dayFund;
    return m;
}
Month Customer() {
    Month m;
    m.customer = "UKOL";
    return m;
}

// Must run before Compute, which reads the employee and the month from GrossMonth() and not from
// the line. Only the four month values set here are changed; the rest of GrossMonth() stays as it
// was.
void Take(const Employee& e, const Month& m) {
    tGrossMonthValues& g = GrossMonth();
    g.periodWorkingDays = m.workingDays;
    g.monthDayFund = m.dayFund;
    g.holidayPerHourSwitch = m.perHour;
    g.pieceworkCustomerSwitch = m.customer;
    tEmployee& emp = g.currentEmployee;
    // Cleared first, so that nothing from an earlier Take in the same test remains.
    emp = tEmployee{};
    emp.basePay = e.basePay;
    emp.personalBonus = e.personalBonus;
    emp.bonus = e.bonus;
    emp.bonusPercent = e.bonusPercent;
    emp.dailyHours = e.dailyHours;
    emp.leaveAverage = e.leaveAverage;
    emp.overtimeAverage = e.overtimeAverage;
    // Keys and amounts share one long double table in Employee, so the keys are turned back into
    // integers here.
    const auto key = [](long double k) { return static_cast<std::uint16_t>(k); };
    emp.supplement1Key = key(e.supplements[0][0]);
    emp.supplement1 = e.supplements[0][1];
    emp.supplement1Affects = key(e.supplements[0][2]);
    emp.supplement2Key = key(e.supplements[1][0]);
    emp.supplement2 = e.supplements[1][1];
    emp.supplement2Affects = key(e.supplements[1][2]);
    emp.supplement3Key = key(e.supplements[2][0]);
    emp.supplement3 = e.supplements[2][1];
    emp.supplement3Affects = key(e.supplements[2][2]);
}

// Runs the real dispatch and calculation without a screen: a runner set in SetUp stands in for the
// dialog, and the tests look at what it was given and at what reached the line.
class WageTypes : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefill is copied to opened before the typed values go over it, so opened shows what
        // the user would have seen. Fields not typed keep their prefill. Returning false stands
        // for Esc.
        SetTypeDialogRunner([this](const tWageTypeUnit& unit, tTypeValues& v, bool) {
            shown = unit.type;
            opened = v;
            for (const auto& [field, value] : typed) v[static_cast<std::size_t>(field)] = value;
            return !esc;
        });
    }
    // The runner holds a pointer to this fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { SetTypeDialogRunner({}); }
    // Dispatches the line's type with the dialog's values overridden.
    void Compute(int type, std::map<int, long double> values = {}) {
        // The line is not reset, so a second Compute in a test sees the results of the first.
        // Without values the dialog is confirmed just as it opened.
        line.texts[lf::kWageType] = std::to_string(type);
        typed = std::move(values);
        ComputeWageLine(line);
    }

    FakeLine line;
    std::map<int, long double> typed;
    bool esc = false;
    int shown = 0;
    tTypeValues opened{};
    ScopedModules modules;
};

// One worked example: the employee, the month, what the user types into the
// dialog (field -> value) and the line fields that result (field -> value;
// 0 for an empty field).
struct Example {
    const char* name;
    int type;
    Employee employee;
    Month month;
    std::map<int, long double> typed;
    // Only the fields listed here are checked; other fields of the line may hold anything.
    std::map<int, long double> expected;
};

// Pairs count from 1, as in the line's own field numbering.
constexpr int P1 = lf::PairAmount(1), P2 = lf::PairAmount(2), P3 = lf::PairAmount(3), P4 = lf::PairAmount(4),
              P8 = lf::PairAmount(8), K1 = lf::PairKey(1), K4 = lf::PairKey(4), K2 = lf::PairKey(2),
              K8 = lf::PairKey(8);

// Some results traced. MonthlyTwentyOfTwentyOneDays: 30000 * 20 / 21 = 28571, a tenth of it 2857,
// and 2100 * 20 / 21 = 2000. HourlyWithSupplement: 24000 + 2400 + 3200 = 29600, of which 25 % is
// 7400. HourlyMonthlyPersonalEvaluation: 3000 * 160 / 168 = 2857. OvertimeBasePlusAverage: 10 *
// 168 + 10 * 25 * 1.25 = 1992.5, rounded to 1993. TariffTenDays: 14286 and 1429 are rounded first
// and the bonus is what remains of 20000, 4285. DriverKilometres: 123.6 is cut to 123 before the
// rate, so 676.5 becomes 677 and not 680.
const Example kExamples[] = {
    // Monthly salary with days missed, the bonus as a percentage.
    {"MonthlyTwentyOfTwentyOneDays", 1, Pay(30000), {}, {{1, 20}, {2, 160}, {3, 2100}, {4, 10}},
     {{lf::kDays, 20}, {lf::kHours, 160}, {lf::kPercent, 10}, {P1, 28571}, {P2, 2857}, {P3, 2000}}},
    {"MonthlyMoreDaysThanTheFundPaysTheWholeMonth", 1, Pay(30000), {}, {{1, 23}, {3, 0}, {4, 0}},
     {{lf::kDays, 23}, {P1, 30000}, {P2, 0}}},
    {"MonthlyNegativeDaysTakeBack", 1, Pay(30000), {}, {{1, -2}, {3, 0}, {4, 10}},
     {{lf::kDays, -2}, {P1, -2857}, {P2, -286}}},
    {"MonthlyBonusAmountShortened", 2, Pay(30000), {}, {{1, 20}, {3, 0}, {4, 3000}, {5, 'A'}},
     {{P1, 28571}, {P2, 2857}, {lf::kPercent, 0}}},
    {"MonthlyBonusAmountWhole", 2, Pay(30000), {}, {{1, 20}, {3, 0}, {4, 3000}, {5, 'N'}}, {{P2, 3000}}},
    // Hourly wage with the bonus and the supplement as percentages.
    {"HourlyWithSupplement", 5, Pay(0, 20), {}, {{2, 160}, {3, 150}, {4, 100}, {5, 10}, {6, 25}},
     {{lf::kRate, 150}, {P1, 24000}, {P2, 2400}, {P3, 3200}, {P4, 7400}, {P8, 0}}},
    {"HourlyMonthlyPersonalEvaluation", 5, Pay(0, 3000), {}, {{2, 160}, {3, 150}, {4, 100}, {5, 10}, {6, 25}},
     {{P3, 2857}}},
    {"HourlyPieceworkCustomerCountsHours", 6, {}, Customer(), {{2, 160}, {3, 100}, {4, 100}, {5, 0}},
     {{P1, 16000}, {P4, 0}, {P8, 160}}},
    // Overtime and allowances.
    {"OvertimeWeekdayFromHolidayAverage", 3, {}, {}, {{1, 1}, {2, 10}, {3, 125}, {4, 2}, {5, 25}},
     {{lf::kHoursKey, 22}, {K4, 151}, {P4, 313}, {lf::kRate, 25}, {lf::kPercent, 125}, {lf::kHours, 10}}},
    {"OvertimeBasePlusAverage", 3, Pay(168), {}, {{1, 1}, {2, 10}, {3, 125}, {4, 3}, {5, 25}}, {{P4, 1993}}},
    {"OvertimeNightGivenAverage", 3, {}, {}, {{1, 3}, {2, 8}, {3, 100}, {4, 4}, {5, 30}},
     {{lf::kHoursKey, 25}, {K4, 152}, {P4, 240}}},
    {"OvertimeWeekendDoubled", 3, {}, {}, {{1, 4}, {2, 8}, {3, 200}, {4, 2}, {5, 25}},
     {{lf::kHoursKey, 27}, {K4, 149}, {P4, 400}}},
    {"OvertimeBudgetAbove100", 3,
     Pay(30000, 3600, 200), {}, {{1, 1}, {2, 10}, {3, 150}, {4, 5}},
     {{P4, 3000}}},
    {"OvertimeBudgetUpTo100", 3, Pay(30000, 3600, 200), {},
     {{1, 1}, {2, 10}, {3, 50}, {4, 5}}, {{P4, 1000}}},
    {"OvertimeOutsideComponentsWritesNoKeys", 3, {}, {}, {{1, 0}, {2, 10}, {3, 100}, {4, 6}, {5, 25}},
     {{lf::kHoursKey, 0}, {K4, 0}, {P4, 0}}},
    {"SplitShifts", 4, {}, {}, {{1, 3}, {2, 150}, {3, 30}}, {{P8, 3}, {lf::kRate, 150}, {P4, 135}}},
    {"HourlyAllowanceUnderChosenKey", 7, Pay(150), {}, {{2, 160}, {3, 10}, {4, 2.5}, {5, 150}},
     {{P1, 24000}, {P2, 1600}, {K4, 150}, {P4, 400}}},
    // Piece work.
    {"PieceRate", 8, {}, {}, {{3, 500}, {4, 12.5}, {5, 100}, {6, 10}},
     {{lf::kQuantity, 500}, {lf::kRate, 12.5}, {P1, 6250}, {P2, 625}}},
    {"PieceRateCustomerHours", 8, {}, Customer(), {{2, 160}, {3, 500}, {4, 1}, {5, 100}, {6, 0}},
     {{P1, 500}, {P8, 160}}},
    {"PieceRateWithAllowance", 9, Pay(3), {}, {{3, 1000}, {4, 0.5}, {5, 0.25}, {6, 150}},
     {{lf::kQuantity, 1000}, {P1, 3000}, {P2, 500}, {K4, 150}, {P4, 250}, {lf::kRate, 0}}},
    // Tariff, driver and hour-based wages.
    {"TariffFullMonth", 10, Pay(30000, 3000), {}, {{1, 21}, {3, 40000}},
     {{P1, 30000}, {P2, 7000}, {P3, 3000}}},
    {"TariffDaysAboveTheMonth", 10, Pay(30000, 3000), {}, {{1, 25}, {3, 40000}},
     {{P1, 30000}, {P2, 7000}, {P3, 3000}}},
    {"TariffTenDays", 10, Pay(30000, 3000), {}, {{1, 10}, {3, 20000}},
     {{P1, 14286}, {P2, 4285}, {P3, 1429}}},
    {"TariffBelowTheBasicWage", 10, Pay(30000, 3000), {}, {{1, 21}, {3, 25000}},
     {{P1, 25000}, {P2, 0}, {P3, 0}}},
    {"DriverKilometres", 11, {}, {}, {{3, 123.6}, {4, 5.5}, {7, 1000}},
     {{K1, 116}, {P1, 677}, {K8, 70}, {P8, 123}, {lf::kRate, 5.5}, {K2, 131}, {P2, 1000}}},
    {"DriverNegativeKilometresCount", 11, {}, {}, {{3, -50}, {4, 2}, {7, 0}}, {{P8, 50}, {P1, 100}}},
    {"HourBasedSalary", 12, Pay(30000), {}, {{2, 84}, {3, 101}, {4, 50}, {5, 132}, {6, 0}, {7, 0}},
     {{lf::kDaysKey, 1}, {K1, 101}, {P1, 15000}, {K2, 132}, {P2, 4200}}},
    {"HourBasedSalaryBonusAmount", 12, Pay(30000), {}, {{2, 84}, {4, 5000}, {6, 2500}, {7, 102}},
     {{P2, 5000}, {K4, 102}, {P4, 2500}}},
};

class WageTypeExamples : public WageTypes, public ::testing::WithParamInterface<Example> {};

// Each example gets its own fixture and so an empty line. The sick-slip number is filled
// beforehand, since otherwise its being empty at the end would prove nothing.
TEST_P(WageTypeExamples, StoreTheWorkedResults) {
    const Example& e = GetParam();
    Take(e.employee, e.month);
    line.texts[lf::kSickSlip] = "123";
    Compute(e.type, e.typed);
    EXPECT_EQ(shown, e.type);
    for (const auto& [field, value] : e.expected) {
        // A zero must be stored as blanks: a printed 0.00 fails here, which comparing numbers
        // would let through.
        if (value == 0) {
            EXPECT_EQ(line.Text(field).find_first_not_of(' '), std::string::npos) << "field " << field << ": " << line.Text(field);
        } else {
            // Exact comparison works because the expected values are whole numbers or halves.
            EXPECT_EQ(line.Number(field), value) << "field " << field << ": " << line.Text(field);
        }
    }
    // Every confirmed dialog empties the sick-slip number.
    EXPECT_EQ(line.Text(lf::kSickSlip), "");
    EXPECT_EQ(line.refreshed, 1);
}

// The example's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, WageTypeExamples, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// 312.5 tells this rounding from rounding to the even neighbour, which gives 312; -2857.5 tells it
// from adding a half and rounding down, which gives -2857.
TEST(WholeCrowns, HalvesGoAwayFromZero) {
    for (const auto& [in, out] : std::vector<std::pair<long double, long double>>{
             {2857.5L, 2858}, {-2857.5L, -2858}, {312.5L, 313}, {2857.49L, 2857}, {0.00005L, 0}})
        EXPECT_EQ(WholeCrowns(in), out) << static_cast<double>(in);
}

// Type 1 opens with the fund, 22 days and 22 * 8 = 176 hours, while type 5 opens with the 21
// working days and the hourly rate 30000 / 168. Type 4 turns the daily leave average into an
// hourly one, 200 / 8 = 25. For type 8 the customer switch puts 1 in the rate field.
TEST_F(WageTypes, NewLinesPrefillFromTheEmployeeAndTheMonth) {
    Employee e = Pay(30000, 2100);
    e.bonusPercent = 10;
    e.leaveAverage = 200;
    Take(e, Days(21, 22));
    Compute(1);
    EXPECT_EQ(opened[1], 22);
    EXPECT_EQ(opened[2], 176);
    EXPECT_EQ(opened[3], 2100);
    EXPECT_EQ(opened[4], 10);
    Compute(5);
    EXPECT_EQ(opened[1], 21);
    EXPECT_NEAR(static_cast<double>(opened[3]), 178.5714285, 1e-6);  // kept unrounded
    EXPECT_EQ(opened[6], 25);
    Compute(4);
    EXPECT_EQ(opened[2], 25);  // the hourly holiday average
    EXPECT_EQ(opened[3], 30);
    Compute(8, {});
    EXPECT_EQ(opened[4], 30000);
    Take({}, Customer());
    Compute(8);
    EXPECT_EQ(opened[4], 1);
}

TEST_F(WageTypes, StandingSupplementsChooseTheAllowanceKey) {
    // Type 7: the supplement that affects the hours key.
    Employee e = Pay(0, 5);
    // Key 150 with amount 12, affecting key 2, the hours. The dialog opens with 12 plus the
    // personal evaluation of 5, hence 17.
    e.supplements[1] = {150, 12, 2};
    Take(e, {});
    Compute(7);
    EXPECT_EQ(opened[5], 150);
    EXPECT_EQ(opened[4], 17);
    // With no standing supplement the key falls back to 102.
    Take({}, {});
    Compute(7);
    EXPECT_EQ(opened[5], 102);
    // Type 12: the personal evaluation over the working days times the fund.
    Take(Pay(0, 2100), Days(21, 22));
    // 2100 / 21 * 22 = 2200, the same key 102 going with it.
    Compute(12);
    EXPECT_EQ(opened[6], 2200);
    EXPECT_EQ(opened[7], 102);
}

// The second call types nothing and the line is not marked as existing, so 0.75 and 151 can only
// come from the first, confirmed call.
TEST_F(WageTypes, PieceRateWithAllowanceCarriesTheBonusAndKeyOfItsLastUse) {
    Take(Pay(3), {});
    Compute(9, {{3, 10}, {4, 0.75}, {5, 0}, {6, 151}});
    Compute(9);
    EXPECT_EQ(opened[4], 0.75L);
    EXPECT_EQ(opened[6], 151);
}

// For an existing line the prefill is worked back from the stored amounts. Each step sets the
// fields it depends on again, because the Compute before it has written its own results into the
// same line.
TEST_F(WageTypes, CorrectionsPrefillFromTheLine) {
    Take(Pay(30000), Days(21, 20));
    line.existing = true;
    line.texts[lf::kDays] = "10.0";
    line.texts[lf::PairAmount(3)] = "1000.00";
    Compute(1);
    // 1000 for 10 of the fund's 20 days gives 2000 for the month; the 21 working days would give
    // 2100.
    EXPECT_EQ(opened[3], 2000);  // the personal allowance of a full month
    line.texts[lf::kQuantity] = "500.00";
    line.texts[lf::kRate] = "12.50";
    line.texts[lf::PairAmount(1)] = "5000.00";
    Compute(8);
    // 5000 paid against 500 * 12.5 = 6250 is 80 %.
    EXPECT_EQ(opened[5], 80);
    line.texts[lf::PairAmount(1)] = "";
    line.texts[lf::kQuantity] = "1000.00";
    line.texts[lf::PairAmount(2)] = "500.00";
    Compute(9);
    // 500 spread over 1000 pieces.
    EXPECT_EQ(opened[4], 0.5L);
    line.texts[lf::kHours] = "10.00";
    line.texts[lf::PairAmount(4)] = "900.00";
    Compute(12);
    // 900 spread over 10 hours.
    EXPECT_EQ(opened[6], 90);
    // A line without hours or quantity divides by nothing: no failure, 0.
    line.texts = {};
    // For each type, the dialog fields that are worked back by a division. The line still counts
    // as existing, so these divisions are reached with empty divisors.
    const std::map<int, std::vector<int>> derived = {{1, {3}},    {2, {3}}, {5, {4, 6}}, {6, {4}},
                                                     {7, {3, 4}}, {8, {5}}, {9, {4, 5}}, {12, {6}}};
    for (const auto& [type, fields] : derived) {
        Compute(type);
        for (int f : fields) EXPECT_EQ(opened[static_cast<std::size_t>(f)], 0) << type << " field " << f;
    }
}

// Neither the amounts nor the sick-slip number may change, yet the line is still refreshed once.
TEST_F(WageTypes, EscLeavesTheLineAsItWas) {
    Take(Pay(30000), {});
    line.texts[lf::PairAmount(1)] = "  12345.00";
    line.texts[lf::kSickSlip] = "123";
    esc = true;
    Compute(1);
    EXPECT_EQ(line.Text(lf::PairAmount(1)), "  12345.00");
    EXPECT_EQ(line.Text(lf::kSickSlip), "123");
    EXPECT_EQ(line.refreshed, 1);
}

// Storing is all or nothing: one result that doesn't fit keeps back the others too, and the
// message names the field at fault.
TEST_F(WageTypes, AResultWiderThanItsFieldLeavesTheLineAsItWas) {
    ScopedMessageCapture messages;
    Take({}, {});
    line.texts[lf::PairAmount(1)] = "  12345.00";
    line.texts[lf::kSickSlip] = "123";
    // 99 999 an hour for 999 hours: 99 899 001, beyond "#######.##".
    Compute(5, {{2, 999}, {3, 99999}, {4, 100}, {5, 0}, {6, 0}});
    EXPECT_EQ(line.Text(lf::PairAmount(1)), "  12345.00");
    EXPECT_EQ(line.Text(lf::kSickSlip), "123");
    // 999 hours would fit their own field; they are missing because nothing is written once a
    // result is too wide.
    EXPECT_EQ(line.Text(lf::kHours), "");
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0], "Výsledek v údaji Základ.mzda je příliš velký, řádek zůstává beze změny."_cp);
    // Within the field it is stored.
    Compute(5, {{2, 999}, {3, 9999}, {4, 100}, {5, 0}, {6, 0}});
    // 999 * 9999 = 9989001 has seven digits, just as many as the field has before the point.
    EXPECT_EQ(line.Number(lf::PairAmount(1)), 9989001);
}

// Type 0 sets the state of each field from kFromTo to kSickSlip to 1 without touching the job
// order. The loop relies on those field numbers being consecutive.
TEST_F(WageTypes, TypeZeroOpensTheLineAndOthersDoNothing) {
    Compute(0);
    for (int f = lf::kFromTo; f <= lf::kSickSlip; ++f) EXPECT_EQ(line.states[static_cast<std::size_t>(f)], 1) << f;
    EXPECT_EQ(line.states[lf::kJobOrder], 0);
    // These types open no dialog, so shown stays 0. Each still refreshes the line, which with type
    // 0 makes six.
    for (int type : {33, 35, 36, 41, 99}) {
        shown = 0;
        Compute(type);
        EXPECT_EQ(shown, 0);
    }
    EXPECT_EQ(line.refreshed, 6);
}

// With no slip editor registered the user gets a message and the line is refreshed. Once one is
// registered it receives the type and the line itself, so what it sets is seen in the line, and no
// second message appears.
TEST_F(WageTypes, SickLeaveTypesGoToTheSlipEditors) {
    ScopedMessageCapture messages;
    Compute(32);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(line.refreshed, 1);
    int handed = 0;
    Modules().Register(kSickSlipEntry, [&](int type, tLineTexts& l) {
        handed = type;
        l.SetText(lf::kDaysKey, "008");
        return true;
    });
    Compute(30);
    EXPECT_EQ(handed, 30);
    EXPECT_EQ(line.Text(lf::kDaysKey), "008");
    EXPECT_EQ(messages.messages().size(), 1u);
}

}  // namespace
}  // namespace zido
