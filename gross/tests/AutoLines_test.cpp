// The automatic lines of a month without the window: the recap pass, the
// employee pass by computation method and the cancellation of both.
#include "gross/AutoLines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gross/SickLeaveFollowUp.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {
namespace {

// May 2026: 19 working days, holidays on Friday 1 and Friday 8 May.
class AutoLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        calendar_.Load("");
        month_.month = "05";
        month_.year = "2026";
        month_.periodWorkingDays = 19;
        month_.periodHolidays = 2;
        month_.monthDayFund = 21;
        month_.holidayPerHourSwitch = 'A';
        month_.lineTemplate = EmptyWageLine();
    }
    tAutomatContext Context() { return {month_, calendar_, [](const tEmployee&) { return 22400.0L; }}; }

    static tEmployee Employee(const std::string& pno, int method) {
        tEmployee e = BlankEmployee();
        e.personalNo = pno;
        e.name = "Novák Jan                     "_cp;
        e.costCentre = "00100";
        e.hireDate = "01012020";
        e.leaveDate = "00000000";
        e.grossMethod = static_cast<std::uint8_t>(method);
        e.dailyHours = 8;
        return e;
    }
    static tWageLine Hand(const std::string& pno, int type, int daysKey, long double days, int key1 = 0,
                          long double amount1 = 0) {
        tWageLine l = EmptyWageLine();
        l.personalNo = pno;
        l.wageType = static_cast<std::uint16_t>(type);
        l.daysKey = static_cast<std::uint16_t>(daysKey);
        l.days = days;
        l.pairs[0] = {static_cast<std::uint16_t>(key1), amount1};
        return l;
    }
    // The work file of the employee pass: the lines not deleted, in order
    // of personal numbers.
    static std::vector<tWageLine> Work(const std::vector<tWageLine>& lines) {
        std::vector<tWageLine> w;
        for (const tWageLine& l : lines)
            if (!IsDeletedLine(l)) w.push_back(l);
        std::stable_sort(w.begin(), w.end(), [](const tWageLine& a, const tWageLine& b) {
            return a.personalNo.view() < b.personalNo.view();
        });
        return w;
    }
    // A number without the blanks and the zero decimals of its mask.
    static std::string Num(Real48 x) {
        std::string s = CutBlanks(FormatNum("#########.##-", x));
        if (s.size() > 3 && s.substr(s.size() - 3) == ".00") s.resize(s.size() - 3);
        else if (s.find('.') != std::string::npos && s.back() == '0') s.pop_back();
        return s.empty() ? "0" : s;
    }
    // A line as "pno type dk:days hk:hours rate | key:amount ...".
    static std::string Text(const tWageLine& l) {
        std::string s = l.personalNo.str() + " " + std::to_string(l.wageType);
        if (l.daysKey) s += " d" + std::to_string(l.daysKey) + ":" + Num(l.days);
        if (l.hoursKey) s += " h" + std::to_string(l.hoursKey) + ":" + Num(l.hours);
        if (IsNonZero(l.rate)) s += " r" + Num(l.rate);
        if (IsNonZero(l.percent)) s += " %" + Num(l.percent);
        for (const tWagePair& p : l.pairs)
            if (p.key) s += " " + std::to_string(p.key) + ":" + Num(p.amount);
        if (!CutBlanks(l.reserve.view()).empty()) s += " " + CutBlanks(l.reserve.view());
        return s;
    }
    static std::vector<std::string> Texts(const std::vector<tWageLine>& lines, std::size_t from = 0) {
        std::vector<std::string> out;
        for (std::size_t i = from; i < lines.size(); ++i) out.push_back(Text(lines[i]));
        return out;
    }
    // Generates the month as F7 does: the recap pass, then the employee
    // pass over the lines as they then stand.
    void Generate(tAutomatData& d) {
        d.employeeChanged.assign(d.employees.size(), false);
        RunRecapPass(d, Context());
        const std::vector<tWageLine> work = Work(d.lines);
        RunEmployeePass(d, work, Context());
    }

    tHolidayCalendar calendar_;
    tGrossMonthValues month_;
};

