// The working-time account's wage-type dialogs run from its gross-wage
// window through the script front end: each line entered (or corrected)
// with its dialog typed into and confirmed, then stored, and the stored
// line's fields compared, keys included.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "gross/WageLineEntry.h"
#include "gross/WageTypes.h"
#include "gross/tests/line_texts_fixture.h"
#include "platform/forms/keys.h"
#include "registers/CodeListLookup.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "worktime/MzHM_KPD.h"

namespace zido::testing {
namespace {

using namespace forms;
namespace lf = line_field;

// The value of a line field (5 to 28) as the line stores it.
long double StoredField(const tWageLine& l, int field) {
    const RecordField& f = kWageLineFields[field - 1];
    const char* at = reinterpret_cast<const char*>(&l) + f.offset;
    if (f.mask.back() == 'W') {
        std::uint16_t w = 0;
        std::memcpy(&w, at, sizeof w);
        return w;
    }
    Real48 r;
    std::memcpy(&r, at, sizeof r);
    return r.value();
}

// The month the dialogs read: working days, the day fund (periodDays),
// weekday holidays, and whether the holiday averages are held per hour.
struct tMonthOfCase {
    int workingDays = 20;
    long double dayFund = 20;
    int holidays = 0;
    char perHour = 'N';
};

// One line through its dialog: the employee (from a plain one: base pay
// 20000, 8 hours a day), the wage type, the texts typed into the dialog's
// fields (in the order of the fields) and the line's fields 5 to 27
// expected (every other one empty), and those of the lines it adds.
struct tDialogCase {
    const char* what;
    std::function<void(tEmployee&)> employee;
    tMonthOfCase month;
    int type;
    std::vector<std::pair<int, std::string>> typed;
    std::map<int, long double> expected;
    std::vector<std::map<int, long double>> further{};
};

class AccountDialogs : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        std::vector<tSheetKey> keys;
        for (const char* k : {"001", "002", "013", "023", "025", "026", "027", "032", "070", "101", "102", "103",
                              "114", "116", "117", "119", "120", "125", "129", "131", "132", "149", "150", "152",
                              "153", "154", "220", "300", "310", "372"})
            keys.push_back(SheetKey(k, std::string("Klic ") + k));
        WriteFile<tSheetKey>("CI60.DTA", keys);
        WriteFile<tStandingItem>("PS.dta", {});
        InstallCodeListLookups();
        InstallLegalTable();
        SetTypeDialogRunner({});
    }
    void TearDown() override {
        window_.Finish();
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    static std::string Pno(std::size_t i) { return FormatNumZero("@@@@@", static_cast<long double>(i + 1)); }
    tEmployee Plain(std::size_t i) {
        tEmployee e = EmployeeRecord(Pno(i), "Zkusebni " + std::to_string(i));
        e.grossMethod = 6;
        e.basePay = 20000;
        e.dailyHours = 8;
        e.leaveDate = "00000000";
        return e;
    }
    // Opens May 2026 over the lines (the period dialog confirmed as offered).
    void OpenMay(const std::vector<tWageLine>& lines) {
        using sv = std::string_view;
        WriteFile<tProcessingStage>("MZRozpr.dta", {tProcessingStage{sv("HM"), sv("05"), sv("2026"), '0'}});
        WriteFile<tWageLine>("MZ052026.dta", lines);
        rig.script.Wait(20).Key(FunctionKey(2));
        ASSERT_TRUE(window_.OpenMonth(0));
    }
    void SetMonth(const tMonthOfCase& m) {
        rig.script.Then([m] {
            tGrossMonthValues& g = GrossMonth();
            g.periodWorkingDays = m.workingDays;
            g.monthDayFund = m.dayFund;
            g.periodHolidays = m.holidays;
            g.holidayPerHourSwitch = m.perHour;
        });
    }
    // Types into the dialog, field by field from its first.
    void TypeInto(const std::vector<std::pair<int, std::string>>& typed) {
        int at = 1;
        for (const auto& [field, text] : typed) {
            for (; at < field; ++at) rig.script.Key(kVkDown);
            rig.script.Wait(150).Type(text);
        }
    }
    // F2 in the dialog, in the line and in the job order's form.
    void Store(int type) {
        rig.script.Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Wait(20);
        if (NeedsJobOrder(type)) rig.script.Key(FunctionKey(2)).Wait(20);
    }
    void Enter(const std::string& pno, int type, const std::vector<std::pair<int, std::string>>& typed) {
        auto& s = rig.script;
        s.Wait(20).Key(FunctionKey(4)).Wait(150).Type(pno).Key(kVkDown).Wait(150);
        s.Type(FormatNumZero("@@", type)).Key(kVkDown).Wait(20);
        TypeInto(typed);
        Store(type);
    }
    // The correction of the line on row `row` (from 0) with its dialog.
    void Correct(int row, int type, const std::vector<std::pair<int, std::string>>& typed) {
        auto& s = rig.script;
        s.Wait(20).Key(kVkHome);
        for (int i = 0; i < row; ++i) s.Key(kVkDown);
        s.Key(kVkSpace).Wait(50).Key(kVkDown).Wait(20);
        TypeInto(typed);
        Store(type);
    }
    std::vector<tWageLine> MayLines() { return ReadFile<tWageLine>("MZ052026.dta"); }
    // A dialog run without the window: the account's table, a month of 20
    // working days and the plain employee.
    void OfAccountsEmployee() {
        tGrossMonthValues& m = GrossMonth();
        m.wageTable = WageTypeTable::WorkingTime;
        m.periodWorkingDays = 20;
        m.monthDayFund = 20;
        m.currentEmployee = Plain(0);
    }
    // The line of a new wage type as its dialog, run by the script to its
    // end, leaves it confirmed.
    FakeLine Confirmed(const std::string& type) {
        FakeLine line;
        line.texts[lf::kWageType] = type;
        EXPECT_TRUE(ComputeWageLine(line));
        EXPECT_TRUE(rig.script.Finished());
        return line;
    }
    void ExpectFields(const tWageLine& l, const std::map<int, long double>& expected) {
        for (int f = lf::kDaysKey; f <= lf::PairAmount(8); ++f) {
            const auto it = expected.find(f);
            EXPECT_NEAR(StoredField(l, f), it == expected.end() ? 0 : it->second, 0.00001L) << "field " << f;
        }
    }

    ScopedModules modules_;
    TfMzHM_KPD window_;
};

constexpr int kDK = lf::kDaysKey, kD = lf::kDays, kHK = lf::kHoursKey, kH = lf::kHours, kRate = lf::kRate,
              kQty = lf::kQuantity, kPct = lf::kPercent;
constexpr int K(int n) { return lf::PairKey(n); }
constexpr int A(int n) { return lf::PairAmount(n); }

TEST_F(AccountDialogs, TheWorkedExamplesOfEachWageType) {
    const auto supplement = [](int n, int key, long double amount, int affects) {
        return [=](tEmployee& e) {
            (n == 1 ? e.supplement1Key : n == 2 ? e.supplement2Key : e.supplement3Key) = static_cast<std::uint16_t>(key);
            (n == 1 ? e.supplement1 : n == 2 ? e.supplement2 : e.supplement3) = Real48(amount);
            (n == 1 ? e.supplement1Affects : n == 2 ? e.supplement2Affects : e.supplement3Affects) =
                static_cast<std::uint16_t>(affects);
        };
    };
    const auto none = [](tEmployee&) {};
    const auto monthly = [](tEmployee& e) {
        e.basePay = 21000;
        e.bonusPercent = 10;
        e.personalBonus = 2100;
    };
    const auto tenThousands = [](tEmployee& e) {
        e.basePay = 25000;
        e.personalBonus = 3000;
    };
    const tMonthOfCase plain;
    const tMonthOfCase fund21{.workingDays = 20, .dayFund = 21};
    const tMonthOfCase perHour{.perHour = 'A'};
    const std::vector<tDialogCase> cases = {
        // Premiums by an hourly average.
        {"3: the afternoon component takes the standing supplement of 153", supplement(1, 153, 12, 0), plain, 3,
         {{2, "10"}}, {{kHK, 26}, {kH, 10}, {kRate, 12}, {kPct, 100}, {K(4), 153}, {A(4), 120}}},
        {"3: the weekend and holiday component at the holiday average",
         [](tEmployee& e) { e.leaveAverage = Real48(150); }, perHour, 3, {{1, "3"}, {2, "8"}},
         {{kHK, 27}, {kH, 8}, {kRate, 150}, {kPct, 100}, {K(4), 149}, {A(4), 1200}}},
        {"3: a budget organisation above 100 %", [](tEmployee& e) { e.overtimeAverage = Real48(160); }, plain, 3,
         {{2, "10"}, {3, "125"}, {4, "5"}}, {{kHK, 26}, {kH, 10}, {kPct, 125}, {K(4), 153}, {A(4), 1650}}},
        {"3: a budget organisation at 100 %", [](tEmployee& e) { e.overtimeAverage = Real48(160); }, plain, 3,
         {{2, "10"}, {3, "100"}, {4, "5"}}, {{kHK, 26}, {kH, 10}, {kPct, 100}, {K(4), 153}, {A(4), 1600}}},
        {"20: method 3 adds the base rate to the holiday average",
         [](tEmployee& e) { e.leaveAverage = Real48(150); }, perHour, 20, {{1, "10"}, {3, "3"}},
         {{kHK, 23}, {kH, 10}, {kRate, 275}, {kPct, 25}, {K(4), 150}, {A(4), 688}}},
        // Time, piece and lump-sum wages.
        {"1: half a month", monthly, fund21, 1, {{1, "10.5"}},
         {{kDK, 1}, {kD, 10.5}, {kHK, 2}, {kH, 84}, {kPct, 10}, {K(1), 101}, {A(1), 10500}, {K(2), 131}, {A(2), 1050},
          {K(3), 102}, {A(3), 1050}}},
        {"1: more days than the fund pay the fund", monthly, fund21, 1, {{1, "25"}},
         {{kDK, 1}, {kD, 25}, {kHK, 2}, {kH, 200}, {kPct, 10}, {K(1), 101}, {A(1), 21000}, {K(2), 131},
          {A(2), 2100}, {K(3), 102}, {A(3), 2100}}},
        {"1: as many days back, with their sign", monthly, fund21, 1, {{1, "-25"}},
         {{kDK, 1}, {kD, -25}, {kHK, 2}, {kH, -200}, {kPct, 10}, {K(1), 101}, {A(1), -21000}, {K(2), 131},
          {A(2), -2100}, {K(3), 102}, {A(3), -2100}}},
        {"2: the bonus whole", [](tEmployee& e) { e.bonus = Real48(4200); }, fund21, 2, {{1, "10.5"}, {5, "N"}},
         {{kDK, 1}, {kD, 10.5}, {kHK, 2}, {kH, 84}, {K(1), 101}, {A(1), 10000}, {K(2), 131}, {A(2), 4200},
          {K(3), 102}}},
        {"2: the bonus shortened", [](tEmployee& e) { e.bonus = Real48(4200); }, fund21, 2, {{1, "10.5"}, {5, "a"}},
         {{kDK, 1}, {kD, 10.5}, {kHK, 2}, {kH, 84}, {K(1), 101}, {A(1), 10000}, {K(2), 131}, {A(2), 2100},
          {K(3), 102}}},
        {"5: an hourly rate with a supplement",
         [](tEmployee& e) {
             e.basePay = 150;
             e.bonusPercent = 10;
         },
         plain, 5, {},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {kRate, 150}, {kPct, 10}, {K(1), 101}, {A(1), 24000}, {K(2), 131},
          {A(2), 2400}, {K(3), 102}, {K(4), 119}, {A(4), 6600}}},
        {"5: a personal evaluation per hour",
         [](tEmployee& e) {
             e.basePay = 150;
             e.personalBonus = 50;
         },
         plain, 5, {{6, "0"}},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {kRate, 150}, {K(1), 101}, {A(1), 24000}, {K(2), 131},
          {K(3), 102}, {A(3), 8000}, {K(4), 119}}},
        {"6: a monthly personal evaluation by the hours",
         [](tEmployee& e) {
             e.basePay = 150;
             e.personalBonus = 3200;
         },
         plain, 6, {},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {kRate, 150}, {K(1), 101}, {A(1), 24000}, {K(2), 131},
          {K(3), 102}, {A(3), 3200}}},
        {"10: the amount split", tenThousands, plain, 10,
         {{3, "30000"}},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {K(1), 101}, {A(1), 25000}, {K(2), 131}, {A(2), 2000}, {K(3), 102},
          {A(3), 3000}}},
        {"10: an amount below the base pay", tenThousands, plain,
         10, {{3, "20000"}},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {K(1), 101}, {A(1), 20000}, {K(2), 131}, {K(3), 102}}},
        {"10: an amount back", tenThousands, plain, 10,
         {{3, "-1000"}},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {K(1), 101}, {A(1), -1000}, {K(2), 131}, {K(3), 102}}},
        {"10: days back are limited by magnitude", tenThousands,
         plain, 10, {{1, "-25"}, {3, "-30000"}},
         {{kDK, 1}, {kD, -25}, {kHK, 2}, {kH, -200}, {K(1), 101}, {A(1), -25000}, {K(2), 131}, {A(2), -2000},
          {K(3), 102}, {A(3), -3000}}},
        // Chosen payroll-sheet keys.
        {"7: the supplement that affects the hours", supplement(2, 120, 15, 2), plain, 7, {{3, "0"}},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {K(1), 101}, {A(1), 20000}, {K(2), 131}, {K(3), 102}, {K(4), 120},
          {A(4), 2400}}},
        {"7: a bonus for all hours turned into one per hour", none, plain, 7, {{3, "3200"}, {4, "0"}},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {K(1), 101}, {A(1), 20000}, {K(2), 131}, {A(2), 3200},
          {K(3), 102}, {K(4), 120}}},
        {"9: piece work with a bonus and a supplement per unit", [](tEmployee& e) { e.basePay = 2; }, plain, 9,
         {{3, "500"}, {4, "0.5"}, {5, "0.2"}, {6, "119"}},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {kQty, 500}, {K(1), 101}, {A(1), 1000}, {K(2), 131}, {A(2), 250},
          {K(3), 102}, {K(4), 119}, {A(4), 100}}},
        {"12: a bonus per hour and a supplement in all", none, fund21, 12,
         {{2, "168"}, {4, "50"}, {6, "250"}, {7, "119"}},
         {{kDK, 1}, {kD, 21}, {kHK, 2}, {kH, 168}, {K(1), 101}, {A(1), 20000}, {K(2), 132}, {A(2), 8400},
          {K(4), 119}, {A(4), 250}}},
        {"12: the first standing supplement whatever the last use showed",
         [&](tEmployee& e) {
             supplement(1, 372, 100, 0)(e);
             supplement(2, 125, 30, 0)(e);
         },
         fund21, 12, {{4, "0"}},
         {{kDK, 1}, {kD, 21}, {kHK, 2}, {kH, 168}, {K(1), 101}, {A(1), 20000}, {K(2), 132}, {K(4), 125},
          {A(4), 5040}}},
        {"17: a base pay of 800 per hour", [](tEmployee& e) { e.basePay = 800; }, plain, 17, {},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {K(1), 101}, {A(1), 128000}, {K(2), 131}, {K(3), 102}}},
        {"17: the meal supplement too", supplement(1, 220, 100, 0), plain, 17, {},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {K(1), 101}, {A(1), 20000}, {K(2), 131}, {K(3), 102},
          {K(4), 220}, {A(4), 100}}},
        {"18: a monthly value for half the days moves to the holiday pay", none, plain, 18,
         {{1, "10"}, {2, "103"}, {3, "5000"}}, {{kDK, 1}, {kD, 10}, {K(5), 103}, {A(5), 2500}}},
        {"18: a supplement of 152 stays in pair 8", none, plain, 18, {{1, "20"}, {2, "152"}, {3, "700"}},
         {{kDK, 1}, {kD, 20}, {K(8), 152}, {A(8), 700}}},
        {"19: a count stays in pair 8 as typed", none, plain, 19, {{1, "001"}, {2, "2.5"}}, {{K(8), 1}, {A(8), 2.5}}},
        {"19: an amount in pair 8 in whole crowns", none, plain, 19, {{1, "103"}, {2, "-0.5"}},
         {{K(8), 103}, {A(8), -1}}},
        // Split shifts, drivers and public holidays.
        {"4: split shifts", none, plain, 4, {{1, "4"}, {2, "150"}, {3, "30"}},
         {{kDK, 32}, {kD, 4}, {kRate, 150}, {kPct, 30}, {K(4), 129}, {A(4), 180}}},
        {"11: kilometres, rate and bonus", none, plain, 11, {{3, "250.4"}, {4, "5"}, {7, "1000"}},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {kRate, 5}, {K(1), 116}, {A(1), 1250}, {K(2), 131},
          {A(2), 1000}, {K(8), 70}, {A(8), 250}}},
        {"11: kilometres shown as 100.00 are 100", none, plain, 11, {{3, "99.996"}, {4, "5"}, {7, "0"}},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {kRate, 5}, {K(1), 116}, {A(1), 500}, {K(2), 131}, {K(8), 70},
          {A(8), 100}}},
        {"11: the rate per waiting hour of the standing supplement of 117", supplement(3, 117, 80, 0), plain, 11,
         {{3, "100"}, {4, "5"}, {5, "0"}, {6, "0"}, {7, "0"}, {8, "3"}},
         {{kDK, 1}, {kD, 20}, {kHK, 2}, {kH, 160}, {kRate, 5}, {K(1), 116}, {A(1), 500}, {K(2), 131}, {K(8), 70},
          {A(8), 100}},
         {{{K(1), 114}, {K(8), 30}}, {{kRate, 80}, {K(1), 117}, {A(1), 240}, {K(8), 28}, {A(8), 3}}}},
        {"29: public holidays at the hourly average of a day", [](tEmployee& e) { e.leaveAverage = Real48(150); },
         tMonthOfCase{.holidays = 2, .perHour = 'A'}, 29, {},
         {{kDK, 13}, {kD, 2}, {kRate, 1200}, {K(7), 154}, {A(7), 2400}}},
    };
    std::vector<tEmployee> employees;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        employees.push_back(Plain(i));
        cases[i].employee(employees.back());
    }
    WriteEmployees(employees);
    OpenMay({});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SetMonth(cases[i].month);
        Enter(Pno(i), cases[i].type, cases[i].typed);
    }
    rig.script.Wait(20).Key(kVkEscape);
    window_.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    const std::vector<tWageLine> lines = MayLines();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        std::vector<const tWageLine*> own;
        for (const tWageLine& l : lines)
            if (l.personalNo.str() == Pno(i)) own.push_back(&l);
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(int{own[0]->wageType}, cases[i].type);
        ExpectFields(*own[0], cases[i].expected);
        if (cases[i].further.empty()) continue;
        ASSERT_EQ(own.size(), 1 + cases[i].further.size());
        for (std::size_t k = 0; k < cases[i].further.size(); ++k) ExpectFields(*own[k + 1], cases[i].further[k]);
    }
}

