// The holiday entitlements and the list "mznar".
#include "closing/HolidayEntitlements.h"

#include <cstring>
#include <optional>

#include "closing/ClosingFiles.h"
#include "employees/EmployeeScramble.h"
#include "employees/Holidays.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "services/common/message.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr long double kWeeksOfYear = 52, kWorkingDaysOfWeek = 5;
// Used when the employee's record holds zero: a leaveWeeksPerYear of 0 counts as 4 weeks, a
// dailyHours of 0 as 8 hours.
constexpr long double kDefaultLeaveWeeks = 4, kDefaultDailyHours = 8;
// An entry holds an 8-character DDMMYYYY date, one skipped character, 6 characters of hours and a
// last character that is not read.
constexpr std::size_t kHistoryEntry = 16;
// Must match the lines Header writes after the form feed, or the page break shifts.
constexpr int kEntitlementHeaderLines = 8;

// In YYYYMMDD form, comparing the strings gives the order of the dates; the comparisons below rely
// on it.
std::string Ymd(std::string_view ddmmyyyy) { return DdmmyyyyToYyyymmdd(FitText(ddmmyyyy, 8)); }

std::string YearText(int year) { return FormatNumZero("@@@@", year); }

// The kinds of activity without a holiday of the year: 10, 11, 99 and the
// agreements outside employment.
bool KindWithoutEntitlement(std::string_view activityKind) {
    const int kind = StrToIntLoose(FitText(activityKind, 2));
    return kind == 10 || kind == 11 || kind == 99 || IsAgreementWorker(activityKind);
}

std::string Dotted(std::string_view ddmmyyyy) { return YyyymmddToDotted(Ymd(ddmmyyyy)); }

}  // namespace

// Only whole weeks earn holiday. The year 2025 has 365 days, so 52 weeks; at 4 weeks a year and 8
// hours a day that is 4 x 5 x 52 / 52 = 20 days and 160 hours.
long double PeriodEntitlement(std::string_view start, std::string_view end, long double& hours,
                              long double dailyHours, long double weeksPerYear, long double& weeks) {
    const long days = DateToDays(end) - DateToDays(start) + 1;
    // Integer division drops the remainder: 181 days make 25 weeks. A reversed period gives 0
    // weeks, hence 0 days and hours.
    weeks = days > 0 ? static_cast<long double>(days / 7) : 0;
    hours = weeksPerYear * dailyHours * kWorkingDaysOfWeek * weeks / kWeeksOfYear;
    return weeksPerYear * kWorkingDaysOfWeek * weeks / kWeeksOfYear;
}

// Cuts the employment within the year at each change of the daily hours, sums PeriodEntitlement
// over the pieces and rounds at the end. With 4 weeks a year, 8 hours up to 31 March 2025 and 6
// hours after it, the pieces have 12 and 39 whole weeks: 20 x 51 / 52 = 19.6 days, and 36.9 + 90 =
// 126.9 hours, rounded up to 127. Leftover days are dropped in each piece separately.
long double SpoctiNarok(const tEmployee& employee, int year, long double& hours, long double& weeks) {
    hours = 0;
    weeks = 0;
    const std::string y = YearText(year);
    const std::string yearStart = y + "0101", yearEnd = y + "1231";
    long double weeksPerYear = StrToFloatLoose(employee.leaveWeeksPerYear.view());
    if (weeksPerYear == 0) weeksPerYear = kDefaultLeaveWeeks;

    std::string start = std::max(yearStart, Ymd(employee.hireDate.view()));
    std::string end = yearEnd;
    if (HasLeaveDate(employee)) {
        const std::string leave = Ymd(employee.leaveDate.view());
        // Hours and weeks were zeroed at the top, so the early return leaves no stale values with
        // the caller.
        if (leave < yearStart) return 0;
        end = std::min(leave, yearEnd);
    }

    struct Period {
        std::string from, to;  // 'YYYYMMDD'
        long double dailyHours;
    };
    std::vector<Period> periods;
    // The history: the last day of each earlier daily working time. An
    // entry outside the year, one before the current start or one without
    // hours proposes nothing; a period is never counted past the end of the
    // employment.
    const std::string history = employee.avgDailyHours.str();
    // The loop ends only when the whole rest is blank; a blank entry with filled ones after it is
    // passed over for lack of hours.
    for (std::size_t at = 0; at < history.size() && !CutBlanksRight(history.substr(at)).empty();
         at += kHistoryEntry) {
        const std::string entry = FitText(history.substr(at, kHistoryEntry), kHistoryEntry);
        const std::string last = Ymd(entry.substr(0, 8));
        const long double h = StrToFloatLoose(entry.substr(9, 6));
        if (h < 0.1L || start > last || last < yearStart || last > yearEnd || start < yearStart || start > yearEnd)
            continue;
        periods.push_back({start, std::min(last, end), h});
        // The next piece starts the day after the change, so no day is counted twice. Entries have
        // to be in date order: one older than the current start is skipped.
        start = Ymd(AddDays(entry.substr(0, 8), 1));
    }
    const long double daily = static_cast<long double>(employee.dailyHours);
    // The current daily hours apply from the last change to the end, or to the whole period when
    // the history gave no piece.
    periods.push_back({start, end, daily == 0 ? kDefaultDailyHours : daily});

    long double days = 0, hourSum = 0;
    for (const Period& p : periods) {
        // Happens when the employee was hired after the year, or left before a recorded change, so
        // that the next piece starts past the end.
        if (p.from > p.to) continue;
        long double h = 0, w = 0;
        days += PeriodEntitlement(YyyymmddToDdmmyyyy(p.from), YyyymmddToDdmmyyyy(p.to), h, p.dailyHours,
                                  weeksPerYear, w);
        hourSum += h;
        weeks += w;
    }
    // Rounded once over the sum; rounding each piece up would add hours with every change.
    hours = CeilCrowns(hourSum);
    return RoundCurrHalf(Curr::From(days)).ToLongDouble();
}