TEST_F(AutoLinesTest, OneActionGeneratesAndOneCancelsLeavingTheLinesTypedByHand) {
    tAutomatData d;
    tEmployee monthly = Employee("00001", 1);
    monthly.basePay = 30000;
    monthly.bonusPercent = 10;
    monthly.supplement1Key = 120;
    monthly.supplement1 = 1000;
    tEmployee hourly = Employee("00002", 12);
    hourly.basePay = 150;
    hourly.leaveAverage = 200;
    hourly.oldLeaveDays = 3;
    hourly.newLeaveDays = 10;
    d.employees = {monthly, hourly, Employee("00003", 0)};
    const std::vector<tWageLine> typed = {Hand("00001", 13, 3, 2), Hand("00003", 1, 1, 19, 101, 20000),
                                          Hand("00003", 90, 0, 0, 111, 500)};
    d.lines = typed;
    tAttendanceRecap r{};
    r.personalNo = "00002";
    r.holidayDays = 5;
    r.workedDays = 14;
    r.workedHours = 112;
    r.overtime25 = 7.30L;
    d.recap = {r};

    Generate(d);
    EXPECT_EQ(Texts(d.lines, typed.size()), (std::vector<std::string>{
        "00002 63 d3:5 r1600 103:8000",
        "00002 69 d13:2 154:3200",
        // 21 days less the 2 days of holiday typed by hand.
        "00001 91 d1:19 h2:152 %10 101:27143 131:2714 102:0 120:1000",
        "00002 62 d1:14 h2:112 r150 101:16800 131:0 102:0",
        "00002 62 h22:7.5 151:375",
    }));
    EXPECT_TRUE(d.messages.empty());
    EXPECT_EQ(d.employees[1].oldLeaveDays, Real48(0));
    EXPECT_EQ(d.employees[1].newLeaveDays, Real48(8));
    EXPECT_EQ(d.employeeChanged, (std::vector<bool>{false, true, false}));

    const std::size_t count = d.lines.size();
    EXPECT_EQ(CancelAutomaticLines(d), 5);
    ASSERT_EQ(d.lines.size(), count);
    EXPECT_EQ(Texts(std::vector<tWageLine>(d.lines.begin(), d.lines.begin() + 3)), Texts(typed));
    for (std::size_t i = typed.size(); i < count; ++i) EXPECT_TRUE(IsDeletedLine(d.lines[i])) << i;
    // The holiday days go back to the new balance.
    EXPECT_EQ(d.employees[1].newLeaveDays, Real48(13));
    EXPECT_EQ(CancelAutomaticLines(d), 0);
}

TEST_F(AutoLinesTest, LinesOfEachComputationMethod) {
    struct Case {
        std::string name;
        tEmployee employee;
        std::vector<tWageLine> typed;
        std::vector<std::string> made;
    };
    auto with = [](tEmployee e, auto change) {
        change(e);
        return e;
    };
    const Case cases[] = {
        {"hourly bonus below 100 is per hour",
         with(Employee("00010", 2), [](tEmployee& e) { e.basePay = 100; e.bonus = 50; }),
         {},
         {"00010 92 d1:19 h2:152 r100 101:15200 131:7600 102:0", "00010 92 d13:2 154:0"}},
        {"hourly bonus of 5000 by working days",
         with(Employee("00011", 2), [](tEmployee& e) { e.basePay = 100; e.bonus = 5000; e.leaveAverage = 150; }),
         {Hand("00011", 13, 3, 4)},
         {"00011 92 d1:15 h2:120 r100 101:12000 131:3947 102:0", "00011 92 d13:2 r1200 154:2400"}},
        {"supplements by days entered",
         with(Employee("00012", 4),
              [](tEmployee& e) {
                  e.supplement1Key = 120; e.supplement1 = 2000; e.supplement1Affects = 1;
                  e.supplement2Key = 220; e.supplement2 = 80;  // the meal allowance is never made; 18 of 19 days
                  e.supplement3Key = 125; e.supplement3 = 300;
              }),
         {Hand("00012", 1, 1, 18)},
         {"00012 94 120:1895", "00012 94 125:300"}},
        {"first supplement line of method 5 and the holiday compensation",
         with(Employee("00013", 5),
              [](tEmployee& e) { e.supplement1Key = 120; e.supplement1 = 700; e.leaveAverage = 100; }),
         {},
         {"00013 95 120:700", "00013 95 d13:2 r800 154:1600"}},
        {"fixed wage of the working-time account",
         with(Employee("00014", 6), [](tEmployee& e) { e.wtaBalance = 21000; e.hireDate = "11052026"; }),
         {},
         {"00014 96 d1:17 h2:136 112:17000 131:0 102:0"}},
        {"more days not paid than the month has: no negative wage",
         with(Employee("00016", 1), [](tEmployee& e) { e.basePay = 30000; e.hireDate = "11052026"; }),
         {Hand("00016", 13, 3, 19)},
         {}},
        {"a leaver of an earlier month gets no monthly wage and no compensation",
         with(Employee("00015", 1), [](tEmployee& e) { e.basePay = 30000; e.leaveDate = "30042026"; }),
         {},
         {}},
    };
    for (const Case& c : cases) {
        tAutomatData d;
        d.employees = {c.employee};
        d.lines = c.typed;
        Generate(d);
        EXPECT_EQ(Texts(d.lines, c.typed.size()), c.made) << c.name;
    }
}