// An existing line corrected with its dialog confirmed unchanged is the
// line it was; a line whose prefill would divide by zero (no days, no
// hours) opens its dialog with 0 and computes nothing from it.
TEST_F(AccountDialogs, CorrectionsConfirmedUnchanged) {
    tEmployee e = Plain(0);
    e.basePay = 21000;
    e.personalBonus = 2100;
    e.bonusPercent = 10;
    e.bonus = 50;
    e.supplement2Key = 120;
    e.supplement2 = 15;
    e.supplement2Affects = 2;
    WriteEmployees({e});
    const auto stored = [](int type, std::initializer_list<std::pair<int, long double>> values) {
        tWageLine l = EmptyWageLine();
        l.personalNo = "00001";
        l.wageType = static_cast<std::uint16_t>(type);
        for (const auto& [at, v] : values) {
            if (at % 2) {
                l.pairs[(at - lf::PairAmount(1)) / 2].amount = Real48(v);
            } else {
                l.pairs[(at - lf::PairKey(1)) / 2].key = static_cast<std::uint16_t>(v);
            }
        }
        return l;
    };
    // Lines without the days or hours their amounts were made of.
    const std::vector<tWageLine> withoutDivisor = {
        stored(1, {{K(3), 102}, {A(3), 500}}), stored(5, {{K(1), 101}, {A(1), 100}}),
        stored(7, {{K(2), 131}, {A(2), 300}}), stored(12, {{K(4), 119}, {A(4), 200}}),
        stored(18, {{K(5), 103}, {A(5), 100}})};
    const struct {
        int type;
        std::vector<std::pair<int, std::string>> typed;
    } entered[] = {{1, {{1, "10.5"}}}, {5, {}}, {7, {{3, "3200"}}}, {10, {{3, "30000"}}}, {12, {}},
                   {18, {{1, "10"}, {2, "103"}, {3, "5000"}}}};
    const tMonthOfCase fund21{.workingDays = 20, .dayFund = 21};
    OpenMay(withoutDivisor);
    for (const auto& c : entered) {
        SetMonth(fund21);
        Enter("00001", c.type, c.typed);
    }
    rig.script.Wait(20).Key(kVkEscape);
    window_.ShowModal();
    window_.Finish();
    const std::vector<tWageLine> before = MayLines();
    ASSERT_EQ(before.size(), withoutDivisor.size() + std::size(entered));

    rig.script.Wait(20).Key(FunctionKey(2));
    ASSERT_TRUE(window_.OpenMonth(0));
    for (std::size_t row = 0; row < before.size(); ++row) {
        SetMonth(fund21);
        Correct(static_cast<int>(row), before[row].wageType, {});
    }
    rig.script.Wait(20).Key(kVkEscape);
    window_.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    const std::vector<tWageLine> after = MayLines();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t row = 0; row < after.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(int{after[row].wageType}, int{before[row].wageType});
        for (int f = lf::kDaysKey; f <= lf::PairAmount(8); ++f) {
            if (row >= withoutDivisor.size()) {
                EXPECT_EQ(StoredField(after[row], f), StoredField(before[row], f)) << "field " << f;
            } else if (f >= A(1) && f % 2 == 1) {
                EXPECT_EQ(StoredField(after[row], f), 0) << "field " << f;
            }
        }
    }
}

