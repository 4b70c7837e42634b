#include "attendance/AttendanceRecapRules.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/records/AttendanceTime.h"

namespace zido {

namespace {

constexpr int kDayMinutes = 1440;

// A time written in an interruption ("23.30"): the whole hours before the
// point and the two digits after it.
struct tClockText {
    int hours = 0, minutes = 0;
    int Total() const { return hours * 60 + minutes; }
};
// Every day of a month passes here several times: the texts are read in
// place, without copies.
std::string_view WithoutBlanksAround(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

tClockText ClockOfText(std::string_view text) {
    tClockText t;
    const std::string_view s = WithoutBlanksAround(text);
    const std::size_t point = s.find_first_of(".,:");
    t.hours = StrToIntLoose(s.substr(0, point));
    if (point != std::string_view::npos) {
        // The two digits after the point, a missing one read as 0.
        char after[2] = {'0', '0'};
        s.copy(after, sizeof after, point + 1);
        t.minutes = StrToIntLoose(std::string_view(after, sizeof after));
    }
    return t;
}

bool IsServiceOrDoctor(std::string_view reason) { return reason == "Služ."_cpv || reason == kDoctorReason; }

bool IsPlanFreeDay(const tAttendanceDay& d) { return d.shift.view() == "VOLNO"; }
std::string AbsenceCode(const tAttendanceDay& d) { return RemoveBlanks(d.absence.view()); }

// The minutes of a pair before 22:00 of the arrival's day and after 6:00 of
// the next day.
int MinutesOutsideNight(int arrival, int departure) {
    if (departure < arrival) departure += kDayMinutes;
    return (arrival < 1320 ? 1320 - arrival : 0) + (departure > 1800 ? departure - 1800 : 0);
}

// The map filled with blanks to its 93 columns, the day's three columns
// (day 1 to 31) written with the text cut or filled to three.
void PutMap(PStr<93>& map, int day, std::string_view three) {
    const std::size_t had = map.size();
    std::memset(map.data + had, ' ', map.capacity() - had);
    map.len = static_cast<std::uint8_t>(map.capacity());
    char* const at = map.data + 3 * (day - 1);
    const std::size_t n = three.copy(at, 3);
    std::memset(at + n, ' ', 3 - n);
}

// Most times of a month are not entered: a zero is told by its exponent.
int Minutes(const Real48& hm) { return hm.b[0] == 0 ? 0 : TimeToMinutes(static_cast<long double>(hm)); }

}  // namespace

tInterruptionTimes InterruptionTimesOf(const PStr<17>& field) {
    // The field's 17 columns, blanks where it is shorter.
    char columns[17];
    std::memset(columns, ' ', sizeof columns);
    field.view().copy(columns, sizeof columns);
    const std::string_view text(columns, sizeof columns);
    const tClockText leaving = ClockOfText(text.substr(6, 5)), back = ClockOfText(text.substr(12, 5));
    return {std::string(text.substr(0, 5)), leaving.Total(), back.Total(), leaving.hours, back.hours};
}

int GridSpanMinutes(int arrival, int departure, int shiftStart, int shiftEnd) {
    const int r1 = (shiftStart - arrival) % 30;
    int start = arrival;
    if (r1 != 0) start = shiftStart > arrival ? arrival + std::abs(r1) : arrival + 30 - std::abs(r1);
    const int r2 = (departure - shiftEnd) % 30;
    int end = departure;
    if (r2 != 0) end = shiftEnd < departure ? departure - std::abs(r2) : departure - (30 - std::abs(r2));
    if (end < start) end += kDayMinutes;
    return end - start;
}

int DecimalHoursToMinutes(long double hours) {
    const long hhdd = std::lround(hours * 100);
    return static_cast<int>(std::lround(static_cast<long double>(hhdd / 100) * 60 + static_cast<long double>(hhdd % 100) * 0.6L));
}

void ComputeAttendanceDay(tAttendanceDay& d) {
    const int p1 = Minutes(d.arrival1), o1 = Minutes(d.departure1);
    const int p2 = Minutes(d.arrival2), o2 = Minutes(d.departure2);
    const int s = Minutes(d.shiftFrom), e = Minutes(d.shiftTo);
    const std::string_view type = d.overtimeType.view();
    int span1 = 0, span2 = 0;
    if (type == "2" || type == "3") {
        // Type 3 counts from the shift start whatever the first arrival.
        const int first = type == "3" ? s : p1;
        if (o2 == 0 && o1 != 0) span1 = GridSpanMinutes(first, o1, s, e);
        if (o2 != 0) span2 = GridSpanMinutes(p1 == 0 ? p2 : first, o2, s, e);
    } else {
        // A pair without its departure (not typed yet) is no span: read as
        // midnight it would count the rest of the day as worked. Midnight
        // itself is written 24.00.
        if (o1 != 0) span1 = SpanMinutes(static_cast<long double>(d.arrival1), static_cast<long double>(d.departure1));
        if (o2 != 0) span2 = SpanMinutes(static_cast<long double>(d.arrival2), static_cast<long double>(d.departure2));
    }

    // The interruptions: deducted when taken before the first departure
    // for a reason of the employee's own.
    const bool nightShift = d.shift.view().starts_with("N");
    int deducted = 0, kept = 0;
    for (const PStr<17>& field : d.interruptions) {
        // Most days have none: a blank interruption is no minutes.
        if (IsBlank(field.view())) continue;
        const tInterruptionTimes in = InterruptionTimesOf(field);
        int back = in.back;
        if (in.backHour < in.leavingHour && nightShift) back += kDayMinutes;
        const int minutes = back - in.leaving;
        if (static_cast<long double>(in.leavingHour) < static_cast<long double>(d.departure1) &&
            !IsServiceOrDoctor(in.reason))
            deducted += minutes;
        else
            kept += minutes;
    }
    // A break above 1 was written as minutes.
    if (static_cast<long double>(d.breakTime) > 1) d.breakTime = Real48(static_cast<long double>(d.breakTime) / 100);
    const int worked = std::max(0, span1 + span2 - deducted - Minutes(d.breakTime) -
                                       static_cast<int>(std::lround(static_cast<long double>(d.correction))));
    d.workedHours = Real48(MinutesToTime(worked));

    d.overtime25 = d.overtime50 = d.overtime100 = Real48(0);
    if (static_cast<long double>(d.shiftHours) == 0 && !IsPlanFreeDay(d)) d.shiftHours = Real48(8);
    const int planned = DecimalHoursToMinutes(static_cast<long double>(d.shiftHours));
    if (!IsBlank(d.group.view())) {
        if (IsPlanFreeDay(d))
            d.overtime100 = d.workedHours;
        else if (worked > planned && planned != 0)
            d.overtime25 = Real48(MinutesToTime(worked - planned));
        return;
    }
    const bool holiday = std::string_view(AbsenceCode(d)) == "SVA";
    const bool weekend = IsAttendanceWeekend(d);
    if (worked > planned || (worked > 0 && (holiday || weekend))) {
        if (holiday)
            d.overtime100 = d.workedHours;
        else if (weekend)
            d.overtime50 = d.workedHours;
        else
            d.overtime25 = Real48(MinutesToTime(worked - planned));
    }
    // The day short of its plan: the shortfall as a negative time.
    if (worked + kept < planned && !holiday && !weekend && IsBlank(d.absence.view()))
        d.overtime25 = Real48(-MinutesToTime(planned - worked));
}

tRecapBuilder::tRecapBuilder() {
    rec_.personalNo = "";
    rec_.name = std::string(30, ' ');
    for (auto& map : rec_.dayMaps) map = std::string(93, ' ');
    for (auto& note : rec_.notes) note = std::string(90, ' ');
}

void tRecapBuilder::Add(const tAttendanceDay& d) {
    ++days_;
    rec_.personalNo = d.personalNo.view();
    rec_.name = d.name.view();
    const int day = d.day;
    const long double workedTime = static_cast<long double>(d.workedHours);
    const bool workedSome = workedTime != 0;
    if (day >= 1 && day <= 31) {
        PutMap(rec_.dayMaps[0], day, d.absence.view());
        PutMap(rec_.dayMaps[1], day, FormatNumOf("###", std::trunc(workedTime)));
        PutMap(rec_.dayMaps[2], day,
               FormatNumOf("###", std::lround((workedTime - std::trunc(workedTime)) * 100)));
        PutMap(rec_.dayMaps[3], day, d.shift.view());
    }
    const bool weekend = IsAttendanceWeekend(d);
    const std::string codeText = AbsenceCode(d);
    const std::string_view code = codeText;
    const auto add = [](Real48& field, long double n) { field = Real48(static_cast<long double>(field) + n); };
    const long double halfOrWhole = workedSome ? 0.5L : 1.0L;
    if (code == "D") add(rec_.holidayDays, halfOrWhole);
    else if (code == "PAR") add(rec_.obstacleDays, 1);
    else if (code == "A") add(rec_.obstacleDays, halfOrWhole);
    else if (code == "NEV") add(rec_.unpaidLeaveDays, 1);
    else if (code == "NV") add(rec_.unpaidLeaveDays, halfOrWhole);
    else if (code == "ABS") add(rec_.absenceDays, 1);
    else {
        struct tIncapacity {
            std::string_view code;
            Real48 tAttendanceRecap::*calendar;
            Real48 tAttendanceRecap::*working;
        };
        static const tIncapacity kinds[] = {
            {"N", &tAttendanceRecap::sickCalendarDays, &tAttendanceRecap::sickWorkingDays},
            {"OČR"_cpv, &tAttendanceRecap::careCalendarDays, &tAttendanceRecap::careWorkingDays},
            {"OCR", &tAttendanceRecap::careCalendarDays, &tAttendanceRecap::careWorkingDays},
            {"OU", &tAttendanceRecap::injuryCalendarDays, &tAttendanceRecap::injuryWorkingDays},
            {"PU", &tAttendanceRecap::workInjuryCalendarDays, &tAttendanceRecap::workInjuryWorkingDays},
            {"MD", &tAttendanceRecap::maternityCalendarDays, &tAttendanceRecap::maternityWorkingDays},
            {"RP", &tAttendanceRecap::parentalDays, &tAttendanceRecap::parentalWorkingDays},
        };
        for (const tIncapacity& k : kinds)
            if (code == k.code) {
                add(rec_.*k.calendar, 1);
                if (!weekend) add(rec_.*k.working, 1);
            }
    }
    const bool grouped = !IsBlank(d.group.view());
    if (workedSome && ((!grouped && !weekend) || (grouped && !IsPlanFreeDay(d))))
        add(rec_.workedDays, IsBlank(d.absence.view()) ? 1 : 0.5L);
    for (const PStr<17>& field : d.interruptions) {
        if (IsBlank(field.view())) continue;
        const tInterruptionTimes in = InterruptionTimesOf(field);
        if (in.reason != kDoctorReason) continue;
        int span = in.back - in.leaving;
        if (span < 0) span += kDayMinutes;
        replacementMinutes_ += span;
    }
    const int worked = Minutes(d.workedHours);
    workedMinutes_ += worked;
    overtime25_ += Minutes(d.overtime25);
    overtime50_ += Minutes(d.overtime50);
    overtime100_ += Minutes(d.overtime100);
    if (code == "SVA") holidayWork_ += Minutes(d.overtime100);
    int outside = MinutesOutsideNight(Minutes(d.arrival1), Minutes(d.departure1));
    if (Minutes(d.arrival2) != 0) outside += MinutesOutsideNight(Minutes(d.arrival2), Minutes(d.departure2));
    if (outside <= worked) nightMinutes_ += worked - outside;
}

tAttendanceRecap tRecapBuilder::Finish(bool employeeFound, long double dailyHours) {
    const int all = overtime25_ + overtime50_ + overtime100_;
    std::string note(90, ' ');
    if ((overtime25_ != 0 || overtime50_ != 0 || overtime100_ != 0) && employeeFound) {
        const int daily = DecimalHoursToMinutes(dailyHours == 0 ? 8 : dailyHours);
        const int w = workedMinutes_ + replacementMinutes_;
        const int n = static_cast<int>(std::lround(static_cast<long double>(rec_.workedDays) * daily));
        if (w <= n) {
            // No overtime beyond the month's hours; the work on public
            // holidays is paid whatever the balance (labour code § 115).
            overtime25_ = overtime50_ = 0;
            overtime100_ = holidayWork_;
        } else if (w - all < n && workedMinutes_ - (overtime25_ + overtime50_) < n - overtime100_) {
            note = "snížit ručně přesčasy o "_cp + FormatNumOf("###.##", MinutesToTime(workedMinutes_ - all - n)) +
                   " hod.";
        }
        if (w < n) note = " chybí "_cp + FormatNumOf("###.##", MinutesToTime(n - workedMinutes_)) + " hodin";
    }
    rec_.notes[0] = FitText(note, 90);
    rec_.workedHours = Real48(MinutesToTime(workedMinutes_));
    rec_.compensationHours = Real48(MinutesToTime(replacementMinutes_));
    rec_.overtime25 = Real48(MinutesToTime(overtime25_));
    rec_.overtime50 = Real48(MinutesToTime(overtime50_));
    rec_.overtime100 = Real48(MinutesToTime(overtime100_));
    rec_.nightHours = Real48(MinutesToTime(nightMinutes_));
    const tAttendanceRecap done = rec_;
    *this = tRecapBuilder();
    return done;
}

bool IsAttendanceWeekend(const tAttendanceDay& d) {
    // "so" or "ne" in any case: UpperCz gives S, O, N and E of these
    // letters only, so the two are compared in place.
    const std::string_view w = d.weekday.view();
    if (w.size() != 2) return false;
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    const char a = upper(w[0]), b = upper(w[1]);
    return (a == 'S' && b == 'O') || (a == 'N' && b == 'E');
}

}  // namespace zido