// A monthly wage of 22 000 from 15 September 2026 (21 working days, the
// holiday of Monday 28 September): its part is 11 of 21 days, 11 524, when
// a holiday counts neither as worked nor in the month; with "MZHM_DNY" "A"
// it is 12 of 22, 12 000, the wage not cut for the holiday (labour code
// 262/2006 Sb. § 115(3)).
TEST_F(AutoLinesTest, AMonthlyWageOfAPartMonthWithAHoliday) {
    struct Case {
        std::string month, hired;
        int working, holidays;
        char holidaysWorked;
        std::string made;
    } const cases[] = {
        {"09", "15092026", 21, 1, 'N', "00040 91 d1:11 h2:88 101:11524 131:0 102:0"},
        {"09", "15092026", 21, 1, 'A', "00040 91 d1:12 h2:96 101:12000 131:0 102:0"},
        // Hired on 11 May 2026 after the holidays of the 1st and the 8th:
        // they are not his days either way, 15 of 19 or of 21.
        {"05", "11052026", 19, 2, 'N', "00040 91 d1:15 h2:120 101:17368 131:0 102:0"},
        {"05", "11052026", 19, 2, 'A', "00040 91 d1:15 h2:120 101:15714 131:0 102:0"},
    };
    for (const Case& c : cases) {
        month_.month = c.month;
        month_.periodWorkingDays = c.working;
        month_.periodHolidays = c.holidays;
        month_.dayFundSwitch = c.holidaysWorked;
        month_.monthDayFund = c.working + (c.holidaysWorked == 'A' ? c.holidays : 0);
        tEmployee h = Employee("00040", 1);
        h.basePay = 22000;
        h.hireDate = c.hired;
        tAutomatData d;
        d.employees = {h};
        Generate(d);
        EXPECT_EQ(Texts(d.lines), std::vector<std::string>{c.made}) << c.hired << c.holidaysWorked;
    }
}

// A new hourly worker, 180 an hour from 1 November 2026, has no average
// yet: F7 pays his holidays on working days (17 November; 24 and 25
// December) at 0, and those lines are the ones the net-wage run names.
TEST_F(AutoLinesTest, ANewHourlyWorkersHolidaysFromAnAverageOf0) {
    struct Case {
        std::string month;
        int working, holidays;
        std::vector<std::string> made;
    } const cases[] = {
        {"11", 20, 1, {"00031 92 d1:20 h2:160 r180 101:28800 131:0 102:0", "00031 92 d13:1 154:0"}},
        {"12", 21, 2, {"00031 92 d1:21 h2:168 r180 101:30240 131:0 102:0", "00031 92 d13:2 154:0"}},
    };
    for (const Case& c : cases) {
        month_.month = c.month;
        month_.periodWorkingDays = c.working;
        month_.periodHolidays = c.holidays;
        month_.monthDayFund = c.working + c.holidays;
        tEmployee l = Employee("00031", 2);
        l.basePay = 180;
        l.hireDate = "01112026";
        tAutomatData d;
        d.employees = {l};
        Generate(d);
        EXPECT_EQ(Texts(d.lines), c.made) << c.month;
        EXPECT_EQ(Texts(LinesPaidFromZeroAverage(d.lines)), std::vector<std::string>{c.made.back()}) << c.month;
    }
}

