// The attendance recapitulation window.
#include "attendance/mzdo.h"

#include <map>

#include "attendance/RecapPrints.h"
#include "employees/AttendanceExport.h"
#include "platform/forms/keys.h"
#include "registers/Kalendar.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"
#include "ui/base/PopupItems.h"

namespace zido {

// Each print hangs on a popup item whose name ("A1", "b1", "c1") is also the key by which its
// shortcut is attached below, so a renamed item must be renamed in both places. Otherwise Find
// gives null and the shortcut is silently left out.
Tdomz::Tdomz() : TfSoub("fdomz") {
    SetCaption("Rekapitulace docházky pro mzdy"_cp);
    SetUpPopupItems(PopupMenu1, {{"A1", "Opis", [this] { A1Click(); }, true},
                                 {"b1", "Přehled"_cpv, [this] { b1Click(); }, true},
                                 {"c1", "Opis krátký"_cpv, [this] { c1Click(); }, true}});
    if (forms::MenuItem* item = PopupMenu1.Find("A1")) item->SetShortCut(forms::kCtrlCode + 'O');
    if (forms::MenuItem* item = PopupMenu1.Find("b1")) item->SetShortCut(forms::kCtrlCode + 'P');
    if (forms::MenuItem* item = PopupMenu1.Find("c1")) item->SetShortCut(forms::kCtrlCode + 'K');
}

// Every row passes through the window's own buffer: ReadRecord fills rec_ and a copy is collected.
// Afterwards Record() is the last row, not the one held before the call. A file without rows gives
// an empty list.
std::vector<tAttendanceRecap> Tdomz::AllRecaps() {
    std::vector<tAttendanceRecap> all;
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        all.push_back(rec_);
    }
    return all;
}

// An empty list of lines opens no report and shows nothing. Otherwise the report is closed before
// it is shown.
void Tdomz::PrintLines(std::string_view report, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    OpenReport(report, kRecapPrintWidth);
    for (const std::string& line : lines) ReportLine(line);
    CloseReport();
    ShowReport(report);
}

namespace {
tRecapPrintPeriod RecapPrintPeriodOf(const std::string& month, const std::string& year) {
    return {month, year, Settings().MONPAR, Settings().PageLines > 0 ? Settings().PageLines : 64};
}
}  // namespace

// OpenRecap must have run first: year_ is empty until then, and substr(2) on an empty string
// throws.
void Tdomz::A1Click() {
    const std::vector<tAttendanceRecap> recaps = AllRecaps();
    // The days of the month's attendance file by their keys; a deleted day
    // is none.
    std::vector<tAttendanceDay> days;
    bool whole = true;
    const std::string file = DataPath(AttendanceMonthFileName(month_, year_.substr(2)));
    // A failed read stops the print only when the file has a size above zero. Otherwise the
    // listing goes on with the days it has.
    if (const int rc = ReadAllRecords(file, days, whole); rc != 0 && FileSizeRetry(file) > 0) {
        ShowMessage(RecordFileError(" Soub: ", file, rc));
        return;
    }
    // The map points into days, which must therefore stay unchanged until the lines are built. Of
    // two days with the same key the later one wins.
    std::map<std::string, const tAttendanceDay*> byKey;
    for (const tAttendanceDay& d : days)
        if (!IsDeletedAttendanceDay(d)) byKey[AttendanceDayKey(d)] = &d;
    PrintLines("Doch_mz", RecapDayListingLines(recaps, RecapPrintPeriodOf(month_, year_),
                                               [&](std::string_view personalNo, int day) -> const tAttendanceDay* {
                                                   const auto at = byKey.find(AttendanceDayKey(personalNo, day));
                                                   return at == byKey.end() ? nullptr : at->second;
                                               }));
}

void Tdomz::b1Click() { PrintLines("mzdopreh", RecapOverviewLines(AllRecaps(), RecapPrintPeriodOf(month_, year_))); }

void Tdomz::c1Click() { PrintLines("Dochmzkr", RecapShortListingLines(AllRecaps(), RecapPrintPeriodOf(month_, year_))); }

Tdomz& fdomz() {
    static Tdomz window;
    return window;
}

std::string RecapWeekdayHeader(std::string_view month, std::string_view year, int days) {
    std::string header;
    for (int d = 1; d <= days; ++d)
        header += " " + FitText(tHolidayCalendar::DejDen(FormatNumZero("@@", d) + std::string(month) + std::string(year)), 2);
    return header;
}

std::string RecapDayHeader(int days) {
    std::string header;
    // Day 9 gives " 9 " and day 10 " 10", so each column keeps three characters and stands under
    // its weekday.
    for (int d = 1; d <= days; ++d) header += d < 10 ? " " + std::to_string(d) + " " : " " + std::to_string(d);
    return header;
}

void Tdomz::OpenRecap(std::string_view name) {
    // "MZDO0326.dta" has exactly 12 characters, so cutting from the end removes a folder of any
    // length. Position 4 then gives month "03" and position 6 year "26", made "2026". A name too
    // short for them leaves the month empty and the year "20".
    std::string file(name);
    // The file of the data folder, whatever folder the name has in front.
    if (file.size() > 12) file = file.substr(file.size() - 12);
    month_ = file.size() >= 6 ? file.substr(4, 2) : std::string();
    year_ = "20" + (file.size() >= 8 ? file.substr(6, 2) : std::string());
    const int days = AttendanceMonthDays(StrToIntLoose(month_), StrToIntLoose(year_));
    weekdays_ = RecapWeekdayHeader(month_, year_, days);
    day_numbers_ = RecapDayHeader(days);

    DeclareFields(kAttendanceRecapFields);
    SetFieldNote(1, weekdays_);
    SetFieldNote(2, day_numbers_);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = file,
           .listCaption = "Rekapitulace docházky pro mzdy"_cp,
           .listKeyLine = " F1,Ctrl+F1=help F3=najdi Mezera=oprav Esc=ven",
           .editCaption = " Vyhodnocení docházky pro mzdy "_cp,
           .editKeyLine = " F2=zapiš  Esc=ven "_cp,
           .list = {1, 2, 100, 30},
           .edit = {1, 1, 110, 30},
           .listColour = 0xE0FFE0,
           .editColour = 0xF0F0F0,
           .orderFiles = OrderFileMode::Kept});
    PackFields();
    // Taken here, before a ReadRecord overwrites rec_ with stored data.
    blank_ = rec_;
}

void Tdomz::CloseRecap() { Finish(); }

void Tdomz::ReadRecord(int n) {
    TfSoub::ReadRecord(n);
    rec_.personalNo = FitText(rec_.personalNo.view(), 5);
    rec_.name = FitText(rec_.name.view(), 30);
    // 93 is 31 days of three characters, the same step as the two headers. The filling changes
    // only the buffer.
    for (auto& map : rec_.dayMaps) map = FitText(map.view(), 93);
    for (auto& note : rec_.notes) note = FitText(note.view(), 90);
}

// Building a key replaces the current record, so after a search by key the wanted row has to be
// read again before Record() is used.
void Tdomz::RecordKey(int row, std::string& key) {
    ReadRecord(row);
    key = UpperCz(rec_.personalNo.view());
}

}  // namespace zido
