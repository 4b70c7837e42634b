// The entry of a gross-wage line around its wage type: the checks when the
// wage type is left, the confirmation (apprentice keys, job order), the
// lines stored with the driver's type, the holiday balances, and deletion.
#include "gross/WageLineEntry.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "employees/tests/employee_fixture.h"
#include "gross/GrossPeriod.h"
#include "gross/SickLeaveFollowUp.h"
#include "gross/tests/line_texts_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"
#include "services/common/legalyears.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"

namespace zido::testing {
namespace {

namespace lf = line_field;

using Line = FakeLine;

LegalYears DeliveredTable() {
    std::ifstream in(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return LegalYears::OfText(text.str()).value();
}

// The sick-leave lines whose slip compensates hours at an average of 0:
// only a line of wage type 32 that is not deleted, through its own slip
// (number and personal number), which is not deleted and compensates
// hours. The message names them and the card's field by MZ.PAR "MZPRD".
TEST(SlipsWithoutAverage, OnlyTheLinesWhoseOwnSlipPaysZero) {
    const auto line = [](const char* pno, double slipNo, std::uint16_t type = 32) {
        tWageLine l = EmptyWageLine();
        l.personalNo = pno;
        l.wageType = type;
        l.sickSlipNo = slipNo;
        return l;
    };
    const auto slip = [](const char* no, const char* pno, double hours, double average, const char* kind = "NEMOC") {
        tSickSlip2009 s{};
        s.slipNo = no;
        s.personalNo = pno;
        s.kind = kind;
        s.compensationHours = hours;
        s.hourlyAverage = average;
        return s;
    };
    const std::vector<tSickSlip2009> slips = {
        slip("0000001", "00001", 40, 0),   slip("0000002", "00002", 40, 180), slip("0000003", "00003", 0, 0, "MAT.D"),
        slip("0000004", "00004", 40, 0, "....."), slip("0000005", "a0005", 16, 0, "KARAN"),
    };
    struct Case {
        const char* what;
        tWageLine line;
        bool named;
    } const cases[] = {
        {"the slip pays at an average of 0", line("00001", 1), true},
        {"the slip has its average", line("00002", 2), false},
        {"a benefit compensates no hours", line("00003", 3), false},
        {"the slip deleted", line("00004", 4), false},
        {"a quarantine, the personal number in another case", line("A0005", 5), true},
        {"the number of another employee's slip", line("00002", 1), false},
        {"a line of another wage type", line("00001", 1, 31), false},
        {"no slip number", line("00001", 0), false},
        {"a deleted line", [] { tWageLine l = DeletedWageLine(); l.wageType = 32; l.sickSlipNo = 1; return l; }(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<tWageLine> lines = {c.line};
        EXPECT_EQ(LinesOfSlipsWithoutAverage(lines, slips).size(), c.named ? 1u : 0u);
    }
    const std::vector<tSlipLine> named = {{"00001", "0000001"}, {"A0005", "0000005"}};
    const std::string remedy = "Pravděpodobný výdělek zapište do karty pracovníka do pole \"Prům.dov/hod\" a lístek "_cp
                               "opravte: F5 v lístku převezme průměr z karty a náhradu přepočítá."_cp;
    EXPECT_EQ(LinesOfSlipsWithoutAverageText(named, true),
              "Nemocenské lístky bez průměrného výdělku, náhrada mzdy by byla 0 Kč:\nos.č. 00001  lístek 0000001\n"_cp
              "os.č. A0005  lístek 0000005\n"_cp + remedy);
    EXPECT_EQ(SlipWithoutAverageText(slips[0], true),
              "Lístek 0000001 (os.č. 00001) nemá průměrný výdělek, náhrada mzdy je 0 Kč.\n"_cp + remedy);
}

// The lines paid from an average of 0: days or hours under a key of a
// compensation from the average (103, 104, 105, 118, 154) at 0; the
// message names them and the card's field where the probable earnings go.
TEST(LinesPaidFromZeroAverage, OnlyTimePaidAtNothingUnderAnAverageKey) {
    const auto line = [](int type, double days, double hours, std::uint16_t key, double amount) {
        tWageLine l = EmptyWageLine();
        l.personalNo = "00031";
        l.wageType = static_cast<std::uint16_t>(type);
        l.daysKey = days != 0 ? 13 : 0;
        l.days = days;
        l.hoursKey = hours != 0 ? 21 : 0;
        l.hours = hours;
        l.pairs[5] = {key, amount};
        return l;
    };
    struct Case {
        const char* what;
        tWageLine line;
        bool named;
    } const cases[] = {
        {"a holiday on a working day at 0", line(92, 1, 0, 154, 0), true},
        {"the same paid", line(92, 1, 0, 154, 1440), false},
        {"holiday days at 0", line(13, 2, 0, 103, 0), true},
        {"old holiday at 0", line(13, 2, 0, 118, 0), true},
        {"obstacle hours at 0", line(67, 0, 8, 105, 0), true},
        {"training hours at 0", line(24, 0, 8, 104, 0), true},
        {"no days and no hours", line(92, 0, 0, 154, 0), false},
        {"a wage key at 0", line(92, 1, 0, 101, 0), false},
        {"a deleted line", [&] { tWageLine l = line(92, 1, 0, 154, 0); l.personalNo = DeletedWageLine().personalNo; return l; }(),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(PaidFromZeroAverage(c.line), c.named) << c.what;
    const std::vector<tWageLine> named = {line(92, 1, 0, 154, 0), line(67, 0, 8, 105, 0)};
    EXPECT_EQ(LinesPaidFromZeroAverageText(named, true),
              "Řádky placené z průměrného výdělku, průměr je 0 Kč:\nos.č. 00031  TM 92 1.0 dne\n"_cp
              "os.č. 00031  TM 67 8.0 hod\n"_cp
              "Pravděpodobný výdělek zapište do karty pracovníka do pole \"Prům.dov/hod\" a řádky vytvořte znovu "_cp
              "(F9 a F7 v hrubých mzdách), řádek zadaný ručně opravte."_cp);
}

TEST(JobOrder, ShortOrdersGetThePeriodOnce) {
    struct Case {
        const char* answer;
        const char* stored;
    };
    const Case cases[] = {
        {"12", "120326"},
        {" 1 2 ", "120326"},
        // The default of an empty answer is the period itself: it is not
        // appended a second time.
        {"", "0326"},
        {"    ", "0326"},
        {"0326", "0326"},
        {"A0326", "A0326"},
        {"ZAK77", "ZAK77"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompleteJobOrder(c.answer, "03", "2026"), c.stored) << '"' << c.answer << '"';
    EXPECT_TRUE(NeedsJobOrder(1) && NeedsJobOrder(12) && NeedsJobOrder(19) && NeedsJobOrder(40));
    EXPECT_FALSE(NeedsJobOrder(13) || NeedsJobOrder(15) || NeedsJobOrder(32) || NeedsJobOrder(20));
}

TEST(LineChecks, WageTypesFromToDaysAndQuestions) {
    for (int type : {0, 33, 35, 36, 41, -1}) EXPECT_TRUE(RefusedWageType(type)) << type;
    for (int type : {1, 32, 34, 40}) EXPECT_FALSE(RefusedWageType(type)) << type;
    EXPECT_EQ(PaddedFromToDays("5"), "05");
    EXPECT_EQ(PaddedFromToDays("105"), "0105");
    EXPECT_EQ(PaddedFromToDays("0105"), "0105");
    struct Case {
        int method, type;
        bool asks;
    };
    const Case cases[] = {{1, 1, true},  {12, 17, true}, {2, 3, false}, {1, 13, false}, {6, 12, true},
                          {6, 3, false}, {2, 29, true},  {5, 29, true}, {1, 29, false}, {0, 1, false}};
    for (const Case& c : cases) EXPECT_EQ(!AutomatQuestion(c.method, c.type).empty(), c.asks) << c.method << "/" << c.type;
    EXPECT_NE(AutomatQuestion(6, 12).find("konto pracovní doby"_cp), std::string::npos);
    EXPECT_TRUE(AgreementWarning(39, "K").size() > 0);
    EXPECT_TRUE(AgreementWarning(39, "C1").empty());
    EXPECT_TRUE(AgreementWarning(40, "12").size() > 0);
    EXPECT_TRUE(AgreementWarning(40, "11").empty());
    EXPECT_TRUE(AgreementWarning(1, "").empty());
}

TEST(LineChecks, ReducedCapacityMinimumWageByYear) {
    const LegalYears table = DeliveredTable();
    tEmployee e{};
    e.reducedCapacity = " P I";
    struct Case {
        int year;
        const char* capacity;
        long double wage;
    };
    const Case cases[] = {
        {2012, " P I", 8000}, {2015, " P I", 8000}, {2016, "ZTP", 9300},
        // One minimum wage for all from 2017 (nař. vl. 336/2016 Sb.).
        {2017, "PI", 11000}, {2026, "CI", 22400}, {2026, "", 22400}};
    for (const Case& c : cases) {
        GrossMonth().constants = GrossYearConstants(table, c.year, 6, 0);
        e.reducedCapacity = c.capacity;
        e.dailyHours = 0;
        e.leaveAverage = 150;
        GrossMonth().holidayPerHourSwitch = 'A';
        TakeLineEmployee(e);
        EXPECT_EQ(GrossMonth().employeeMinimumWage, c.wage) << c.year << c.capacity;
        EXPECT_EQ(GrossMonth().currentEmployee.dailyHours, 8);
        EXPECT_EQ(GrossMonth().holidayAveragePerDay, 1200);
    }
}

TEST(Confirmation, ApprenticesBookOnTheirKeys) {
    struct Case {
        std::string education, activity;
        bool apprentice;
    };
    const Case cases[] = {{"učeň "_cp, "1", true}, {"Ucen", "", true},     {"UČEŇ"_cp, "", true},
                          {"VŠ"_cp, "99A", true}, {"VŠ"_cp, "1", false}, {"SOU", "9", false}};
    for (const Case& c : cases) {
        tEmployee e{};
        e.education = c.education;
        e.activityKind = c.activity;
        EXPECT_EQ(IsApprentice(e), c.apprentice) << c.education << "/" << c.activity;
    }
}

TEST(LeaveBalances, HolidayLinesTakeTheirDays) {
    struct Case {
        const char* what;
        int type, choice;
        long double days, hours;
        long double oldDays, newDays, oldHours, newHours;      // before
        long double oldDays2, newDays2, oldHours2, newHours2;  // after
    };
    const Case cases[] = {
        {"absence: old first, the rest from new", 22, 0, 5, 10, 3, 10, 4, 80, 0, 8, 0, 74},
        {"absence within the old balance", 22, 0, 2, 4, 3, 10, 8, 80, 1, 10, 4, 80},
        {"absence without an old balance", 22, 1, 2, 16, 0, 10, 0, 80, 0, 8, 0, 64},
        {"old holiday beyond the balance", 13, 0, 5, 40, 3, 10, 24, 80, -2, 10, -16, 80},
        {"new holiday", 23, 0, 2, 16, 3, 10, 24, 80, 3, 8, 24, 64},
        {"paid-out holiday of the old balance", 21, 1, 1, 8, 3, 10, 24, 80, 2, 10, 16, 80},
        {"paid-out holiday of the new balance", 21, 2, 1, 8, 3, 10, 24, 80, 3, 9, 24, 72},
        {"other types take nothing", 1, 1, 1, 8, 3, 10, 24, 80, 3, 10, 24, 80},
    };
    for (const Case& c : cases) {
        tEmployee e{};
        e.oldLeaveDays = c.oldDays;
        e.newLeaveDays = c.newDays;
        e.oldLeaveHours = FormatNum("############.##", Real48(c.oldHours));
        e.newLeaveHours = FormatNum("############.##", Real48(c.newHours));
        TakeLeave(e, c.type, c.choice, c.days, c.hours);
        EXPECT_EQ(e.oldLeaveDays, c.oldDays2) << c.what;
        EXPECT_EQ(e.newLeaveDays, c.newDays2) << c.what;
        EXPECT_EQ(StrToFloatLoose(e.oldLeaveHours.view()), c.oldHours2) << c.what;
        EXPECT_EQ(StrToFloatLoose(e.newLeaveHours.view()), c.newHours2) << c.what;
        // A zero balance of hours is kept as blanks.
        if (c.oldHours2 == 0) {
            EXPECT_EQ(e.oldLeaveHours.str(), std::string(15, ' ')) << c.what;
        }
    }
    tEmployee e{};
    e.newLeaveDays = 18;
    e.oldLeaveDays = 1;
    GiveBackLeaveDays(e, 5);
    EXPECT_EQ(e.newLeaveDays, 20);
    EXPECT_EQ(e.oldLeaveDays, 4);
}

TEST(DriverLines, MaintenanceAndWaitingFollowTheKilometres) {
    tWageLine confirmed = EmptyWageLine();
    confirmed.personalNo = "00007";
    confirmed.wageType = 11;
    confirmed.costCentre = "00100";
    confirmed.fromToDays = "0131";
    confirmed.jobOrder = "Z1";
    confirmed.reserve = "R";
    confirmed.days = 21;
    confirmed.hours = 168;
    confirmed.rate = 5.5L;
    confirmed.pairs[0] = {116, Real48(677)};
    confirmed.pairs[1] = {131, Real48(1000)};
    confirmed.pairs[7] = {70, Real48(123)};
    const std::vector<tWageLine> lines = DriverExtraLines(confirmed, {123, 5.5L, 2.5L, 101, 0, 0});
    ASSERT_EQ(lines.size(), 2u);
    const tWageLine& m = lines[0];
    EXPECT_EQ(int{m.pairs[0].key}, 114);
    EXPECT_EQ(m.pairs[0].amount, 253);  // 252.5 away from zero
    EXPECT_EQ(int{m.pairs[7].key}, 30);
    EXPECT_EQ(m.pairs[7].amount, 2.5L);
    EXPECT_EQ(m.rate, 101);
    const tWageLine& w = lines[1];
    // Zero waiting still gives its line.
    EXPECT_EQ(int{w.pairs[0].key}, 117);
    EXPECT_EQ(w.pairs[0].amount, 0);
    EXPECT_EQ(int{w.pairs[7].key}, 28);
    for (const tWageLine& l : lines) {
        EXPECT_EQ(int{l.wageType}, 11);
        EXPECT_EQ(l.costCentre.str(), "00100");
        EXPECT_EQ(l.fromToDays.str(), "0131");
        EXPECT_EQ(l.jobOrder.str().substr(0, 2), "Z1");
        EXPECT_EQ(l.reserve.str().substr(0, 1), "R");
        EXPECT_EQ(l.days + l.hours, 0);
        for (int i = 1; i < 7; ++i) EXPECT_EQ(l.pairs[i].key + l.pairs[i].amount, 0) << i;
    }
}

// The month's lines and the employees in a data folder.
class WageLineFiles : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        tEmployee a = EmployeeRecord("00001", "Adamová Jana"_cp);
        a.oldLeaveDays = 3;
        a.newLeaveDays = 18;
        a.sickLeaveInfo = "NEM0104261200  ";
        WriteEmployees({a, EmployeeRecord("00002", "Beneš Petr"_cp)});
        GrossMonth().month = "03";
        GrossMonth().year = "2026";
    }
    static tWageLine Made(const std::string& pno, int type, long double days = 0, long double slip = 0) {
        tWageLine l = EmptyWageLine();
        l.personalNo = pno;
        l.wageType = static_cast<std::uint16_t>(type);
        l.days = days;
        l.sickSlipNo = slip;
        l.pairs[0] = {101, Real48(1000)};
        return l;
    }
    std::vector<tWageLine> Lines() { return ReadFile<tWageLine>("MzHM.dta"); }
    tEmployee Adamova() { return Employees()[0]; }
    ScopedModules modules_;
};

TEST_F(WageLineFiles, TheDriverStoresThreeLinesAndAHolidayTakesItsDays) {
    PendingDriverValues() = {100, 5, 2, 150, 1, 120};
    StoreNewLine(Made("00002", 11), 0);
    tWageLine absence = Made("00001", 22, 5);
    absence.hours = 40;
    StoreNewLine(absence, 0);
    const std::vector<tWageLine> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].pairs[0].amount, 300);
    EXPECT_EQ(lines[2].pairs[0].amount, 120);
    EXPECT_EQ(int{lines[3].wageType}, 22);
    EXPECT_EQ(Adamova().oldLeaveDays, 0);
    EXPECT_EQ(Adamova().newLeaveDays, 16);
    EXPECT_TRUE(Locks().empty());
}

// A line is stored with what goes with it or not at all: killed at every
// step of the store (in a station of its own), the next start finds the
// month's lines and the employee file both as before or both as after one
// whole store: the holiday's days taken with its line, the driver's further
// lines with the first, the days a correction gives back with the line.
TEST_F(WageLineFiles, AStoreKilledAtEveryStepLeavesBothFilesOldOrBothNew) {
    tWageLine taken = Made("00001", 22, 5);
    taken.hours = 40;
    WriteFile<tWageLine>("MzHM.dta", {Made("00002", 1), taken});
    const std::pair<std::string, std::string> before{Read("data/MzHM.dta"), Read("data/pr2000.dta")};
    const auto files = [this] { return std::pair<std::string, std::string>{Read("data/MzHM.dta"), Read("data/pr2000.dta")}; };
    tWageLine shorter = taken;
    shorter.days = 3;
    shorter.hours = 24;
    // Each action with the number of its records written.
    struct Case {
        std::string what;
        std::function<void()> action;
        int records;
    } const cases[] = {
        {"a holiday line with the days it takes", [&] { StoreNewLine(taken, 0); }, 2},
        {"a driver's line with its further lines", [&] { StoreNewLine(Made("00002", 11), 0); }, 3},
        {"a holiday line corrected with the days it gives back",
         [&] { ASSERT_TRUE(StoreCorrectedLine(2, taken, shorter, 1).ok()); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PendingDriverValues() = {100, 5, 2, 150, 1, 120};
        c.action();
        const std::pair<std::string, std::string> after = files();
        ASSERT_NE(after.first, before.first);
        ASSERT_EQ(after.second != before.second, c.records == 2);
        bool ranThrough = false;
        int completedLater = 0;
        for (int killAt = 1; killAt < 20 && !ranThrough; ++killAt) {
            Write("data/MzHM.dta", before.first);
            Write("data/pr2000.dta", before.second);
            const int status = RunAsStation02([&] {
                Modules().Register(handover::kJournalStep, [killAt](int step) {
                    if (step == killAt) ::raise(SIGKILL);
                });
                c.action();
                return 0;
            });
            ranThrough = status == 0;
            // The next start of a station completes what the killed one began.
            EXPECT_TRUE(FinishJournals());
            const std::pair<std::string, std::string> now = files();
            EXPECT_TRUE(now == before || now == after) << "killed at step " << killAt;
            if (now == after && !ranThrough) ++completedLater;
            if (killAt > 1) {
                EXPECT_EQ(now, after) << "killed at step " << killAt << ", after the journal was in place";
            }
        }
        EXPECT_TRUE(ranThrough);
        // The journal in place, each record written, the journal removed.
        EXPECT_EQ(completedLater, c.records + 2);
        Write("data/MzHM.dta", before.first);
        Write("data/pr2000.dta", before.second);
    }
}

// A sick-leave line (type 32) is stored with its new slip, held since the
// slip editor confirmed it, and with the employee's carry-over and the
// decision number under it: killed at every change of a file, the next
// start finds the slips, the employees, the decision numbers and the lines
// all as before or all as after. A slip left without its line would make
// the next line take a new slip with the next number.
TEST_F(WageLineFiles, ASickLeaveLineKilledAtEveryChangeLeavesItsSlipAndEmployeeOldOrNew) {
    WriteFile<tWageLine>("MzHM.dta", {Made("00002", 1)});
    tSickSlip2009 first{};
    first.slipNo = "0000001";
    first.personalNo = "00002";
    WriteFile<tSickSlip2009>(std::string(kSlip2009File), {first});
    Write("data/" + std::string(kSlipDecisionFile), "NEM280226016012 : ROZ-1\r\n");
    const std::vector<std::string> names = {"MzHM.dta", "pr2000.dta", std::string(kSlip2009File),
                                            std::string(kSlipDecisionFile)};
    const auto files = [&] {
        std::vector<std::string> f;
        for (const std::string& n : names) f.push_back(Read("data/" + n));
        return f;
    };
    const std::vector<std::string> before = files();
    tSickSlip2009 slip{};
    slip.slipNo = "0000002";
    slip.personalNo = "00001";
    slip.decisionNo = "ROZ-2";
    const auto store = [&] {
        tHeldSickLeave& held = HeldSickLeave();
        const char* bytes = reinterpret_cast<const char*>(&slip);
        held.slip.assign(bytes, bytes + sizeof slip);
        held.employee = true;
        held.personalNo = "00001";
        held.marker = "NEMOC";
        held.info = "NEM310326019015";
        held.reserve = "032026- 2      ";
        held.decisionNo = "ROZ-2";
        StoreNewLine(Made("00001", 32, 10, 2), 0);
    };
    store();
    const std::vector<std::string> after = files();
    for (std::size_t i = 0; i < names.size(); ++i) ASSERT_NE(after[i], before[i]) << names[i];
    ASSERT_EQ(ReadFile<tSickSlip2009>(std::string(kSlip2009File)).size(), 2u);
    EXPECT_EQ(Adamova().sickLeaveInfo.str(), "NEM310326019015");
    EXPECT_EQ(ParGet(DataPath(kSlipDecisionFile), "NEM310326019015"), "ROZ-2");
    EXPECT_TRUE(HeldSickLeave().slip.empty());
    ResetKeyFiles();
    bool ranThrough = false;
    for (int killAt = 1; killAt < 100 && !ranThrough; ++killAt) {
        for (std::size_t i = 0; i < names.size(); ++i) Write("data/" + names[i], before[i]);
        const int status = RunAsStation02([&] {
            KillAtFileChange(killAt);
            store();
            KillAtFileChange(0);
            return 0;
        });
        ASSERT_TRUE(status == 0 || status == -1);
        ranThrough = status == 0;
        EXPECT_TRUE(FinishJournals());
        const std::vector<std::string> now = files();
        EXPECT_TRUE(now == before || now == after) << "killed at change " << killAt;
    }
    EXPECT_TRUE(ranThrough);
}

TEST_F(WageLineFiles, ANewLineWaitsWhileAnotherStationStoresOne) {
    OtherStationHolds("MZHM", 'W');
    waits_.OnWait([&] { OtherStationEnds(); });
    StoreNewLine(Made("00002", 1), 0);
    ASSERT_EQ(waits_.shown().size(), 1u);
    EXPECT_EQ(waits_.shown()[0].text.substr(0, 14), "Soubor MZHM   ");
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Locks().empty());
}

TEST_F(WageLineFiles, DeletionMarksTheLineAndGivesBackWhatTheLineTook) {
    WriteFile<tWageLine>("MzHM.dta", {Made("00001", 13, 2), Made("00001", 68, 5), Made("00001", 30, 10, 4711),
                                      Made("00002", 1)});
    // Storno types are refused without a question.
    EXPECT_FALSE(DeleteWageLine(1));
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0], "Pro tento typ mzdy musíte použít storno"_cp);
    // "No" deletes nothing.
    rig.script.Wait(20).Type("n");
    EXPECT_FALSE(DeleteWageLine(4));
    EXPECT_EQ(Lines()[3].personalNo.str(), "00002");
    // An attendance absence gives its days back, the new balance capped.
    rig.script.Wait(20).Type("a");
    EXPECT_TRUE(DeleteWageLine(2));
    EXPECT_TRUE(IsDeletedLine(Lines()[1]));
    EXPECT_EQ(Adamova().newLeaveDays, 20);
    EXPECT_EQ(Adamova().oldLeaveDays, 6);
    // A sick-leave line whose slip is not found is deleted all the same, and
    // the employee's sick-leave record is cleared.
    rig.script.Wait(20).Type("a");
    EXPECT_TRUE(DeleteWageLine(3));
    EXPECT_EQ(messages_.messages().back(), "Záznam v nemocenských lístcích nenalezen!"_cp);
    EXPECT_TRUE(IsDeletedLine(Lines()[2]));
    EXPECT_EQ(Adamova().sickLeaveInfo.str(), std::string(15, ' '));
    // The slip editors remove the slip of the line.
    double removed = 0;
    Modules().Register(kSickSlipDelete, [&](double slip, bool rules2008) {
        removed = rules2008 ? slip : -slip;
        return true;
    });
    WriteFile<tWageLine>("MzHM.dta", {Made("00002", 32, 3, 815)});
    rig.script.Wait(20).Type("a");
    EXPECT_TRUE(DeleteWageLine(1));
    EXPECT_EQ(removed, -815);
    EXPECT_EQ(Lines().size(), 1u);
    // A line the list still shows but another station deleted meanwhile.
    EXPECT_FALSE(DeleteWageLine(1));
    EXPECT_EQ(messages_.messages().back(), std::string(kLineDeletedMeanwhile));
}

// Two stations delete one line: station 02 deletes or corrects the line
// while station 01 is asked "Zrušit záznam?". Station 01's yes then deletes
// nothing and says what happened: the days of an attendance absence go
// back once, and the days of a line whose type was corrected to one that
// takes none are not given back at all. Esc on the question changes nothing.
TEST_F(WageLineFiles, ADeletionOfALineAnotherStationDeletedOrChangedMeanwhileIsRefused) {
    const tWageLine absence = Made("00001", 68, 5);
    tWageLine corrected = Made("00001", 1);
    corrected.costCentre = "00200";
    const std::string linePath = DataPath("MzHM.dta");
    struct Case {
        std::string what;
        std::function<int()> station02;  // none: station 02 does nothing
        bool yes;
        std::string says;  // empty: no message
        tWageLine line;
        int newDays, oldDays;
    } const cases[] = {
        {"Esc on the question", nullptr, false, "", absence, 18, 3},
        {"the line deleted by station 02", [&] { return DeleteAskedLine(1, absence).ok() ? 0 : 1; }, true,
         std::string(kLineDeletedMeanwhile), DeletedWageLine(), 20, 6},
        {"the line's type corrected by station 02",
         [&] {
             const ScopedDataLock held(UpdateLockName(linePath), "W");
             return StoreCorrectedLine(1, absence, corrected, 0).ok() ? 0 : 1;
         },
         true, std::string(kLineChangedMeanwhile), corrected, 18, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile<tWageLine>("MzHM.dta", {absence});
        tEmployee a = Adamova();
        a.oldLeaveDays = 3;
        a.newLeaveDays = 18;
        WriteEmployees({a, Employees()[1]});
        messages_.clear();
        int station02 = 0;
        rig.script.Wait(20).Then([&] {
            EXPECT_TRUE(rig.script.Shows("Zrušit záznam?"_cp));
            if (c.station02) station02 = RunAsStation02(c.station02);
        });
        if (c.yes) rig.script.Type("a");
        else rig.script.Key(forms::kVkEscape);
        EXPECT_FALSE(DeleteWageLine(1));
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(station02, 0);
        EXPECT_EQ(messages_.messages(), c.says.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.says});
        ASSERT_EQ(Lines().size(), 1u);
        EXPECT_EQ(std::memcmp(&Lines()[0], &c.line, sizeof c.line), 0);
        EXPECT_EQ(Adamova().newLeaveDays, c.newDays);
        EXPECT_EQ(Adamova().oldLeaveDays, c.oldDays);
        EXPECT_TRUE(Locks().empty());
    }
}

// The deletion holds the lock of every correction of a line from its second
// reading to its write: a station whose correction is under way is waited
// for, and the line is read again after it.
TEST_F(WageLineFiles, ADeletionWaitsForACorrectionUnderWayAndReadsTheLineAfterIt) {
    const tWageLine absence = Made("00001", 68, 5);
    WriteFile<tWageLine>("MzHM.dta", {absence});
    tWageLine shorter = absence;
    shorter.days = 2;
    OtherStationHolds("MZHM.DTA+", 'W');
    waits_.OnWait([&] {
        WriteFile<tWageLine>("MzHM.dta", {shorter});
        OtherStationEnds();
    });
    rig.script.Wait(20).Type("a");
    EXPECT_FALSE(DeleteWageLine(1));
    ASSERT_EQ(waits_.shown().size(), 1u);
    EXPECT_EQ(waits_.shown()[0].text.substr(0, 17), "Soubor MZHM.DTA+ ");
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{std::string(kLineChangedMeanwhile)});
    EXPECT_EQ(Lines()[0].days, 2);
    EXPECT_EQ(Adamova().newLeaveDays, 18);
    EXPECT_TRUE(Locks().empty());
}

TEST_F(WageLineFiles, ConfirmationAsksTheJobOrderAndChecksTheList) {
    std::string zakran(87, ' ');
    zakran[0] = 5;
    zakran.replace(1, 5, "Z0001");
    Write("data/zakran.dta", zakran);
    Line line;
    line.texts[lf::kWageType] = "01";
    std::string last = "Z0001";
    GrossMonth().currentEmployee = EmployeeRecord("00001", "Adamová Jana"_cp);
    // The offered job order confirmed as it is: listed, no message.
    rig.script.Wait(20).Key(forms::FunctionKey(2));
    EXPECT_TRUE(ConfirmLine(line, last));
    EXPECT_EQ(line.Text(lf::kJobOrder), "Z0001");
    EXPECT_TRUE(messages_.messages().empty());
    // Esc withdraws the confirmation: the line and the job order offered
    // next stay as they were, whatever was typed in the form.
    last = "";
    rig.script.Wait(20).Key(forms::kVkEnd);
    rig.script.Wait(20).Type("12").Key(forms::kVkEscape);
    EXPECT_FALSE(ConfirmLine(line, last));
    EXPECT_EQ(line.Text(lf::kJobOrder), "Z0001");
    EXPECT_EQ(last, "");
    // A short answer gets the period.
    rig.script.Wait(20).Key(forms::kVkEnd);
    rig.script.Wait(20).Type("12").Key(forms::FunctionKey(2));
    EXPECT_TRUE(ConfirmLine(line, last));
    EXPECT_EQ(line.Text(lf::kJobOrder), "120326");
    EXPECT_EQ(messages_.messages().back(), "POZOR! Zakázka 120326 není v seznamu zakázek."_cp);
    // Apprentices book their keys; types without a job order ask nothing.
    GrossMonth().currentEmployee.education = "učeň  "_cp;
    line.texts[lf::kWageType] = "13";
    line.texts[lf::kJobOrder] = "";
    ConfirmLine(line, last);
    EXPECT_EQ(line.Text(lf::PairKey(1)) + line.Text(lf::PairKey(2)) + line.Text(lf::PairKey(3)), "263264265");
    EXPECT_EQ(line.Text(lf::kJobOrder), "");
}

TEST_F(WageLineFiles, AnUnknownPersonalNumberIsEmptiedAndAKnownOneGivesTheCentre) {
    Line line;
    std::string text = "00099";
    EXPECT_TRUE(LeavePersonalNo(line, nullptr, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(messages_.messages().back(), "Toto osobní číslo není v pracovnících."_cp);
    tEmployee e = EmployeeRecord("00001", "Adamová Jana"_cp);
    e.costCentre = "00120";
    text = "00001";
    EXPECT_FALSE(LeavePersonalNo(line, &e, text));
    EXPECT_EQ(line.Text(lf::kCostCentre), "00120");
    EXPECT_EQ(line.Text(lf::kJobOrder), "00120" + std::string(15, ' '));
    // A correction keeps the line's own.
    line.existing = true;
    e.costCentre = "00999";
    LeavePersonalNo(line, &e, text);
    EXPECT_EQ(line.Text(lf::kCostCentre), "00120");
}

TEST_F(WageLineFiles, LeavingTheWageTypeChecksItFirst) {
    int dialogs = 0;
    SetTypeDialogRunner([&](const tWageTypeUnit&, tTypeValues&, bool) {
        ++dialogs;
        return false;
    });
    Line line;
    line.texts[lf::kWageType] = "33";
    tWageTypeExit exit = LeaveWageTypeField(line, -1, false);
    EXPECT_TRUE(exit.invalid);
    EXPECT_EQ(messages_.messages().back(), "Chybný typ mzdy"_cp);
    EXPECT_EQ(line.Text(lf::kWageType), "");
    EXPECT_EQ(line.states[lf::kFromTo] + line.states[lf::kSickSlip], 2);  // open for free entry
    // Upwards: no check and no dispatch for a type without a dialog.
    line.texts[lf::kWageType] = "99";
    exit = LeaveWageTypeField(line, -1, true);
    EXPECT_FALSE(exit.invalid);
    EXPECT_EQ(line.Text(lf::kWageType), "99");
    // A correction keeps its type.
    line.texts[lf::kWageType] = "05";
    LeaveWageTypeField(line, 1, false);
    EXPECT_EQ(messages_.messages().back(), "Typ mzdy měnit nemůžete."_cp);
    EXPECT_EQ(line.Text(lf::kWageType), "01");
    EXPECT_EQ(line.states[lf::kDaysKey], 0);
    EXPECT_EQ(dialogs, 1);
    // "No" to the automat's question goes back to the personal number.
    GrossMonth().currentEmployee.grossMethod = 1;
    rig.script.Wait(20).Type("n");
    line.texts[lf::kWageType] = "2";
    exit = LeaveWageTypeField(line, -1, false);
    EXPECT_TRUE(exit.backToPersonalNo);
    EXPECT_EQ(dialogs, 1);
    SetTypeDialogRunner({});
}

}  // namespace
}  // namespace zido::testing