TEST_F(AutoLinesTest, AttendedDaysOfAMonthlyWageWithTheHolidaysAtMostTheMonthsDays) {
    struct Case {
        long double worked;
        std::string made;
    } const cases[] = {
        {18, "00050 61 d1:20 h2:150 101:28571 131:0 102:0"},
        {20, "00050 61 d1:21 h2:150 101:30000 131:0 102:0"},
    };
    for (const Case& c : cases) {
        tAutomatData d;
        tEmployee e = Employee("00050", 11);
        e.basePay = 30000;
        d.employees = {e, Employee("00051", 11)};  // no recap record: nothing
        tAttendanceRecap r{};
        r.personalNo = "00050";
        r.workedDays = c.worked;
        r.workedHours = 150;
        d.recap = {r};
        Generate(d);
        EXPECT_EQ(Texts(d.lines), std::vector<std::string>{c.made}) << c.worked;
    }
}

TEST_F(AutoLinesTest, HolidayCompensationAndUnpaidDaysByTheDates) {
    struct Case {
        std::string hire, leave, reserve3;
        int compensation;
        long double unpaid;
    } const cases[] = {
        {"01012020", "00000000", "", 2, 0},
        {"01012020", "        ", "052026-01", 1, 0},
        {"01012020", "30042026", "", 0, 21},
        // Leaving on the 5th: the holiday of the 8th is not his; the
        // 17 working days from the 6th on are not paid.
        {"01012020", "05052026", "", 1, 17},
        // Hired on the 11th: 4 working days before; the holidays of the
        // 1st and the 8th fall before his employment.
        {"11052026", "00000000", "", 0, 4},
        // Hired on the 5th: the holiday of the 8th is his.
        {"05052026", "00000000", "", 1, 1},
    };
    for (const Case& c : cases) {
        tEmployee e = Employee("00020", 1);
        e.hireDate = c.hire;
        e.leaveDate = c.leave;
        e.reserve3 = c.reserve3;
        std::vector<std::string> messages;
        EXPECT_EQ(HolidayCompensationDays(e, Context()), c.compensation) << c.hire << " " << c.leave;
        EXPECT_EQ(CountUnpaidDays(e, {}, Context(), messages).days, c.unpaid) << c.hire << " " << c.leave;
    }
}

TEST_F(AutoLinesTest, LinesThatStopTheMonthlyWage) {
    tAutomatData d;
    tEmployee e = Employee("00030", 1);
    e.basePay = 30000;
    d.employees = {e};
    d.lines = {Hand("00030", 22, 11, 2)};
    Generate(d);
    EXPECT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.messages, (std::vector<std::string>{
                              "Os.č.00030 má vykázáno neplac.volno, zbývající mzdu vykažte přes HM - F4."_cp}));
}

TEST_F(AutoLinesTest, RecapLinesAndTheirChecks) {
    tAutomatData d;
    tEmployee short_ = Employee("00040", 0);
    short_.oldLeaveDays = 1;
    short_.newLeaveDays = 3;
    tEmployee ill = Employee("00041", 0);
    ill.leaveAverage = 187.5L;
    d.employees = {short_, ill};
    tWageLine slip = Hand("00041", 32, 8, 8);
    d.lines = {slip};
    tAttendanceRecap a{};
    a.personalNo = "00040";
    a.holidayDays = 5;
    a.unpaidLeaveDays = 2;
    tAttendanceRecap b{};
    b.personalNo = "00041";
    b.sickCalendarDays = 10;
    b.sickWorkingDays = 8;       // the slip's line has it already
    b.careCalendarDays = 3;
    b.careWorkingDays = 3;
    b.obstacleDays = 2;
    b.compensationHours = 4;
    tAttendanceRecap unknown{};
    unknown.personalNo = "99999";
    unknown.holidayDays = 1;
    d.recap = {a, b, unknown};
    d.employeeChanged.assign(2, false);
    RunRecapPass(d, Context());
    EXPECT_EQ(Texts(d.lines, 1), (std::vector<std::string>{
        "00040 66 d11:2 r22400 302:2357.89",
        "00041 65 d15:3 14:3 OCR",
        "00041 67 d5:2 105:3000",
        "00041 67 h21:4 r187.5 105:750",
    }));
    EXPECT_EQ(d.messages, (std::vector<std::string>{"Nedostatečný nárok na dovolenou u osč 00040 Novák Jan. Dořešte!"_cp}));
    EXPECT_EQ(d.employees[0].oldLeaveDays, Real48(1));
    EXPECT_EQ(d.employees[0].newLeaveDays, Real48(3));
}