// What every dialog of the account shares: Esc leaves the line's values,
// a confirmed dialog empties the slip's number, the job order and the
// reserve (the key types 18 and 19 keep them), and a dialog opened again
// shows in the fields its prefill does not set what its last use left.
TEST_F(AccountDialogs, EscAndTheClearingOfAConfirmedDialog) {
    OfAccountsEmployee();
    const struct {
        int type;
        bool esc;
        bool kept;
    } cases[] = {{1, true, true}, {1, false, false}, {3, false, false}, {29, false, false},
                 {18, false, true}, {19, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        FakeLine line;
        line.texts[lf::kWageType] = FormatNumZero("@@", c.type);
        line.texts[A(1)] = "  12345.00";
        for (int f : {lf::kSickSlip, lf::kJobOrder, lf::kReserve}) line.SetText(f, "7");
        rig.script.Wait(20).Key(c.esc ? kVkEscape : FunctionKey(2));
        EXPECT_EQ(ComputeWageLine(line), !c.esc);
        for (int f : {lf::kSickSlip, lf::kJobOrder, lf::kReserve})
            EXPECT_EQ(line.Text(f), c.kept ? "7" : "") << f;
        EXPECT_EQ(line.Number(A(1)), c.esc ? 12345 : c.type == 1 ? 20000 : 0);
    }
    // Type 7's bonus per hour of the last use, and the key it gave its
    // supplement, are offered again.
    rig.script.Wait(20).Key(kVkDown).Key(kVkDown).Wait(150).Type("2.5").Key(kVkDown).Wait(150).Type("1").Key(kVkDown);
    rig.script.Wait(150).Type("120").Key(FunctionKey(2));
    Confirmed("07");
    rig.script.Wait(20).Key(FunctionKey(2));
    const FakeLine again = Confirmed("07");
    EXPECT_EQ(again.Number(A(2)), 400);
    EXPECT_EQ(again.Key(K(4)), 120);
    EXPECT_EQ(again.Number(A(4)), 0);
    EXPECT_TRUE(messages_.messages().empty());
}

// A summary key (300) or a deduction key in a key field is emptied with
// its message, its name with it, and keeps the cursor until a key that may
// be booked is typed.
TEST_F(AccountDialogs, AKeyNotToBeBookedIsClearedFromItsField) {
    OfAccountsEmployee();
    const struct {
        const char* key;
        std::string message;
    } cases[] = {{"300", "Součtový klíč nelze takto vykazovat !"_cp},
                 {"310", "Srážky nelze vykazovat tímto programem."_cp}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        messages_.clear();
        auto& s = rig.script;
        s.Wait(150).Type(c.key).Key(kVkDown).Wait(20);
        s.Then([&] {
            EXPECT_EQ(messages_.messages(), std::vector<std::string>{c.message});
            EXPECT_FALSE(s.Shows(c.key)) << s.ScreenText();
        });
        s.Wait(150).Type("103").Key(kVkDown).Wait(150).Type("50").Key(FunctionKey(2));
        const FakeLine line = Confirmed("19");
        EXPECT_EQ(line.Key(K(8)), 103);
        EXPECT_EQ(line.Number(A(8)), 50);
    }
}

// A component or a method that the lists do not offer computes nothing: it
// is refused at its field with the list offered; a pick from the list
// takes its rules, Esc there keeps the dialog open on the field.
TEST_F(AccountDialogs, ACodeOutsideTheListsIsRefused) {
    OfAccountsEmployee();
    auto& s = rig.script;
    s.Wait(150).Type("7").Key(kVkDown).Wait(20);
    s.Then([&] { EXPECT_TRUE(s.Shows(" Volba mzdové složky "_cp)) << s.ScreenText(); });
    s.Key(kVkDown).Key(kVkReturn).Wait(20);
    s.Then([&] { EXPECT_TRUE(s.Shows("Noční      - kl.152,25"_cp)) << s.ScreenText(); });
    s.Wait(150).Type("10").Key(kVkDown).Key(kVkDown).Wait(150).Type("9").Key(FunctionKey(2)).Wait(20);
    s.Then([&] { EXPECT_TRUE(s.Shows(" Způsob výpočtu "_cp)) << s.ScreenText(); });
    s.Key(kVkEscape).Wait(150).Type("1").Key(FunctionKey(2));
    const FakeLine line = Confirmed("03");
    EXPECT_EQ(line.Key(kHK), 25);
    EXPECT_EQ(line.Key(K(4)), 152);
    EXPECT_EQ(line.Number(kRate), 125);
    EXPECT_EQ(line.Number(kPct), 100);
    EXPECT_EQ(line.Number(A(4)), 1250);
}

// The key picker closing over the salary by hours leaves what was typed
// into its other fields; the key picked goes into its field.
TEST_F(AccountDialogs, TheKeyPickerKeepsWhatWasTyped) {
    OfAccountsEmployee();
    auto& s = rig.script;
    s.Wait(20).Key(kVkDown).Wait(150).Type("100").Key(kVkDown).Wait(150).Type("102").Key(kVkReturn).Wait(20);
    s.Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), "fCis60"); });
    // Key 102, the eleventh of the list.
    s.Key(kVkHome);
    for (int i = 1; i < 11; ++i) s.Key(kVkDown);
    s.Key(kVkReturn).Wait(20).Key(FunctionKey(2));
    const FakeLine line = Confirmed("12");
    EXPECT_EQ(line.Number(kH), 100);
    EXPECT_EQ(line.Key(K(1)), 102);
    EXPECT_EQ(line.Number(A(1)), 12500);
    EXPECT_TRUE(messages_.messages().empty());
}

}  // namespace
}  // namespace zido::testing
