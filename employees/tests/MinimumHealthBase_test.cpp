// The minimum assessment base of health insurance of an employee in a month
// (592/1992 Sb. § 3(6), (8) to (10) as in force from 2015), worked by hand:
// the minimum wage of the month for the calendar days the employment lasted,
// less the days of incapacity, care and state insurance, none for the
// persons the act exempts, and the top-up of a base to it in whole crowns
// up.
#include "employees/MinimumHealthBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace zido::testing {
namespace {

struct Case {
    const char* what;
    int year, month;
    long double minimumWage;
    std::function<void(tEmployee&)> card;
    std::map<int, long double> keys;  // the employee's sheet keys of the month
    bool exempt;
    long double days, amount, topUp;
};

TEST(MinimumHealthBase, TheMonthsPartByTheStatute) {
    const auto hired = [](const char* date) { return [=](tEmployee& e) { e.hireDate = date; }; };
    const auto left = [](const char* date) { return [=](tEmployee& e) { e.leaveDate = date; }; };
    const auto capacity = [](const char* text) { return [=](tEmployee& e) { e.reducedCapacity = text; }; };
    const auto pension = [](const char* text) { return [=](tEmployee& e) { e.pension = text; }; };
    const Case cases[] = {
        {"a whole month", 2026, 3, 22400, {}, {{302, 20000}}, false, 31, 22400, 2400},
        {"a base at the minimum", 2026, 3, 22400, {}, {{302, 22400}}, false, 31, 22400, 0},
        // 22 400 x 16 / 30 = 11 946.67; from 11 524 the top-up is 422.67 up.
        {"a start on the 15th", 2026, 9, 22400, hired("15092026"), {{302, 11524}}, false, 16,
         22400.0L * 16 / 30, 423},
        {"the start of work after the hire date", 2026, 9, 22400,
         [](tEmployee& e) {
             e.hireDate = "01092026";
             e.startDate = "15092026";
         },
         {{302, 11524}}, false, 16, 22400.0L * 16 / 30, 423},
        // 22 400 x 15 / 31 = 10 838.71: 19 905 is above it.
        {"a leaving on the 15th", 2026, 10, 22400, left("15102026"), {{302, 19905}}, false, 15,
         22400.0L * 15 / 31, 0},
        {"a leaving below the part", 2026, 10, 22400, left("15102026"), {{302, 10000}}, false, 15,
         22400.0L * 15 / 31, 839},
        // 10 sick days of 30: 22 400 x 20 / 30 = 14 933.33.
        {"a sick leave", 2026, 9, 22400, {}, {{7, 10}, {302, 12000}}, false, 20, 22400.0L * 20 / 30, 2934},
        {"care of a child and maternity", 2026, 9, 22400, {}, {{14, 4}, {9, 6}, {302, 12000}}, false, 20,
         22400.0L * 20 / 30, 2934},
        {"a start and a sick leave", 2026, 9, 22400, hired("15092026"), {{7, 5}, {302, 8000}}, false, 11,
         22400.0L * 11 / 30, 214},
        {"unpaid leave takes nothing out from 2015", 2026, 9, 22400, {}, {{18, 10}, {302, 12000}}, false, 30,
         22400, 10400},
        {"unpaid leave took its days out before", 2014, 9, 8500, {}, {{18, 10}, {302, 5000}}, false, 20,
         8500.0L * 20 / 30, 667},
        {"a holder of a ZTP card", 2026, 9, 22400, capacity("ZTP "), {{302, 7000}}, true, 0, 0, 0},
        {"a holder of a ZTP/P card", 2026, 9, 22400, capacity("ZTP/"), {{302, 7000}}, true, 0, 0, 0},
        {"an invalidity pensioner", 2026, 9, 22400, capacity(" P I"), {{302, 7000}}, true, 0, 0, 0},
        {"a disadvantaged person has the minimum", 2026, 9, 22400, capacity("OZP "), {{302, 7000}}, false, 30,
         22400, 15400},
        {"an old-age pensioner", 2026, 9, 22400, pension("1  01012020    "), {{302, 7000}}, true, 0, 0, 0},
        // The state insures him from the 16th: 15 days of 30 are left.
        {"a pension from the 16th", 2026, 9, 22400, pension("1  16092026    "), {{302, 7000}}, false, 15, 11200,
         4200},
        {"a pension not drawn", 2026, 9, 22400, pension("N  01012020    "), {{302, 7000}}, false, 30, 22400,
         15400},
        {"employed from a later month", 2026, 9, 22400, hired("01102026"), {}, false, 0, 0, 0},
        {"a leap February", 2028, 2, 22400, hired("15022028"), {{302, 10000}}, false, 15, 22400.0L * 15 / 29,
         1587},
        {"the top-ups counted in the base", 2026, 9, 22400, hired("15092026"), {{302, 11524}, {305, 423}}, false,
         16, 22400.0L * 16 / 30, 0},
    };
    for (const Case& c : cases) {
        tEmployee e = BlankEmployee();
        if (c.card) c.card(e);
        const auto key = [&c](int k) { return c.keys.contains(k) ? c.keys.at(k) : 0.0L; };
        const tMinimumHealthBase m = MinimumHealthBaseOfKeys(e, c.year, c.month, c.minimumWage, key);
        EXPECT_EQ(m.exempt, c.exempt) << c.what;
        EXPECT_NEAR(static_cast<double>(m.days), static_cast<double>(c.days), 1e-9) << c.what;
        EXPECT_NEAR(static_cast<double>(m.amount), static_cast<double>(c.amount), 1e-6) << c.what;
        EXPECT_EQ(MinimumBaseTopUp(m, AssessedHealthBase(key)), c.topUp) << c.what;
    }
}

}  // namespace
}  // namespace zido::testing