// A second F7 over a month the automat has made adds nothing, whatever the
// method (the holiday compensation of method 2 and a supplement paid in
// full would otherwise be paid twice); after F9 the same F7 makes the same
// lines again.
TEST_F(AutoLinesTest, ASecondRunAddsNothingAndARunAfterTheCancellationMakesTheSameLines) {
    auto with = [](tEmployee e, auto change) {
        change(e);
        return e;
    };
    struct Case {
        std::string name;
        tEmployee employee;
        std::vector<tAttendanceRecap> recap;
    };
    tAttendanceRecap attended{};
    attended.personalNo = "00011";
    attended.workedDays = 17;
    attended.workedHours = 136;
    attended.holidayDays = 2;
    attended.overtime25 = 2;
    const Case cases[] = {
        {"1 monthly wage with a supplement in full",
         with(Employee("00001", 1), [](tEmployee& e) { e.basePay = 30000; e.supplement1Key = 120; e.supplement1 = 500; }),
         {}},
        {"2 hourly wage and the holiday compensation",
         with(Employee("00002", 2), [](tEmployee& e) { e.basePay = 205; e.leaveAverage = 102.5L; }),
         {}},
        {"3 the holiday compensation alone", with(Employee("00003", 3), [](tEmployee& e) { e.leaveAverage = 200; }), {}},
        {"4 a supplement in full", with(Employee("00004", 4), [](tEmployee& e) { e.supplement1Key = 125; e.supplement1 = 300; }), {}},
        {"5 supplements and the holiday compensation",
         with(Employee("00005", 5),
              [](tEmployee& e) { e.supplement1Key = 120; e.supplement1 = 700; e.leaveAverage = 100; }),
         {}},
        {"6 the fixed wage of the working-time account", with(Employee("00006", 6), [](tEmployee& e) { e.wtaBalance = 21000; }), {}},
        {"11 attended days", with(Employee("00011", 11), [](tEmployee& e) { e.basePay = 30000; e.newLeaveDays = 10; }),
         {attended}},
        {"12 attended hours, holiday and overtime",
         with(Employee("00011", 12), [](tEmployee& e) { e.basePay = 150; e.leaveAverage = 200; e.newLeaveDays = 10; }),
         {attended}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tAutomatData d;
        d.employees = {c.employee};
        d.recap = c.recap;
        Generate(d);
        const std::vector<std::string> first = Texts(d.lines);
        ASSERT_FALSE(first.empty());
        const tEmployee afterFirst = d.employees[0];
        d.messages.clear();
        Generate(d);
        EXPECT_EQ(Texts(d.lines), first);
        EXPECT_TRUE(d.messages.empty());
        // The holiday of the recap is taken once.
        EXPECT_EQ(d.employees[0].newLeaveDays, afterFirst.newLeaveDays);
        EXPECT_EQ(CancelAutomaticLines(d), static_cast<int>(first.size()));
        const std::size_t cancelled = d.lines.size();
        Generate(d);
        EXPECT_EQ(Texts(d.lines, cancelled), first);
        EXPECT_EQ(d.employees[0].newLeaveDays, afterFirst.newLeaveDays);
    }
}

// A wage the automat made before days it should leave out is named with the
// first such line; the lines before it, deleted lines, other employees'
// lines, days it never leaves out (the holiday compensation's key 13) and
// a key of such days that holds no time (a bonus on a line whose days key
// stands at its default) name nothing. An absence of hours alone is named
// by its hours.
TEST_F(AutoLinesTest, AWageMadeBeforeTheDaysItShouldLeaveOutIsNamed) {
    const tWageLine wage = Hand("00001", 91, 1, 21, 101, 30000);
    tWageLine eighth = Hand("00001", 19, 0, 0);
    eighth.pairs[7] = {8, 3};
    tWageLine eighthEmpty = eighth;
    eighthEmpty.pairs[7].amount = 0;
    tWageLine bonus = Hand("00001", 17, 1, 0);
    bonus.hoursKey = 2;
    bonus.pairs[3] = {144, 5000};
    tWageLine holidayHours = Hand("00001", 23, 3, 0);
    holidayHours.hoursKey = 43;
    holidayHours.hours = 4;
    tWageLine deleted = DeletedWageLine();
    struct Case {
        std::string name;
        std::vector<tWageLine> lines;
        std::string named;  // the later line's type, "" for none
    } const cases[] = {
        {"holiday after the wage", {wage, Hand("00002", 23, 3, 1), Hand("00001", 23, 3, 2)}, "23"},
        {"holiday before the wage", {Hand("00001", 23, 3, 2), wage}, ""},
        {"sick leave under the eighth key", {wage, eighth}, "19"},
        {"a day worked on a line of its own", {wage, Hand("00001", 1, 1, 1, 101, 1500)}, "01"},
        {"the holiday compensation", {wage, Hand("00001", 92, 13, 2)}, ""},
        {"another employee's holiday", {wage, Hand("00002", 23, 3, 2)}, ""},
        {"a deleted line", {wage, deleted}, ""},
        {"the wage cancelled", {deleted, Hand("00001", 23, 3, 2)}, ""},
        {"a bonus after the wage", {wage, bonus}, ""},
        {"a bonus beside a holiday before the wage", {Hand("00001", 23, 3, 2), wage, bonus}, ""},
        {"a bonus, then a holiday after the wage", {wage, bonus, Hand("00001", 23, 3, 2)}, "23"},
        {"hours of holiday alone", {wage, holidayHours}, "23"},
        {"an eighth key of sick days without days", {wage, eighthEmpty}, ""},
    };
    for (const Case& c : cases) {
        const std::vector<tStaleAutomatWage> stale = StaleAutomatWages(c.lines);
        ASSERT_EQ(stale.size(), c.named.empty() ? 0u : 1u) << c.name;
        if (!stale.empty()) {
            EXPECT_EQ(FormatNumZero("@@", stale[0].later.wageType), c.named) << c.name;
        }
    }
    const std::vector<tWageLine> lines = {wage, Hand("00001", 23, 3, 2)};
    EXPECT_EQ(StaleAutomatWagesText(StaleAutomatWages(lines)),
              "Mzdy vzniklé automatem nejsou kráceny o doby vykázané po nich:\n"_cp +
              "os.č. 00001  TM 91  21.0 dne, po něm TM 23   2.0 dne"_cp);
    const std::vector<tWageLine> hours = {wage, bonus, holidayHours};
    EXPECT_EQ(StaleAutomatWagesText(StaleAutomatWages(hours)),
              "Mzdy vzniklé automatem nejsou kráceny o doby vykázané po nich:\n"_cp +
              "os.č. 00001  TM 91  21.0 dne, po něm TM 23   4.0 hod"_cp);
}

// Made anew for the employee named: his automatic lines cancelled (the
// holiday of the recap given back and taken again), then made with the
// days entered after them left out; the other employees' lines stay.
TEST_F(AutoLinesTest, TheLinesOfTheEmployeeNamedAreMadeAnewWithTheLaterDaysLeftOut) {
    tAutomatData d;
    tEmployee salaried = Employee("00001", 1);
    salaried.basePay = 52000;
    salaried.newLeaveDays = 20;
    tEmployee other = Employee("00002", 1);
    other.basePay = 42000;
    d.employees = {salaried, other};
    tAttendanceRecap r{};
    r.personalNo = "00001";
    r.holidayDays = 1;
    d.recap = {r};
    Generate(d);
    d.lines.push_back(Hand("00001", 23, 3, 2));
    const std::vector<tStaleAutomatWage> stale = StaleAutomatWages(d.lines);
    ASSERT_EQ(stale.size(), 1u);
    const std::vector<std::string> redo = {stale[0].wage.personalNo.str()};
    EXPECT_EQ(CancelAutomaticLines(d, redo), 2);
    const std::size_t from = d.lines.size();
    Generate(d);
    // 21 days less 1 of the recap and 2 typed: 18; 52 000 / 21 x 18.
    EXPECT_EQ(Texts(d.lines, from), (std::vector<std::string>{"00001 63 d3:1 103:0",
                                                               "00001 91 d1:18 h2:144 101:44571 131:0 102:0"}));
    EXPECT_EQ(d.employees[0].newLeaveDays, Real48(19));
    EXPECT_TRUE(StaleAutomatWages(d.lines).empty());
    EXPECT_EQ(std::ranges::count_if(d.lines, [](const tWageLine& l) { return Text(l).starts_with("00002 91 d1:21"); }), 1);
}

TEST(Attendance, HoursAndMinutes) {
    EXPECT_NEAR(static_cast<double>(HoursOfHoursMinutes(7.30L)), 7.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(HoursOfHoursMinutes(160.45L)), 160.75, 1e-9);
    EXPECT_EQ(AttendanceRecapFile(3, 2026), "MZDO0326.dta");
}

}  // namespace
}  // namespace zido
