/*
 * Turns recap records and day records into finished text lines for five attendance prints. Each
 * public function walks its input once in the order given, keeps its own page and line counts and
 * returns a vector of lines; an entry holding just a form feed begins a new page. The recap
 * listings read a month out of day maps with three characters a day and end each employee with the
 * same block of totals, while the month prints work from the day records and pass over deleted
 * ones. No state is kept between calls, and writing or showing the lines is left to the caller.
 */
#include "attendance/RecapPrints.h"

#include "attendance/AttendanceRecapRules.h"
#include "employees/AttendanceExport.h"
#include "registers/Kalendar.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/AttendanceTime.h"

namespace zido {

namespace {

// The overview's column header.
constexpr std::string_view kRecapOverviewColumns =
    "Os.c. Jméno                       Odpr.d Hodiny H.náh  H.25%  H.50% H.100%  H.noc Dov. Pl.v Nepl Abs Nem.KD   PD MDKD MDPD RPKD RPPD"_cpv;

// Two overloads under one name, so that a print line can mix computed sums (long double) with
// stored fields (Real48).
std::string Num(std::string_view mask, long double v) { return FormatNumOf(mask, v); }
std::string Num(std::string_view mask, const Real48& v) { return FormatNum(mask, v); }

// The three characters of a day in a map.
std::string MapCell(const PStr<93>& map, int day) {
    // Day d takes three characters from offset 3 * (d - 1): day 1 from 0, day 5 from 12, day 31
    // from 90. The map is fitted to 93 characters before the cut, so a shorter text still has a
    // cell for day 31. The day must be 1 to 31.
    return FitText(map.view(), 93).substr(static_cast<std::size_t>(3 * (day - 1)), 3);
}

// The title has to bring its own closing blank, because the month follows it directly, as in "...
// ZA 03/2024".
std::string PrintHeading(const tRecapPrintPeriod& p, std::string_view title, int page) {
    return p.heading + std::string(10, ' ') + std::string(title) + p.month + "/" + p.year + std::string(20, ' ') +
           "L:" + FormatNumOf("###", page);
}

// The totals of an employee under his listing; `hoursCaption` is the
// caption before the worked hours.
void AddRecapTotals(std::vector<std::string>& out, const tAttendanceRecap& r, std::string_view hoursCaption) {
    out.push_back("DOVOLENÁ          "_cp + FormatMask("##.##", r.holidayDays));
    out.push_back("PLACENÉ VOLNO     "_cp + FormatMask("##.##", r.obstacleDays));
    out.push_back("NEPLACENÉ VOLNO   "_cp + FormatMask("##.##", r.unpaidLeaveDays));
    // The captions are 18 characters long, so the two number columns stand under one another for
    // the six kinds. The numbers are references into r, so the table must not outlive this call.
    const struct {
        std::string_view caption;
        const Real48 &calendar, &working;
    } kinds[] = {
        {"NEMOC       KAL.D.", r.sickCalendarDays, r.sickWorkingDays},
        {"OČR         KAL.D."_cpv, r.careCalendarDays, r.careWorkingDays},
        {"ÚRAZ        KAL.D."_cpv, r.injuryCalendarDays, r.injuryWorkingDays},
        {"PRAC.ÚRAZ   KAL.D."_cpv, r.workInjuryCalendarDays, r.workInjuryWorkingDays},
        {"MAT.DOVOL.  KAL.D.", r.maternityCalendarDays, r.maternityWorkingDays},
        {"RODIČ.PŘÍSP.KAL.D."_cpv, r.parentalDays, r.parentalWorkingDays},
    };
    for (const auto& k : kinds)
        out.push_back(std::string(k.caption) + FormatMask(" ##.##", k.calendar) + "  PRAC.D." +
                      FormatMask("##.##", k.working));
    out.emplace_back();
    out.push_back("ODPRACOVANÉ DNY   "_cp + FormatMask(" ##.##", r.workedDays) + std::string(hoursCaption) +
                  FormatMask("###.##", r.workedHours));
    out.push_back("HODINY NÁHRAD     "_cp + FormatMask("###.##", r.compensationHours));
    out.push_back("PŘESČASOVÉ HODINY PRO PŘÍPL 25%  "_cp + FormatMask("###.##", r.overtime25));
    out.push_back("                  PRO PŘÍPL 50%  "_cp + FormatMask("###.##", r.overtime50));
    out.push_back("                  PRO PŘÍPL 100% "_cp + FormatMask("###.##", r.overtime100));
    out.push_back("                  PRO PŘÍPL NOC  "_cp + FormatMask("###.##", r.nightHours));
    out.emplace_back();
    // An empty note still gets its line, so the block has the same height for each employee.
    for (const PStr<90>& note : r.notes) out.emplace_back(note.view());
}

int MonthDaysOf(const tRecapPrintPeriod& p) { return AttendanceMonthDays(StrToIntLoose(p.month), StrToIntLoose(p.year)); }

}  // namespace

std::vector<std::string> RecapDayListingLines(const std::vector<tAttendanceRecap>& recaps,
                                              const tRecapPrintPeriod& period, const RecapDayLookup& dayOf) {
    std::vector<std::string> out;
    // Without recaps there is no page at all, unlike RecapOverviewLines, which then still prints a
    // heading and zero totals.
    if (recaps.empty()) return out;
    const int days = MonthDaysOf(period);
    // One entry more than there are days, so that a day indexes its own name; entry 0 stays
    // unused. The names are made once, as the weekdays are the same for each employee. DejDen gets
    // day, month and year as one run of digits, such as "01032024".
    std::vector<std::string> names(static_cast<std::size_t>(days) + 1);
    for (int d = 1; d <= days; ++d)
        names[static_cast<std::size_t>(d)] =
            UpperCz(FitText(tHolidayCalendar::DejDen(FormatNumOf("@@", d) + period.month + period.year), 8));
    int page = 0;
    for (const tAttendanceRecap& r : recaps) {
        out.emplace_back(1, '\f');
        out.push_back(PrintHeading(period, "DOCHÁZKA A PODKLADY PRO ZIDO ZA "_cp, ++page));
        out.push_back(std::string(34, ' ') + std::string(38, '-'));
        out.push_back("OS.Č.: "_cp + FitText(r.personalNo.view(), 5) + "    " + FitText(r.name.view(), 30));
        out.emplace_back();
        out.push_back("Den         Směna  Odprac.hod. Volno Přesč25 Přesč50 Přesč100 Lékař "_cp);
        // The overtime is summed in minutes, because times are kept as hours.minutes and don't add
        // up as decimals: 1.30 and 1.45 are 90 + 105 = 195 minutes, which is 3.15 and not 2.75.
        int sum25 = 0, sum50 = 0, sum100 = 0;
        for (int d = 1; d <= days; ++d) {
            std::string overtime(24, ' '), doctor(24, ' ');
            // A day without a record keeps its blank overtime and doctor columns; its line is
            // still printed from the maps of the recap.
            if (const tAttendanceDay* day = dayOf(r.personalNo.view(), d)) {
                overtime = Num("-##.##   ", day->overtime25) + Num("-##.##   ", day->overtime50) +
                           Num("-##.##", day->overtime100);
                sum25 += TimeToMinutes(static_cast<long double>(day->overtime25));
                sum50 += TimeToMinutes(static_cast<long double>(day->overtime50));
                sum100 += TimeToMinutes(static_cast<long double>(day->overtime100));
                int minutes = 0;
                // Adds up the interruptions whose reason is the doctor; the other reasons have no
                // column in this listing.
                for (const PStr<17>& field : day->interruptions) {
                    const tInterruptionTimes in = InterruptionTimesOf(field);
                    if (in.reason != kDoctorReason) continue;
                    int back = in.back;
                    // On a night shift an interruption can run over midnight. Leaving at 23.30 is
                    // minute 1410 and coming back at 0.15 is minute 15; with 1440 added that is
                    // 1455 - 1410 = 45 minutes, where the bare difference would be negative. The
                    // hours alone decide whether midnight was passed.
                    if (in.backHour < in.leavingHour && day->shift.view().starts_with("N")) back += 1440;
                    minutes += back - in.leaving;
                }
                if (minutes > 0) doctor = FitText(Num("##.##", MinutesToTime(minutes)), 24);
            }
            // The maps are taken by position: 0 the attendance code, 1 the worked hours, 2 the
            // worked minutes, 3 the planned shift. RecapShortListingLines prints the same four in
            // that order.
            const std::string hours = MapCell(r.dayMaps[1], d), mins = MapCell(r.dayMaps[2], d);
            const std::string lead = FormatNumOf("##", d) + " " + names[static_cast<std::size_t>(d)] + "  " +
                                     MapCell(r.dayMaps[3], d) + std::string(5, ' ');
            // A day with neither hours nor minutes ends after its attendance code. The six blanks
            // printed there replace the hours (3), the colon (1) and the minutes (2), so the code
            // stays in its column.
            if (StrToIntLoose(hours) != 0 || StrToIntLoose(mins) != 0)
                out.push_back(lead + hours + ":" + FormatNumOf("@@", StrToIntLoose(mins)) + std::string(5, ' ') +
                              MapCell(r.dayMaps[0], d) + " " + overtime + " " + doctor);
            else
                out.push_back(lead + std::string(6, ' ') + std::string(5, ' ') + MapCell(r.dayMaps[0], d));
        }
        // The worked hours come from the recap record, while the three overtime sums come from the
        // day records found by dayOf and are turned back from minutes here.
        out.push_back("Součet      ******** "_cp + FormatNum("###.##", r.workedHours) + std::string(8, ' ') +
                      Num("-###.##", MinutesToTime(sum25)) + Num("-###.##", MinutesToTime(sum50)) +
                      Num("-###.##", MinutesToTime(sum100)));
        out.emplace_back();
        AddRecapTotals(out, r, "  HODINY ");
    }
    return out;
}

std::vector<std::string> RecapOverviewLines(const std::vector<tAttendanceRecap>& recaps,
                                            const tRecapPrintPeriod& period) {
    std::vector<std::string> out;
    int page = 0, lines = 100;
    long double totals[11] = {};
    const auto heading = [&] {
        out.emplace_back(1, '\f');
        out.push_back(PrintHeading(period, "DOCHÁZKA - PŘEHLED "_cp, ++page));
        out.push_back(std::string(34, ' ') + std::string(26, '-'));
        out.push_back(std::string(kRecapOverviewColumns));
        out.emplace_back(134, '-');
        // Four printed lines stand in the heading; the form feed entry is not counted.
        lines = 4;
    };
    const auto v = [](const Real48& r) { return static_cast<long double>(r); };
    for (const tAttendanceRecap& r : recaps) {
        // With a page length of 64 the count starts at 4 and grows by one for each employee, so
        // the next heading comes when it reaches 65, after 61 employees.
        if (page == 0 || lines > period.pageLength) heading();
        // The sickness columns join illness, injury and work injury. Days of care are not part of
        // them and have no column in this print.
        const long double sickCalendar = v(r.sickCalendarDays) + v(r.injuryCalendarDays) + v(r.workInjuryCalendarDays);
        const long double sickWorking = v(r.sickWorkingDays) + v(r.injuryWorkingDays) + v(r.workInjuryWorkingDays);
        out.push_back(FitText(r.personalNo.view(), 5) + " " + FitText(r.name.view(), 28) + " " +
                      Num("##.##", r.workedDays) + " " + Num("###.##", r.workedHours) + " " +
                      Num("##.##", r.compensationHours) + " " + Num("###.##", r.overtime25) + " " +
                      Num("###.##", r.overtime50) + " " + Num("###.##", r.overtime100) + " " +
                      Num("###.##", r.nightHours) + " " + Num("##.#", r.holidayDays) + " " +
                      Num("##.#", r.obstacleDays) + " " + Num("####", r.unpaidLeaveDays) + " " +
                      Num("###", r.absenceDays) + " " + Num("####.#", sickCalendar) + " " + Num("##.#", sickWorking) +
                      " " + Num("####", r.maternityCalendarDays) + " " + Num("####", r.maternityWorkingDays) + " " +
                      Num("####", r.parentalDays) + " " + Num("##", r.parentalWorkingDays));
        ++lines;
        // The order must match kCaptions below, since a total and its caption are joined just by
        // their index. Here the working days come before the calendar days, the reverse of the
        // employee's line above.
        const long double adds[11] = {v(r.workedDays),    v(r.holidayDays),          v(r.obstacleDays),
                                      v(r.unpaidLeaveDays), v(r.absenceDays),          sickWorking,
                                      sickCalendar,        v(r.maternityWorkingDays), v(r.maternityCalendarDays),
                                      v(r.parentalWorkingDays), v(r.parentalDays)};
        for (int i = 0; i < 11; ++i) totals[i] += adds[i];
    }
    // Leaves room for the totals under the last employee: at a page length of 64 a new page starts
    // once the count is above 53. When there are no employees, page is still 0 and this makes the
    // one heading of the print.
    if (page == 0 || lines > period.pageLength - 11) heading();
    out.push_back("SOUČTY"_cp);
    static constexpr std::string_view kCaptions[11] = {
        "Odpracované dny   "_cpv, "Dny dovolené      "_cpv, "Dny volna placené "_cpv, "Dny volna neplac. ",
        "Dny absence       ",     "Dny nemoci prac.  ",    "Dny nemoci kal.   ",     "Dny mat.dov.prac. ",
        "Dny mat.dov.kal.  ",     "Dny rod.přísp.prac"_cpv, "Dny rod.přísp.kal."_cpv};
    for (int i = 0; i < 11; ++i) out.push_back(std::string(kCaptions[i]) + Num("### ###.##", totals[i]));
    return out;
}

std::vector<std::string> RecapShortListingLines(const std::vector<tAttendanceRecap>& recaps,
                                                const tRecapPrintPeriod& period) {
    std::vector<std::string> out;
    if (recaps.empty()) return out;
    int page = 0;
    for (const tAttendanceRecap& r : recaps) {
        // The number counts employees and is also what the heading shows as the page. Even ones
        // begin with a form feed, odd ones are set off by blank lines and a rule, so employee 3
        // follows employee 2 on the same sheet.
        ++page;
        if (page % 2 == 0) {
            out.emplace_back(1, '\f');
        } else {
            out.emplace_back();
            out.emplace_back();
            out.emplace_back(132, '-');
            out.emplace_back();
        }
        out.push_back(PrintHeading(period, "DOCHÁZKA A PODKLADY PRO ZIDO ZA "_cp, page));
        out.push_back(std::string(34, ' ') + std::string(38, '-'));
        out.push_back("OS.Č.: "_cp + FitText(r.personalNo.view(), 5) + "    " + FitText(r.name.view(), 30));
        out.emplace_back();
        // The captions of the map rows are 11 characters and a cell is 3, so the number of day d
        // ends in column 11 + 3 * d: day 1 in column 14, day 31 in column 104. A changed caption
        // length must be changed in this ruler too.
        out.push_back("             1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 "
                      "29 30 31");
        out.push_back("DOCHÁZKA   "_cp + FitText(r.dayMaps[0].view(), 93));
        out.push_back("ODPR.HOD.  " + FitText(r.dayMaps[1].view(), 93));
        out.push_back("a ODPR.MIN." + FitText(r.dayMaps[2].view(), 93));
        out.push_back("PLÁN SMĚN  "_cp + FitText(r.dayMaps[3].view(), 93));
        out.emplace_back();
        AddRecapTotals(out, r, " HODINY ");
    }
    return out;
}

namespace {

constexpr std::string_view kMonthDaysColumns = "Den   Přích Odch. Přích Odch. Přest Vol Přerušení 1       Přerušení 2        Přerušení 3        Hod.  Př25% Př50% Př100%"_cpv;
constexpr std::string_view kMonthOverviewColumns =
    "Os.č. Jméno                 01    02    03    04    05    06    07    08    09    10    11    12    13    14    15    16    17    18    19    20    21    22    23    24    25    26    27    28    29    30    31"_cpv;

// The gap stands before the title and, except for a gap of 30, again before the page number; with
// 30 the second gap is 20 blanks.
std::string MonthPrintTitle(const tRecapPrintPeriod& p, int gap, int page) {
    return p.heading + std::string(static_cast<std::size_t>(gap), ' ') + "DOCHÁZKA ZA "_cp + p.month + "/" + p.year +
           std::string(static_cast<std::size_t>(gap == 30 ? 20 : gap), ' ') + "L:" + FormatNumOf("###", page);
}

}  // namespace

std::vector<std::string> MonthDayListingLines(const std::vector<tAttendanceDay>& days,
                                              const tRecapPrintPeriod& period) {
    std::vector<std::string> out;
    int page = 0, lines = 0;
    const auto heading = [&] {
        out.emplace_back(1, '\f');
        out.push_back(MonthPrintTitle(period, 30, ++page));
        out.push_back(std::string(kMonthDaysColumns));
        out.emplace_back(kMonthDaysPrintWidth, '-');
        lines = 4;
    };
    for (const tAttendanceDay& d : days) {
        if (IsDeletedAttendanceDay(d)) continue;
        if (d.day == 1) {
            // The name line is printed on the employee's day 1. The limit is two lines lower than
            // for a day, so that the name is not left at the foot of a page without its first day.
            if (page == 0 || lines > period.pageLength - 2) heading();
            out.push_back(std::string(d.personalNo.view()) + " " + std::string(d.name.view()));
            ++lines;
        }
        if (page == 0 || lines > period.pageLength) heading();
        std::string line = FormatNumOf("##", d.day) + ":" + FitText(d.weekday.view(), 2) + " ";
        // The order of these fields must follow the columns of kMonthDaysColumns.
        for (const Real48* t : {&d.arrival1, &d.departure1, &d.arrival2, &d.departure2, &d.breakTime})
            line += Num("##.##", *t) + " ";
        line += FitText(d.absence.view(), 3) + " ";
        for (const PStr<17>& in : d.interruptions) line += FitText(in.view(), 17) + " ";
        line += Num("##.##", d.workedHours) + " " + Num("##.##", d.overtime25) + " " + Num("##.##", d.overtime50) +
                " " + Num("##.##", d.overtime100);
        out.push_back(std::move(line));
        ++lines;
    }
    return out;
}

std::vector<std::string> MonthOverviewLines(const std::vector<tAttendanceDay>& days,
                                            const tRecapPrintPeriod& period) {
    std::vector<std::string> out;
    int page = 0, lines = 0;
    // This wide print takes two thirds of the page length: 64 lines give 64 * 2 / 3 = 42 in whole
    // numbers.
    const int limit = period.pageLength * 2 / 3;
    const auto heading = [&] {
        out.emplace_back(1, '\f');
        out.push_back(MonthPrintTitle(period, 60, ++page));
        out.push_back(std::string(kMonthOverviewColumns));
        out.emplace_back(kMonthOverviewPrintWidth, '-');
        lines = 4;
    };
    std::string line, personalNo;
    // An empty line means that no employee is open, so the first call prints nothing. After the
    // move the text is unspecified, and clear() restores that sign.
    const auto flush = [&] {
        if (line.empty()) return;
        if (page == 0 || lines > limit) heading();
        out.push_back(std::move(line));
        ++lines;
        line.clear();
    };
    for (const tAttendanceDay& d : days) {
        if (IsDeletedAttendanceDay(d)) continue;
        // A new line begins when the personal number changes, so the days of an employee must
        // stand together in the input. The cells follow in the order the days come; the day number
        // itself is not looked at.
        if (line.empty() || d.personalNo.view() != personalNo) {
            flush();
            personalNo = std::string(d.personalNo.view());
            line = FitText(personalNo, 5) + " " + FitText(d.name.view(), 20);
        }
        // Both kinds of cell are six characters: a bar with a time of five, or a bar, two blanks
        // and a code of three.
        if (RemoveBlanks(d.absence.view()).empty())
            line += "|" + Num("##.##", d.workedHours);
        else
            line += "|  " + FitText(d.absence.view(), 3);
    }
    // The last employee has nobody after him whose number would push his line out.
    flush();
    return out;
}

}  // namespace zido