std::string EntitlementEmployeeFile(int year, int processingYear) {
    // With 2025 being processed, 2025 and 2026 use the current file, while 2024 reads
    // "MZPR2024.dta".
    if (year == processingYear || year == processingYear + 1) return std::string(kCurrentEmployeeFile);
    return "MZPR" + YearText(year) + ".dta";
}

namespace {

struct EntitlementList {
    int year = 0;
    int page = 0;
    // Starts above the default page limit, so that the first Line prints the header.
    int line = 100;

    void Header() {
        ++page;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ReportLine(ReportTitleLine(page, HeaderDate::kNoBlank, 56));
        ReportLine(Spaces(76));
        ReportLine("");
        ReportLine(Spaces(25) + "NÁROKY NA DOVOLENOU na rok : "_cp + YearText(year));
        ReportLine("");
        ReportLine("Osč   Jméno                            Narozen     Přijat      Nárok dní   Nárok hodin"_cp);
        ReportLine(std::string(98, '='));
        line = kEntitlementHeaderLines;
    }
    void Line(std::string_view text) {
        // At the default limit of 64 a page takes 57 rows: the counter runs from 8 to 65 before
        // the next header.
        if (line > (Settings().PageLines > 0 ? Settings().PageLines : 64)) Header();
        ReportLine(text);
        ++line;
    }
};

// The record with the year's entitlement (and the move) put in, and the
// note of the list.
struct EntitlementOutcome {
    long double days = 0, hours = 0;
    std::string note;
};

// Changes only the record passed in, also when nothing is to be stored; WriteEntitlements decides
// what reaches the file.
EntitlementOutcome Entitle(tEmployee& e, const EntitlementChoice& choice) {
    EntitlementOutcome o;
    long double weeks = 0;
    o.days = SpoctiNarok(e, choice.year, o.hours, weeks);
    // Clears the figures but appends to the note, so a leaver of the year with under four weeks
    // shows both reasons.
    auto none = [&](std::string_view note) {
        o.days = o.hours = 0;
        o.note += note;
    };
    const bool leaves = HasLeaveDate(e);
    const std::string leave = Ymd(e.leaveDate.view()), y = YearText(choice.year);
    if (leaves && leave < y + "0101") {
        none("Propuštěn "_cp);
    } else {
        // A leaver of the year keeps the part of the year up to the leave
        // date; a leave date after the year changes nothing.
        if (leaves && leave <= y + "1231") o.note += "Propuštěn "_cp;
        // Counts whole weeks: 27 days of employment make 3 and lose the entitlement. Someone hired
        // after the year has 0 weeks and ends here too.
        if (weeks < 4)
            none("Neodpracoval 4 týdny "_cp);
        else if (KindWithoutEntitlement(e.activityKind.view()))
            none("Činnost bez nároku "_cp);
    }
    if (choice.move) {
        // Has to come before the new values are stored below. The old holiday is replaced, not
        // added to, so a second move would put the fresh entitlement in its place.
        e.oldLeaveDays = e.newLeaveDays;
        e.oldLeaveHours = e.newLeaveHours;
        // The holiday in hours began with 2021: the rest of 2020 was kept
        // in days.
        if (choice.year == 2021)
            e.oldLeaveHours = FormatNum("#####", static_cast<long double>(e.oldLeaveDays) *
                                                     static_cast<long double>(e.dailyHours)) +
                              Spaces(10);
        // The history may be cleared only now, after SpoctiNarok has read it; the list then shows
        // no change of hours for this employee.
        e.avgDailyHours = Spaces(70);
    }
    e.newLeaveDays = o.days;
    e.newLeaveHours = FormatNum("#####", o.hours) + Spaces(10);
    return o;
}

}  // namespace

