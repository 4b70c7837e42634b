// The listings of the employee list: "PR02", "PR12" and "PR15".
#include "employees/PR_listings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <sstream>

#include "employees/PR.h"
#include "services/common/customer.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"
#include "platform/forms/keys.h"

namespace zido {

namespace {

// Prints the reports of the employee list's popup menu and holds the reckoning behind them.
// AddListingMenu ties the menu items to click methods. PR02, PR12 and PR15 sort the file if it
// changed, open a report, read the records one by one into rec_, write a heading whenever the line
// counter passes the page length (64 when the station sets none), then close and show the report.
// The attendance sheet and the payroll form take their rows from PrePrintItems instead, which asks
// for categories and a month and returns a list; pre_month_ and pre_year_ carry that month into
// the headings and the next dialog.
int PageLength() { return Settings().PageLines > 0 ? Settings().PageLines : 64; }

// The first page starts with a form feed only when the station asks for it.
void PageStart(int page) {
    if (page > 1 || Settings().NovyList) ReportLine(std::string(1, kReportFormFeed));
}

// Gives the CSV lines their decimal comma; the printed lines keep the point. It replaces every
// point in the text, so it is meant for formatted numbers and not for names or addresses.
std::string Comma(std::string text) {
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

double Value(Real48 x) { return static_cast<double>(x); }

// The days of the months of a year; February has 29 in a year divisible by 4.
std::array<int, 13> MonthLengths(int year) {
    return {0, 31, year % 4 == 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

// The day of the year of a day of a month; a month outside the table counts
// as its nearest end.
int DayOfYear(const std::array<int, 13>& lengths, int month, int day) {
    month = std::clamp(month, 1, 12);
    int n = day;
    // Adds the lengths of the months before this one: 10 March 2023 gives 31 + 28 + 10 = 69, and
    // in 2024 it gives 70. Index 0 of the table is a filler, so that a month number indexes it
    // directly.
    for (int m = 1; m < month; ++m) n += lengths[static_cast<std::size_t>(m)];
    return n;
}

struct DateParts {
    int day, month, year;
};
// Splits a 'DDMMYYYY' text by position. A part that would begin beyond the end of a shorter text
// becomes 0, because substr throws there. EmployeeHeadcountShare takes a leave year of 0 as not
// having left.
DateParts PartsOf(std::string_view date) {
    auto part = [date](std::size_t from, std::size_t n) {
        return from < date.size() ? StrToIntLoose(date.substr(from, n)) : 0;
    };
    return {part(0, 2), part(2, 2), part(4, 4)};
}

}  // namespace

// ---- the reckoning ----

std::string HeadcountPeriodError(const HeadcountPeriod& p) {
    // Checks only what the month tables need. A first month after the last one passes here, and
    // S1Click asks again for it. PrePrintItems uses the same check with its single month as both
    // ends.
    if (p.fromMonth < 1 || p.fromMonth > 12 || p.toMonth < 1 || p.toMonth > 12 || p.year < 1000 || p.year > 9999)
        return "Chybné období: měsíce musí být 01 až 12 a rok čtyřmístný."_cp;
    return {};
}

int HeadcountPeriodDays(const HeadcountPeriod& p) {
    const auto lengths = MonthLengths(p.year);
    int days = 0;
    // The clamped bounds keep the loop within the table even for an unchecked period, and a
    // reversed period gives 0 days. January to March 2024 gives 31 + 29 + 31 = 91.
    for (int m = std::max(p.fromMonth, 1); m <= std::min(p.toMonth, 12); ++m) days += lengths[static_cast<std::size_t>(m)];
    return days;
}

// Works in day-of-year numbers: it starts from the whole period, moves the first day up to the
// hire date and the last day down to the leave date where these fall in the period's year. For
// January to March 2024 (days 1 to 91) an employee hired on 15 February starts at 31 + 15 = 46, so
// he has 91 - 46 + 1 = 46 days and an average of 46 / 91, about 0.505. Both end days count, hence
// the + 1.
HeadcountShare EmployeeHeadcountShare(const tEmployee& e, const HeadcountPeriod& p) {
    HeadcountShare share;
    const auto lengths = MonthLengths(p.year);
    const DateParts hired = PartsOf(e.hireDate.view());
    const DateParts left = PartsOf(e.leaveDate.view());
    const int periodFirst = DayOfYear(lengths, p.fromMonth, 1);
    const int periodLast = DayOfYear(lengths, p.toMonth, lengths[static_cast<std::size_t>(std::clamp(p.toMonth, 1, 12))]);
    int first = periodFirst, last = periodLast;
    bool outside = false;
    // Hired in a later year means no overlap at all. An earlier hire year leaves the first day
    // alone, since he was already employed when the period began.
    if (hired.year > p.year) outside = true;
    else if (hired.year == p.year) first = std::max(first, DayOfYear(lengths, hired.month, hired.day));
    // The test for 0 comes first because a missing leave year would otherwise compare as smaller
    // than the period's year and drop an employee who is still there.
    if (left.year != 0 && left.year < p.year) outside = true;
    else if (left.year == p.year) last = std::min(last, DayOfYear(lengths, left.month, left.day));
    // Leaving before the period, or being hired after it within the same year, puts the last day
    // before the first; the negative length becomes 0.
    share.days = outside ? 0 : std::max(0, last - first + 1);
    // Compares months only, so leaving on any day of a month in the period counts. PrintHeadcount
    // uses the flag to choose which of its two counters takes the employee.
    share.leaver = left.year == p.year && left.month >= p.fromMonth && left.month <= p.toMonth;
    const int periodDays = HeadcountPeriodDays(p);
    // The quotient passes through Real48 and is rounded to that type's shorter mantissa before
    // anyone sums it. The test keeps a period of 0 days from being a divisor.
    if (periodDays > 0) share.average = Value(Real48(static_cast<double>(share.days) / periodDays));
    // A negative daily working time clears the average alone; the days and the leaver flag stay as
    // reckoned.
    if (Value(e.dailyHours) < 0) share.average = 0;
    return share;
}

bool CountsInHeadcount(const tEmployee& e) {
    // Reads only the first two characters of the activity kind. PrintHeadcount leaves employees
    // outside the range out of both its rows and its sums.
    const double kind = StrToFloatLoose(e.activityKind.view().substr(0, 2));
    return kind >= 1 && kind <= 6;
}

// Values the old and the new holiday separately, each as days times average times factor. With 4
// old days, an old average of 200 and 7.5 daily hours, an hourly average gives 4 * 200 * 7.5 =
// 6000; a daily average needs no hours and gives 800.
HolidayToTake EmployeeHolidayToTake(const tEmployee& e, bool perHour) {
    HolidayToTake h;
    const double hours = Value(e.dailyHours) == 0 ? 8.0 : Value(e.dailyHours);
    const double earlier = StrToFloatLoose(e.oldLeaveAverage.view());
    // The separate average for the old holiday wins when it is above 0; otherwise the old days are
    // valued at the current average too.
    h.oldAverage = earlier > 0 ? earlier : Value(e.leaveAverage);
    const double factor = perHour ? hours : 1.0;
    h.oldValue = Value(e.oldLeaveDays) * h.oldAverage * factor;
    h.newValue = Value(e.newLeaveDays) * Value(e.leaveAverage) * factor;
    return h;
}

std::vector<int> ParseNumberList(std::string_view text) {
    std::vector<int> numbers;
    std::string piece;
    // Closes the piece gathered so far. Neighbouring separators, as in "3, 5", leave an empty
    // piece, which is skipped. The cut to three characters makes 12345 read as 123, and whatever
    // follows the thirtieth number is dropped without a message.
    auto keep = [&] {
        if (piece.empty()) return;
        const int n = StrToIntLoose(std::string_view(piece).substr(0, 3));
        if (n != 0 && numbers.size() < 30) numbers.push_back(n);
        piece.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == ',') keep();
        else piece += c;
    }
    // The last number has no separator behind it, so it is closed here; without this call "1 2 9"
    // would yield only 1 and 2.
    keep();
    return numbers;
}

bool PrePrintKept(const tEmployee& e, const std::vector<int>& excludedCategories, int month, int year) {
    if (std::find(excludedCategories.begin(), excludedCategories.end(), e.category) != excludedCategories.end())
        return false;
    const std::string left = e.leaveDate.str();
    // Blanks or zeros stand for no leave date, so the employee is kept for whatever month is
    // asked.
    if (left == "        " || left == "00000000") return true;
    // Year and month are joined as 'YYYYMM' so that comparing texts follows the calendar. A leave
    // date of 15032024 gives 202403: kept for March, left out for April, whose limit is 202404. A
    // text too short for a date gives an empty string, which sorts before every month and so
    // leaves the employee out.
    const std::string leftMonth = left.size() >= 8 ? left.substr(4, 4) + left.substr(2, 2) : std::string();
    return !(leftMonth < FormatNumZero("@@@@", year) + FormatNumZero("@@", month));
}

// ---- the menu ----

void TfPr::AddListingMenu() {
    struct Entry {
        const char* item;
        std::string caption;
        char shortcut;
        void (TfPr::*handler)();
    };
    const Entry entries[] = {{"Opis1", "&Opis", 'O', &TfPr::A1Click},
                             {"Dovolena1", "&Nevyčerpaná dovolená"_cp, 'N', &TfPr::E1Click},
                             {"Stavy1", "Přepočtené evidenční &stavy pracovníků"_cp, 'S', &TfPr::S1Click},
                             {"Dochazka1", "Doc&házka (předtisk pro ruční vyplnění)"_cp, 'H', &TfPr::D1Click},
                             {"Prehledy1", "Přehledy pracovníků"_cp, 'P', &TfPr::B1Click},
                             {"Adresy1", "Tisk &adres"_cp, 'A', &TfPr::C1Click},
                             {"Tiskopisy1", "&Tiskopisy - podklady pro mzdy "_cp, 'T', &TfPr::T1Click}};
    for (const Entry& e : entries) {
        // Items are looked up by name first, so a repeated call refreshes the existing ones
        // instead of adding them twice.
        forms::MenuItem* item = PopupMenu1.Find(e.item);
        if (item == nullptr) item = &PopupMenu1.Add(e.item, e.caption);
        item->SetCaption(e.caption);
        item->SetVisible(true);
        item->SetShortCut(forms::kCtrlCode + e.shortcut);
        // The closure holds its own copy of the method pointer, because the entries table is gone
        // once this method returns.
        item->OnClick([this, h = e.handler] { (this->*h)(); });
    }
}

// Called before the loops that read records by row number, so that the rows come out in sorted
// order; an unchanged file is not sorted again.
void TfPr::SortBeforeListing() {
    if (FileChanged()) SortEmployees();
}

// ---- "PR02": every employee in two lines ----

void TfPr::A1Click() {
    SortBeforeListing();
    OpenReport("PR02", 132);
    // The counter starts well above the usual page length, so the first employee brings the first
    // heading. With 64 lines a page, counting on from 6 by 2 for each employee, 29 employees go on
    // a page.
    int lines = 200, page = 0;
    for (int n = 1; n <= RowCount; ++n) {
        if (lines > PageLength() - 1) {
            PageStart(++page);
            ReportLine(FitText(Settings().MONPAR, 24) + std::string(93, ' ') + "Datum: " + TodayText());
            ReportLine("");
            ReportLine(std::string(47, ' ') + "P R A C O V N Í C I"_cp + std::string(51, ' ') + "   L:" + IntToStrWidth(page, 4));
            ReportLine(std::string(47, ' ') + "===================");
            ReportLine("Osob. Jméno                          Narození Střed  Datum    Datum   Nar.  Nar.  Průměr  Průměr   Zákl.plat    Osobní      Prémie"_cp);
            ReportLine("      Adresa                                         přijetí  propuš. st.d  no.d  dovol.  soc.dáv     sazba     příplat.   % prémií"_cp);
            ReportLine(std::string(132, '='));
            // The CSV output gets its column names once, while the printed headings come back on
            // every page.
            if (page == 1)
                ReportCsvLine("Os.č.;Jméno                         ;Narození;Střed;D.přij. ;D.prop. ;NSD ;NND ;Pr.dov.;Pr.soc.;P.přesč;Základní plat ;Osob.příplatek;Prémie        ;% prémií ;Ulice                    ;PSČ  ;Místo"_cp);
            lines = 6;
        }
        ReadRecord(n);
        // This refers to rec_ itself, which the next ReadRecord fills anew, so nothing reached
        // through it may be kept for a later turn.
        const tEmployee& e = rec_;
        ReportLine((e.personalNo.str() + " " + e.name.str() + " " + e.birthDate.str() + " " + e.costCentre.str() + " " +
                    e.hireDate.str() + " " + e.leaveDate.str() + " " + FormatNum("##.#", e.oldLeaveDays) + " " +
                    FormatNum("###.#R", e.newLeaveDays) + " " + FormatNum("#####.##R", e.leaveAverage) + " " +
                    FormatNum("#######R", e.wtaBalance) + " " + FormatNum("########.##", e.basePay) + " " +
                    FormatNum("########.##", e.personalBonus) + FormatNum("#######.##", e.bonus))
                       .substr(0, 132));
        ReportLine((std::string(6, ' ') + e.street.str() + " " + e.postCode.str() + " " + e.town.str() +
                    std::string(59, ' ') + FormatNum("#######.##", e.bonusPercent))
                       .substr(0, 132));
        // One CSV line carries what print spreads over two, and it is not cut to the report width.
        ReportCsvLine(e.personalNo.str() + ";" + e.name.str() + ";" + e.birthDate.str() + ";" + e.costCentre.str() + ";" +
                      e.hireDate.str() + ";" + e.leaveDate.str() + ";" + Comma(FormatNum("##.#", e.oldLeaveDays)) + ";" +
                      Comma(FormatNum("###.#", e.newLeaveDays)) + ";" + Comma(FormatNum("#####.##", e.leaveAverage)) +
                      ";" + FormatNum("#######R", e.wtaBalance) + ";" + Comma(FormatNum("####.##", e.overtimeAverage)) +
                      ";" + Comma(FormatNum("##########.##", e.basePay)) + ";" +
                      Comma(FormatNum("##########.##", e.personalBonus)) + ";" +
                      Comma(FormatNum("##########.##", e.bonus)) + ";" + Comma(FormatNum("######.##", e.bonusPercent)) +
                      ";" + e.street.str() + ";" + e.postCode.str() + ";" + e.town.str());
        lines += 2;
    }
    CloseReport();
    ShowReport("PR02");
    Redraw();
}

// ---- "PR12": the holiday still to take ----

void TfPr::E1Click() {
    SortBeforeListing();
    OpenReport("PR12", 100);
    // Read once for the whole report: it picks the column captions and also whether the daily
    // hours enter the values, so the two agree on every page.
    const bool perHour = leave_average_per_hour_;
    double oldTotal = 0, newTotal = 0;
    int lines = 100, page = 0;
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        const tEmployee& e = rec_;
        if (IsDeletedEmployee(e)) continue;
        if (lines > PageLength() - 1) {
            PageStart(++page);
            ReportLine(FitText(Settings().MONPAR, 24) + std::string(61, ' ') + "Datum: " + TodayText());
            ReportLine("");
            ReportLine(std::string(30, ' ') + "PŘEHLED NEVYČERPANÉ DOVOLENÉ "_cp + std::string(29, ' ') + "L:" + IntToStrWidth(page, 4));
            ReportLine(std::string(30, ' ') + "============================");
            ReportLine(perHour ? "Os.č. Jméno                           Střed   Pr/h.SD    NSD         Kč   Pr/h.SD    NND         Kč"_cp
                               : "Os.č. Jméno                           Střed   Pr/d.SD    NSD         Kč   Pr/d.ND    NND         Kč"_cp);
            ReportLine(std::string(100, '='));
            lines = 5;
        }
        // Employees with neither old nor new days get no row; they would add nothing to the
        // totals.
        if (Value(e.oldLeaveDays) == 0 && Value(e.newLeaveDays) == 0) continue;
        const HolidayToTake h = EmployeeHolidayToTake(e, perHour);
        ReportLine((e.personalNo.str() + " " + e.name.str() + " " + " " + e.costCentre.str() + "    " +
                    FormatNum("#####.##", h.oldAverage) + " " + FormatNum("###.#", e.oldLeaveDays) + " " +
                    FormatNum("#######.##-", h.oldValue) + FormatNum("  #####.##", e.leaveAverage) + " " +
                    FormatNum("###.#", e.newLeaveDays) + " " + FormatNum("######.##-", h.newValue))
                       .substr(0, 132));
        ReportCsvLine(e.personalNo.str() + ";" + e.name.str() + ";;" + e.costCentre.str() + ";" +
                      Comma(FormatNum("#####.##", h.oldAverage)) + ";" + Comma(FormatNum("###.#", e.oldLeaveDays)) + ";" +
                      Comma(FormatNum("#######.##-", h.oldValue)) + ";" + Comma(FormatNum("#####.##", e.leaveAverage)) +
                      ";" + Comma(FormatNum("###.#", e.newLeaveDays)) + ";" + Comma(FormatNum("######.##-", h.newValue)));
        ++lines;
        // The totals add the values as reckoned, not as printed with two decimals, so they can
        // differ slightly from a sum of the printed column.
        oldTotal += h.oldValue;
        newTotal += h.newValue;
    }
    // Written after the loop whatever it found, so a report without rows still shows its totals,
    // both 0.
    ReportLine("SOUČET"_cp + std::string(51, ' ') + FormatNum("############.##-", oldTotal) + std::string(9, ' ') +
               FormatNum("##############.##-", newTotal));
    CloseReport();
    ShowReport("PR12");
    Redraw();
}

// ---- job 2 and the forms to fill in by hand ----

std::optional<std::vector<tPrePrintItem>> TfPr::PrePrintItems() {
    // Leaving either dialog gives no result, whereas an empty vector means that nobody matched.
    // The callers treat the two differently, so they must stay apart.
    if (!AskValues(10, 8, NoHelp, {"Kategorie : ", std::string(30, ' ')},
                   "Vyjmenujte kategorie,které se nemají tisknout. Oddělte je čárkou nebo mezerou."_cp))
        return std::nullopt;
    // Taken over before the next dialog, which puts its own answers into DialogResults.
    const std::vector<int> excluded = ParseNumberList(DialogResults(1));
    auto shown = [](const std::string& kept, std::size_t width) {
        return StrToIntLoose(kept) != 0 ? FitText(kept, width) : std::string(width, ' ');
    };
    int month = 0, year = 0;
    // A month the calendar does not have gets the message and the dialog again.
    for (std::string error = "-"; !error.empty();) {
        if (!AskValues(20, 8, NoHelp, {"měsíc MM  "_cp, shown(pre_month_, 2), "rok RRRR  ", shown(pre_year_, 4)},
                       "Předtisk na měsíc a rok"_cp))
            return std::nullopt;
        month = StrToIntLoose(DialogResults(1));
        year = StrToIntLoose(DialogResults(2));
        // The braces fill fromMonth, year and toMonth in that order.
        error = HeadcountPeriodError({month, year, month});
        if (!error.empty()) ShowMessage(error);
    }
    // Stored only after the check has passed, so a refused month reaches neither the headings nor
    // the next proposal.
    pre_month_ = FormatMaskZero("##", month);
    pre_year_ = FormatMaskZero("####", year);

    return RunListingJob<tPrePrintItem>(EmployeeSortJob::PrePrint, "prdoch.srt", [&](tSrtRecord& sort) {
        for (int n = 1; n <= RowCount; ++n) {
            ReadRecord(n);
            if (IsDeletedEmployee(rec_) || !PrePrintKept(rec_, excluded, month, year)) continue;
            tPrePrintItem item{};
            item.costCentre = rec_.costCentre.view();
            item.personalNo = rec_.personalNo.view();
            item.name = FitText(rec_.name.str(), 20);
            item.category = rec_.category;
            sort.Add(&item);
        }
    });
}

// An empty list ends here with a message and no report, whereas T1Click prints a report that says
// there are no data.
void TfPr::D1Click() {
    const std::optional<std::vector<tPrePrintItem>> items = PrePrintItems();
    if (!items) return;
    if (items->empty()) {
        ShowMessage("Žádný pracovník pro zadané období"_cp);
        return;
    }
    OpenReport("PR10", 132);
    std::string centre;
    int page = 0, lines = 100;
    for (const tPrePrintItem& item : *items) {
        if (centre.empty()) centre = item.costCentre.str();
        // Each change of cost centre starts a page, which works only while the items arrive
        // grouped by centre; that order comes from the sort job. With 64 lines a page, counting on
        // from 5 by 2, at most 30 employees fit.
        if (item.costCentre.str() != centre || lines > PageLength() - 1) {
            PageStart(++page);
            ReportLine(FitText(Settings().MONPAR, 24) + std::string(80, ' ') + "Den: " + TodayText());
            ReportLine(std::string(40, ' ') + "Docházka - středisko "_cp + item.costCentre.str() + std::string(37, ' ') +
                       "   L:" + FormatNum("####", page));
            ReportLine(std::string(40, ' ') + "Na měsíc/rok : "_cp + pre_month_ + "/" + pre_year_);
            ReportLine(
                "Os.č. Jméno                KT  Dny Hod.  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 "_cp);
            ReportLine(std::string(132, '-'));
            lines = 5;
            centre = item.costCentre.str();
        }
        std::string line = item.personalNo.str() + " " + FitText(item.name.str(), 20) + " " +
                           FormatNum("##", item.category) + " |   |    |";
        // Draws 31 boxes whatever the month, to match the fixed day numbers of the heading.
        for (int day = 1; day <= 31; ++day) line += "  |";
        ReportLine(line);
        ReportLine(std::string(132, '-'));
        lines += 2;
    }
    if (page == 0) ReportLine("Docházka - nejsou data"_cp);
    CloseReport();
    ShowReport("PR10");
    Redraw();
}

void TfPr::T1Click() {
    const std::string templatePath = ProgPath("\\mz8\\tiskopis.txt");
    // Tested before the dialogs, so that the user does not answer them in vain. An empty template
    // is refused like a missing one.
    if (FileSizeRetry(templatePath) <= 0) {
        ShowMessage("V adresáři MZ chybí soubor tiskopis.txt"_cp);
        return;
    }
    const std::optional<std::vector<tPrePrintItem>> items = PrePrintItems();
    if (!items) return;
    std::vector<std::string> form;
    {
        // The lock lasts only for this block, so it is released before the report is written and
        // shown.
        ScopedDataLock lock(templatePath, "R");
        std::string text;
        ReadWholeFile(templatePath, text);
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // getline splits at line feeds only, so the carriage return of a Windows line ending
            // has to be taken off here.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            form.push_back(line);
        }
    }
    if (form.size() > 80) {
        ShowMessage("Tiskopis má více než 80"_cp);
        // The message does not stop the printing: the first 80 lines are used and the rest is
        // dropped.
        form.resize(80);
    }
    OpenReport("MZZ84", 130);
    int page = 0;
    for (const tPrePrintItem& item : *items) {
        // Each employee gets a page of his own, so no line counter is needed.
        PageStart(++page);
        ReportLine(FitText(CustomerName(), 24) + std::string(45, ' ') + FormatMask("L:####", page));
        ReportLine("                  SOUPISKA MEZD ZA MĚSÍC "_cp + pre_month_ + " ROK " + pre_year_);
        ReportLine("                  ==================================");
        ReportLine("");
        ReportLine("ČÍSLO PRAC.: "_cp + item.personalNo.str() + "         JMÉNO : "_cp + FitText(item.name.str(), 20) +
                   "  KATEGORIE : " + FormatNum("##", item.category));
        ReportLine(std::string(57, ' ') + "STŘEDISKO : "_cp + item.costCentre.str());
        ReportLine("");
        for (const std::string& line : form) ReportLine(line);
    }
    if (page == 0) ReportLine("Tiskopis podkladů pro mzdy - nejsou data"_cp);
    CloseReport();
    ShowReport("MZZ84");
    Redraw();
}

// ---- "PR15": the average headcount ----

void TfPr::S1Click() {
    std::string from(6, ' '), to(2, ' ');
    HeadcountPeriod period;
    for (;;) {
        if (!AskValues(20, 8, NoHelp, {"od MMRRRR", from, "do MM", to}, "Přepočet za období"_cp)) return;
        from = DialogResults(1);
        to = DialogResults(2);
        // The first answer holds month and year together: "032024" with "05" means March to May
        // 2024.
        period.fromMonth = StrToIntLoose(from.substr(0, 2));
        // An answer of one or two characters has no year part and gets 0, which the check below
        // refuses; for a start beyond the end of the text substr would throw.
        period.year = from.size() > 2 ? StrToIntLoose(from.substr(2, 4)) : 0;
        period.toMonth = StrToIntLoose(to);
        if (const std::string error = HeadcountPeriodError(period); !error.empty()) {
            ShowMessage(error);
            continue;
        }
        // A first month after the last is asked again without a message, with the typed values
        // still in the dialog.
        if (period.fromMonth <= period.toMonth) break;
    }
    PrintHeadcount(period);
}

void TfPr::PrintHeadcount(const HeadcountPeriod& period) {
    // Checked here as well, because the method takes its period from the caller and the month
    // tables hold only valid months.
    if (!HeadcountPeriodError(period).empty()) return;
    SortBeforeListing();
    OpenReport("PR15", 80);
    // A category is a byte, so every category has its place.
    std::map<int, double> categorySum;
    double activeCount = 0, leaverCount = 0;
    int lines = 100, page = 0;
    const std::string periodText = FormatNum("##", period.fromMonth) + "." + FormatNum("####", period.year) + " - " +
                                   FormatNum("##", period.toMonth) + "." + FormatNum("####", period.year);
    // Serves both the employee pages and the closing summary. The underline is passed in because
    // the two use different lengths.
    auto title = [&](std::string_view rule) {
        PageStart(++page);
        ReportLine((FitText(Settings().MONPAR, 24) + std::string(40, ' ') + "Datum: " + TodayText()).substr(0, 80));
        ReportLine("");
        ReportLine(std::string(18, ' ') + "PRŮMĚRNÉ STAVY PRACOVNÍKŮ"_cp + std::string(25, ' ') + "L:" + IntToStrWidth(page, 4));
        ReportLine(std::string(16, ' ') + "za období : "_cp + periodText);
        ReportLine(std::string(16, ' ') + std::string(rule));
    };
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        const tEmployee& e = rec_;
        if (IsDeletedEmployee(e) || !CountsInHeadcount(e)) continue;
        if (lines > PageLength()) {
            title("=============================");
            ReportLine("Os.č. Jméno                          Přijat      Prop. Kt Prům.evid. "_cp);
            ReportLine(std::string(80, '='));
            lines = 7;
        }
        const HeadcountShare share = EmployeeHeadcountShare(e, period);
        // Counts heads, not shares. An employee with an average of 0 still gets a row but enters
        // neither counter.
        if (share.average != 0) (share.leaver ? leaverCount : activeCount) += 1;
        // A category met for the first time starts at 0, and the order of the map makes the
        // summary run by rising category.
        categorySum[e.category] += share.average;
        const std::string category = FormatNumZero("@@", e.category);
        ReportLine((e.personalNo.str() + " " + e.name.str() + " " + e.hireDate.str() + " " + e.leaveDate.str() + " " +
                    category + " " + FormatNum("#####.###-", share.average))
                       .substr(0, 80));
        ReportCsvLine(e.personalNo.str() + ";" + e.name.str() + ";" + e.hireDate.str() + ";" + e.leaveDate.str() + ";" +
                      category + ";" + Comma(FormatNum("#####.###-", share.average)));
        ++lines;
    }
    // The summary begins on a new page even when no employee was listed.
    title("===============================");
    ReportLine("KT:  Prům.evid.  "_cp);
    ReportLine("-----------------");
    double total = 0;
    for (const auto& [category, sum] : categorySum) {
        if (sum == 0) continue;
        // A category above 99 needs a third place in the mask.
        ReportLine(FormatNumZero(category > 99 ? "@@@:" : "@@:", category) + FormatNum("#####.###-", sum));
        total += sum;
    }
    ReportLine("------------------------------------");
    ReportLine("**:" + FormatNum("#####.###-", total));
    ReportLine("Fyzický stav prac.činných + propuš.během období : "_cp + FormatNum("######", activeCount) + " + " +
               FormatNum("####", leaverCount));
    CloseReport();
    ShowReport("PR15");
    Redraw();
}

}  // namespace zido
