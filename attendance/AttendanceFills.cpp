// The checks and the automatic fills of the attendance window.
#include "attendance/AttendanceFills.h"

#include "attendance/AttendanceRecapRules.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/AttendanceTime.h"

namespace zido {

namespace {

// The trailing blanks fill columns 1-10 completely, so writing this mark overwrites an older text
// there and ends just where the plan's mark begins.
constexpr std::string_view kArrivalsMark = "AUT-POP   ";
constexpr std::string_view kPlanMark = "AUT-PLÁN"_cpv;
constexpr std::size_t kPlanMarkAt = 10;

bool NoAbsence(const tAttendanceDay& d) { return d.absence.view() == "   "; }

// The second note with `text` at `at`, blanks before it where the note is
// shorter, cut to its 50 characters.
void PutIntoNote2(tAttendanceDay& d, std::size_t at, std::string_view text) {
    // A 4-character note that gets the 8-character plan mark at 10 first grows to 18, with blanks
    // between the two; without the resize, replace would throw for a position past the end.
    std::string note = d.note2.str();
    if (note.size() < at + text.size()) note.resize(at + text.size(), ' ');
    note.replace(at, text.size(), text);
    d.note2 = note.substr(0, 50);
}

// A value the day does not have yet.
void FillIfNone(Real48& field, long double value) {
    if (static_cast<long double>(field) == 0) field = value;
}

long double SettingTime(const AttendanceEmployeeData& e, std::string_view key) {
    return StrToFloatLoose(AttendanceSetting(e.settings, key));
}

}  // namespace

// A time of 0 means not entered. The H.MM values are compared directly, as they sort like the
// times they stand for. 22.00 to 6.00 is a problem on a day shift but passes on a night one.
std::vector<std::string> CheckAttendanceTimes(const tAttendanceDay& d) {
    const long double a1 = d.arrival1, d1 = d.departure1, a2 = d.arrival2, d2 = d.departure2;
    const bool night = UpperCz(d.shift.view()).starts_with("N");
    std::vector<std::string> problems;
    if (a1 == 0 && d1 != 0) problems.emplace_back("chybí příchod 1"_cp);
    if (a2 == 0 && d2 != 0) problems.emplace_back("chybí příchod 2"_cp);
    if (a1 != 0 && d1 == 0) problems.emplace_back("chybí odchod 1"_cp);
    if (a2 != 0 && d2 == 0) problems.emplace_back("chybí odchod 2"_cp);
    if (a1 != 0 && d1 != 0 && d1 < a1 && !night) problems.emplace_back("odchod 1 je dřív než příchod 1"_cp);
    if (a2 != 0 && d2 != 0 && d2 < a2 && !night) problems.emplace_back("odchod 2 je dřív než příchod 2"_cp);
    if (d1 != 0 && a2 != 0 && a2 < d1) problems.emplace_back("odchod 1 je později než příchod 2"_cp);
    if (!RemoveBlanks(d.absence.view()).empty() && a1 + d1 + a2 + d2 > 0)
        problems.emplace_back("má poznačeno volno i přítomnost v práci"_cp);
    return problems;
}

std::string AttendanceCheckLine(const tAttendanceDay& d, std::string_view problem) {
    return "Den:" + FormatNum("##", d.day) + "-" + CutBlanks(d.name.view()) + " : " + std::string(problem);
}

// Compared without the mark's trailing blanks, so a note that lost them still counts.
bool FilledArrivalsAutomatically(const tAttendanceDay& d) { return d.note2.view().starts_with("AUT-POP"); }

bool FilledPlanAutomatically(const tAttendanceDay& d) {
    const std::string_view note = d.note2.view();
    // The length is tested first because substr throws when it starts beyond the end of a shorter
    // note.
    return note.size() >= kPlanMarkAt + kPlanMark.size() && note.substr(kPlanMarkAt, kPlanMark.size()) == kPlanMark;
}

// With a group the planned shift start decides, even at a weekend; without one, the weekday and
// the holiday code do.
bool FillHalfHourBreak(tAttendanceDay& d) {
    const bool due = !RemoveBlanks(d.group.view()).empty()
                         ? static_cast<long double>(d.shiftFrom) != 0
                         : !IsAttendanceWeekend(d) && UpperCz(d.absence.view()) != "SVA";
    // 0.30 has no exact binary form, so the comparison uses the value as Real48 rounds it. Against
    // the plain literal a break already set would look different and the day would be reported as
    // changed on every run.
    const Real48 halfHour(0.30L);
    if (!due || static_cast<long double>(d.breakTime) == static_cast<long double>(halfHour)) return false;
    d.breakTime = 0.30L;
    return true;
}

bool FillArrivalsOfDay(tAttendanceDay& d, const AttendanceEmployeeData& e, const GroupShiftPlan& plan,
                       const ArrivalFillValues& values) {
    // A group without its plan is the caller's to tell: nothing changes.
    if (e.found && e.Grouped() && !plan.plan) return false;
    bool written = false;
    if (e.found && e.Grouped()) {
        const tShiftPlan& p = *plan.plan;
        // A day outside 1 to 31 gets an empty code, which matches no shift, so the plan's array is
        // never read out of bounds.
        const std::string code = d.day >= 1 && d.day <= 31 ? p.days[d.day - 1].str() : std::string();
        // Points at the start of a from/to pair: times[1] is read as the end, so in tShiftPlan
        // each of these fields must be followed directly by its end time.
        const Real48* times = code == "R" ? &p.morningFrom : code == "O" ? &p.afternoonFrom : code == "N" ? &p.nightFrom : nullptr;
        // A free day of the plan keeps whatever was typed for it.
        if (times) {
            d.arrival1 = times[0];
            d.departure1 = times[1];
            // The plan's break is stored unconverted; ComputeAttendanceDay later divides a break
            // above 1 by 100, so 30 becomes 0.30.
            d.breakTime = static_cast<long double>(p.breakMinutes);
        }
        // Set for a free day too, so a grouped day gets the mark even when none of its times
        // changed.
        written = true;
    }
    ArrivalFillValues own = values;
    // The employee's settings replace the dialog's values as a set: one that reads as 0 leaves its
    // time at 0 and does not fall back to the dialog.
    if (e.found && !e.Grouped() && e.HasSettings()) {
        own = {.arrival1 = SettingTime(e, "Př1"_cp),
               .departure1 = SettingTime(e, "Od1"),
               .arrival2 = SettingTime(e, "Př2"_cp),
               .departure2 = SettingTime(e, "Od2"),
               .breakTime = SettingTime(e, "Přest"_cp)};
    }
    // Grouped days pass here as well, after the plan, so whatever the plan left at 0, such as the
    // second pair, takes the dialog's values.
    if (NoAbsence(d) && !IsAttendanceWeekend(d)) {
        FillIfNone(d.arrival1, own.arrival1);
        FillIfNone(d.departure1, own.departure1);
        FillIfNone(d.arrival2, own.arrival2);
        FillIfNone(d.departure2, own.departure2);
        FillIfNone(d.breakTime, own.breakTime);
        written = true;
    }
    if (written) PutIntoNote2(d, 0, kArrivalsMark);
    return written;
}

bool FillPlanOfDay(tAttendanceDay& d, const AttendanceEmployeeData& e, const GroupShiftPlan& plan,
                   const PlanFillValues& values, const AttendanceMonthPeriod& period) {
    if (!e.found) return false;
    if (e.Grouped()) {
        if (!plan.plan) return false;
        PlanAttendanceDay(d, d.day, plan, period);
        // Assigned after the plan is applied and without a test for existing content, so the
        // employee's own data replaces what the day held.
        d.overtimeType = AttendanceSetting(e.settings, "T").substr(0, 1);
        d.foreman = e.foreman;
        d.group = e.group;
    } else if (!e.HasSettings()) {
        return false;
    } else if (NoAbsence(d) && !IsAttendanceWeekend(d)) {
        // A working day of an employee with his own times and no plan.
        ShiftFromSettings(d, e, 8);
    } else {
        // Reached by an employee with settings but no group, at a weekend or on a day with an
        // absence code. What is already entered stays, except the overtime type, which is
        // overwritten.
        FillIfNone(d.shiftFrom, values.shiftFrom);
        FillIfNone(d.shiftTo, values.shiftTo);
        FillIfNone(d.shiftHours, values.shiftHours);
        FillIfNone(d.correction, values.correction);
        if (RemoveBlanks(d.foreman.view()).empty()) d.foreman = values.foreman;
        if (RemoveBlanks(d.group.view()).empty()) d.group = values.group;
        d.overtimeType = values.overtimeType.substr(0, 1);
    }
    PutIntoNote2(d, kPlanMarkAt, kPlanMark);
    return true;
}

// The worked hours and overtime are computed from these times, so they go with them. Ten blanks
// remove just the arrivals mark; a plan mark from column 11 on survives.
void ClearArrivalsOfDay(tAttendanceDay& d) {
    d.arrival1 = d.departure1 = d.arrival2 = d.departure2 = Real48();
    d.breakTime = Real48();
    d.workedHours = Real48();
    d.overtime25 = d.overtime50 = d.overtime100 = Real48();
    PutIntoNote2(d, 0, std::string(10, ' '));
}

void ClearPlanOfDay(tAttendanceDay& d) {
    d.shiftFrom = d.shiftTo = Real48();
    d.shiftHours = Real48();
    d.correction = Real48();
    d.foreman = std::string(10, ' ');
    // A blank group also changes later handling: FillHalfHourBreak and ComputeAttendanceDay then
    // treat the day as one without a group.
    d.group = std::string(10, ' ');
    d.overtimeType = " ";
    // Forty blanks from offset 10 reach the note's 50th character, so text typed after the plan
    // mark is erased too, while the arrivals mark stays.
    PutIntoNote2(d, kPlanMarkAt, std::string(40, ' '));
}

}  // namespace zido