Status WriteEntitlements(const EntitlementChoice& choice, int processingYear) {
    const std::string path = DataPath(EntitlementEmployeeFile(choice.year, processingYear));
    ScopedDataLock lock(path, choice.write ? "W" : "");
    std::vector<tEmployee> stored;
    if (Status s = ReadRecords(path, stored); !s) return s;

    OpenReport(kEntitlementReport, kEntitlementReportWidth);
    EntitlementList list;
    list.year = choice.year;
    // Every employee goes in together: a run killed halfway leaves the
    // file as it was, and the move is never made twice over a part.
    JournalAction action("mznar");
    const bool scrambled = ScrambleSwitch();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        tEmployee e = stored[i];
        if (scrambled) UnscrambleEmployee(e);
        const EntitlementOutcome o = Entitle(e, choice);
        if (choice.write) {
            // Starts from the stored record, not the unscrambled copy, so that everything except
            // the five holiday fields goes back exactly as it was.
            tEmployee w = stored[i];
            w.oldLeaveDays = e.oldLeaveDays;
            w.oldLeaveHours = e.oldLeaveHours;
            w.avgDailyHours = e.avgDailyHours;
            w.newLeaveDays = e.newLeaveDays;
            w.newLeaveHours = e.newLeaveHours;
            // Unchanged records stay out of the action; if none changed, it is empty and no commit
            // is made.
            if (std::memcmp(&w, &stored[i], sizeof w) != 0)
                action.WriteRecord(path, static_cast<std::int32_t>(i + 1), w);
        }
        list.Line(e.personalNo.str() + " " + e.name.str() + " " + Dotted(e.birthDate.view()) + "  " +
                  Dotted(e.hireDate.view()) + "     " + Spaces(2) + FormatNum("###.##", o.days) + Spaces(9) +
                  FormatNum("####", o.hours));
        std::string note = o.note;
        if (!CutBlanksRight(e.avgDailyHours.view()).empty())
            note += "Změna denní prac.doby: "_cp + CutBlanksRight(e.avgDailyHours.view());
        if (!CutBlanksRight(note).empty()) list.Line(Spaces(6) + note);
    }
    CloseReport();
    if (!action.Empty())
        if (Status s = action.Commit(); !s) return s;
    // Set only after the commit succeeded, since delej shows this date to warn of a move already
    // made.
    if (choice.write && choice.move) JobSet(kEntitlementMoveSetting, TodayText());
    return Status{};
}

void TfMZNaroky::delej() {
    if (!AskValues(10, 10, NoHelp, {"         Rok (RRRR) : ", "    "}, "Nároky na dovolenou pro rok "_cp)) return;
    const int year = StrToIntLoose(DialogResults(1));
    // A year outside 2000 to 2036, or an entry that is no number, ends the run without a message.
    if (year < 2000 || year > 2036) return;
    ShowMessage("Poslední zápis nár.na dov.s přesunem do staré proběhl "_cp + JobGet(kEntitlementMoveSetting));
    EntitlementChoice choice;
    choice.year = year;
    choice.write = AskYesNo(10, 10, " Zapsat nároky do pracovníků "_cp);
    // Asked only after a yes to writing; otherwise move stays false and the holidays are listed
    // without being moved.
    if (choice.write) choice.move = AskYesNo(10, 10, " Přesunout zbytek dovolené do staré dovolené "_cp);
    if (Status s = WriteEntitlements(choice, StrToIntLoose(PeriodYear())); !s) {
        ShowMessage(s.error());
        return;
    }
    ShowReport(kEntitlementReport);
}

long double TfMZNaroky::SpoctiNarok(const tEmployee& employee, long double& hours, long double& weeks) const {
    return zido::SpoctiNarok(employee, StrToIntLoose(PeriodYear()), hours, weeks);
}

TfMZNaroky& fMZNaroky() {
    static TfMZNaroky window;
    return window;
}

void InstallHolidayEntitlements() {
    Modules().Register(handover::kHolidayEntitlements, [] { fMZNaroky().delej(); });
    // Gives the plain computed figures: the four-week minimum and the excluded kinds are applied
    // in Entitle, not here.
    Modules().Register(kHolidayEntitlementOf, [](const tEmployee& e) {
        HolidayEntitlement result;
        long double weeks = 0;
        result.days = fMZNaroky().SpoctiNarok(e, result.hours, weeks);
        return result;
    });
}

}  // namespace zido
