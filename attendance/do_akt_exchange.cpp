// The attendance window's popup menu: the two prints of the month, the
// foreman's copy out and back, the time shift.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "attendance/MonthExchange.h"
#include "attendance/RecapPrints.h"
#include "attendance/do_akt.h"
#include "attendance/do_sber.h"
#include "platform/os/end_request.h"
#include "employees/EmployeeScramble.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/dates.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"
#include "services/scope_exit.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/InOut.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr std::string_view kForemanRefused = "K této akci nemáte oprávnění."_cpv;
constexpr std::string_view kForemanSetting = "Mistr";

tRecapPrintPeriod MonthPrintPeriod(const std::string& month, const std::string& year) {
    return {month, year, Settings().MONPAR, Settings().PageLines > 0 ? Settings().PageLines : 64};
}

// The station's last foreman code, offered in the dialogs.
std::string OfferedForeman() { return FitText(JobGet(kForemanSetting).substr(0, 2), 2); }

std::string RecordsText(const std::vector<tAttendanceDay>& days) {
    return {reinterpret_cast<const char*>(days.data()), days.size() * sizeof(tAttendanceDay)};
}


// ---------------------------------------------------------------------------
// The prints.

// The days of the month file in the order of their keys (the days added
// since the last sort among their employee's), or none when it cannot be
// read (told).
std::optional<std::vector<tAttendanceDay>> DaysInKeyOrder(const std::string& path) {
    std::vector<tAttendanceDay> days;
    bool whole = true;
    if (const int rc = ReadAllRecords(path, days, whole); rc != 0) {
        ShowMessage(RecordFileError(" Soub: ", path, rc));
        return std::nullopt;
    }
    std::stable_sort(days.begin(), days.end(), [](const tAttendanceDay& a, const tAttendanceDay& b) {
        return AttendanceDayKey(a) < AttendanceDayKey(b);
    });
    return days;
}

}  // namespace

void Tfdo_akt::PrintDays() {
    const std::optional<std::vector<tAttendanceDay>> read = DaysInKeyOrder(FilePath());
    if (!read || read->empty()) return;
    const std::vector<tAttendanceDay>& days = *read;
    OpenReport("Dochazka", kMonthDaysPrintWidth);
    for (const std::string& line : MonthDayListingLines(days, MonthPrintPeriod(month_, year_))) ReportLine(line);
    CloseReport();
    ShowReport("Dochazka");
}

void Tfdo_akt::PrintOverview() {
    const std::optional<std::vector<tAttendanceDay>> read = DaysInKeyOrder(FilePath());
    if (!read) return;
    const std::vector<tAttendanceDay>& days = *read;
    OpenReport("DOCH_pre", kMonthOverviewPrintWidth);
    for (const std::string& line : MonthOverviewLines(days, MonthPrintPeriod(month_, year_))) ReportLine(line);
    CloseReport();
    // The lines are wide: the condensed font narrower while it is shown
    // (the viewer lays the page landscape for them), its width put back.
    if (FileSizeRetry("cond.fnt") < 200) CopyFileOver(ProgPath("\\2\\cond.fnt"), "cond.fnt");
    const std::string width = ParGet("cond.fnt", "Width");
    ParSet("cond.fnt", "Width", "15");
    ScopeExit restore([&width] { ParSet("cond.fnt", "Width", width); });
    ShowReport("DOCH_pre");
}

// ---------------------------------------------------------------------------
// The foreman's copy.

void Tfdo_akt::ExportForForeman() {
    if (foreman_) {
        ShowMessage(kForemanRefused);
        return;
    }
    if (!AskValues(20, 8, NoHelp, {"Mistr", OfferedForeman()}, "Vytvořit data pro mistra"_cp)) return;
    const std::string answer = DialogResults(1);
    JobSet(kForemanSetting, answer);
    const std::string code = ForemanCodeOf(answer);
    if (code.empty()) return;
    const std::string file = DataPath(ForemanFileName(Settings().UserCode, month_, year_.substr(2), code));
    if (FileSizeRetry(file) >= 0 &&
        !AskYesNo(10, 10,
                  "Soubor pro mistra "_cp + answer +
                      " už existuje. Přepsat ho, i když se vám přepíšou jména na XXXXXXXXXXXX ?"_cp))
        return;
    ReopenFile();
    std::vector<tAttendanceDay> taken;
    std::vector<int> rows;
    tAttendanceDay d{};
    for (int r = 1; r <= RowCount; ++r) {
        if (const Status s = Table().Read(r, RecordBytes(d)); !s) {
            ShowMessage(s.error());
            return;
        }
        if (IsDeletedAttendanceDay(d) || !BelongsToForeman(d, code)) continue;
        // A day already with a foreman has no name of its own any more: it
        // takes it from the employee file, never the 30 "X" into the copy.
        if (IsWithForeman(d)) {
            tEmployee e{};
            if (FindEmployee(d.personalNo.view(), e)) d.name = FitText(e.name.view(), 30);
        }
        taken.push_back(d);
        rows.push_back(r);
    }
    // The copy whole on the disk before any name in the month changes: a
    // break between leaves the month as it was, to be exported again.
    if (const int rc = WriteWholeFile(file, RecordsText(taken)); rc != 0) {
        ShowMessage(RecordFileError(" Soub: ", file, rc));
        return;
    }
    int moved = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!Table().Read(rows[i], RecordBytes(d))) break;
        d.name = std::string(30, 'X');
        if (const Status s = Table().Write(rows[i], RecordBytes(std::as_const(d))); !s) {
            ShowMessage(s.error());
            break;
        }
        ++moved;
    }
    ReopenFile();
    Redraw();
    ShowMessage(" Počet převedených vět = "_cp + FormatNumOf("#####", moved));
}

void Tfdo_akt::ReturnFromForeman() {
    if (foreman_) {
        ShowMessage(kForemanRefused);
        return;
    }
    if (!AskValues(20, 8, NoHelp, {"Mistr", OfferedForeman()}, "Vrátit data od mistra"_cp)) return;
    const std::string answer = DialogResults(1);
    const std::string code = ForemanCodeOf(answer);
    if (code.empty()) return;
    const std::string file = DataPath(ForemanFileName(Settings().UserCode, month_, year_.substr(2), code));
    if (FileSizeRetry(file) < 0) {
        ShowMessage("Soubor od mistra "_cp + CutBlanksRight(answer) + " neexistuje");
        return;
    }
    std::vector<tAttendanceDay> returned;
    bool whole = true;
    if (const int rc = ReadAllRecords(file, returned, whole); rc != 0) {
        ShowMessage(RecordFileError(" Soub: ", file, rc));
        return;
    }
    if (!whole) {
        ShowMessage("Soubor "_cp + file + " je poškozen (neúplná věta)."_cp);
        return;
    }
    ReopenFile();
    int count = 0;
    bool complete = true;
    tAttendanceDay d{};
    for (const tAttendanceDay& f : returned) {
        const int row = FindAttendanceDay(AttendanceDayKey(f), 1, RowCount);
        if (row < 1) continue;
        if (const Status s = Table().Read(row, RecordBytes(d)); !s) {
            ShowMessage(s.error());
            complete = false;
            break;
        }
        TakeReturnedDay(d, f);
        if (const Status s = Table().Write(row, RecordBytes(std::as_const(d))); !s) {
            ShowMessage(s.error());
            complete = false;
            break;
        }
        ++count;
    }
    ReopenFile();
    Redraw();
    ShowMessage(" Počet vrácených vět = "_cp + FormatNumOf("#####", count));
    // Returned again after a break, the same days are written again: the
    // file goes only when every day of it is back.
    if (complete) EraseFiles(file);
}

// ---------------------------------------------------------------------------
// The time shift.

void Tfdo_akt::ShiftTimes() {
    // The two days are days of this month, the first not after the last:
    // anything else is refused and the form comes back as it was offered.
    const int days = MonthDays() >= 1 && MonthDays() <= 31 ? MonthDays() : 31;
    const std::vector<std::string> offered = {"Posun o kolik hodin (1,-1)", "-1 ", "Ode dne (dd)", "26",
                                              "Do dne (dd)", FormatNumZero("@@", days)};
    int hours = 0, from = 0, to = 0;
    for (;;) {
        if (!AskCheckedValues(20, 8, NoHelp, offered, "Přepiš časy příchodů a odchodů"_cp,
                              {PairKind{.pair = 1, .kind = ValueKind::kNumber}}))
            return;
        hours = StrToIntLoose(DialogResults(1));
        // A day typed as one or two digits; 0 for anything else.
        const auto day = [](const std::string& typed) {
            const std::string d = RemoveBlanks(typed);
            const bool digits = !d.empty() && d.size() <= 2 && d.find_first_not_of("0123456789") == std::string::npos;
            return digits ? StrToIntLoose(d) : 0;
        };
        from = day(DialogResults(2));
        to = day(DialogResults(3));
        if (from >= 1 && from <= to && to <= days) break;
        ShowMessage("Chybné datum: Ode dne a Do dne jsou dny měsíce 1 až "_cp + std::to_string(days) +
                    ", Ode dne nejvýše Do dne."_cp);
        if (os::EndRequested()) return;
    }
    ReopenFile();
    tAttendanceDay d{};
    for (int r = 1; r <= RowCount; ++r) {
        if (const Status s = Table().Read(r, RecordBytes(d)); !s) {
            ShowMessage(s.error());
            break;
        }
        if (d.day < from || d.day > to || IsDeletedAttendanceDay(d)) continue;
        ShiftDayTimes(d, hours);
        if (const Status s = Table().Write(r, RecordBytes(std::as_const(d))); !s) {
            ShowMessage(s.error());
            break;
        }
    }
    ReopenFile();
    ShowMessage("hotovo");
    Redraw();
}

// ---------------------------------------------------------------------------
// The gatehouse's collections.

bool Tfdo_akt::TakeCollectionDay(const tCollectionDay& c) {
    const int row = FindAttendanceDay(AttendanceDayKey(c.personalNo.view(), StrToIntLoose(c.day.view())), 1, RowCount);
    if (row < 1) return false;
    tAttendanceDay d{};
    if (const Status s = Table().Read(row, RecordBytes(d)); !s) {
        ShowMessage(s.error());
        return false;
    }
    d.arrival1 = c.arrival1;
    d.departure1 = c.departure1;
    d.arrival2 = c.arrival2;
    d.departure2 = c.departure2;
    d.absence = c.absence;
    for (int i = 0; i < 3; ++i) d.interruptions[i] = c.interruptions[i];
    d.note1 = FitText(c.note.view(), 50);
    if (const Status s = Table().Write(row, RecordBytes(std::as_const(d))); !s) {
        ShowMessage(s.error());
        return false;
    }
    return true;
}

namespace {

// Every record of the open collection.
std::vector<tCollectionDay> CollectionRecords(Tfdo_sber& collection) {
    std::vector<tCollectionDay> all;
    for (int r = 1; r <= collection.GetRowCount(); ++r) {
        collection.ReadRecord(r);
        all.push_back(collection.Record());
    }
    return all;
}

}  // namespace

void Tfdo_akt::KeyF6(int) {
    if (foreman_) {
        ShowMessage(kForemanRefused);
        return;
    }
    std::error_code ec;
    const std::filesystem::path before = std::filesystem::current_path(ec);
    TfInOut& chooser = fInOut();
    chooser.Prepare("Vyber soubor", "*.*");
    chooser.ShowModal();
    // The chooser may have moved about the folders: the work files stay
    // in the working folder.
    if (!before.empty()) std::filesystem::current_path(before, ec);
    if (!chooser.Confirmed()) return;
    const std::string chosen = RemoveBlanks(chooser.FullName());
    if (chosen.size() < 3 || UpperCz(chosen.substr(chosen.size() - 3)) != "DPO") {
        ShowMessage("Vybrali jste nesprávný soubor. Nemá označení .dpo"_cp);
        return;
    }
    Tfdo_sber& collection = fdo_sber();
    collection.OpenCollection("=" + chosen);
    const std::size_t dot = chosen.find_last_of('.');
    const std::string period = dot >= 4 ? chosen.substr(dot - 4, 4) : std::string();
    if (period != (FileName.size() >= 8 ? FileName.substr(4, 4) : FileName)) ShowMessage("Zvolili jste soubor z jiného období než které zpracováváte."_cp);
    collection.Show();
    const std::vector<tCollectionDay> records = CollectionRecords(collection);
    const bool take = AskYesNo(10, 10, "Promítnout soubor do docházky?"_cp);
    collection.Hide();
    if (take) {
        ReopenFile();
        for (const tCollectionDay& c : records) TakeCollectionDay(c);
        Redraw();
    }
    collection.CloseCollection();
}

void Tfdo_akt::ImportGatehouse() {
    if (foreman_) {
        ShowMessage(kForemanRefused);
        return;
    }
    if (!AskYesNo(10, 10, "Promítnout soubor z vrátnice do docházky?"_cp)) return;
    const std::string name = "DO" + Settings().UserCode + month_ + year_.substr(2) + ".dpo";
    const std::string gatehouse = DataPath(name);
    if (FileSizeRetry(gatehouse) < 0) {
        ShowMessage("Soubor "_cp + name + " neexistuje");
        return;
    }
    // The gatehouse appends no record while its file is taken.
    ScopedDataLock appends(DataPath("DOCHSB"), "W");
    // Both files as they were, before anything changes.
    const std::string archive = DataPath("ARCHIV\\" + StampNow() + "\\");
    for (const std::string& file : {FilePath(), gatehouse}) {
        const std::string target = archive + file.substr(file.find_last_of('\\') + 1);
        if (const int rc = CopyFileOver(file, target); rc != 0) {
            ShowMessage(RecordFileError(" Soub: ", target, rc));
            return;
        }
    }
    Tfdo_sber& collection = fdo_sber();
    collection.OpenCollection(name);
    const std::vector<tCollectionDay> records = CollectionRecords(collection);
    if (!collection.CloseCollection()) return;
    // Days up to yesterday; all days of a past month.
    const std::string today = TodayText();  // 'DD.MM.YY'
    const bool past = year_ + month_ < "20" + today.substr(6, 2) + today.substr(3, 2);
    const std::string limit = past ? "32" : today.substr(0, 2);
    ReopenFile();
    std::vector<tCollectionDay> kept;
    for (const tCollectionDay& c : records) {
        if (FormatNumOf("@@", StrToIntLoose(c.day.view())) < limit)
            TakeCollectionDay(c);
        else
            kept.push_back(c);
    }
    // The days not yet due stay for the next import: the file is written
    // anew whole. Imported again after a break, the days taken already are
    // written over with the same values.
    if (kept.empty()) {
        EraseFiles(gatehouse);
    } else if (const int rc = WriteWholeFile(
                   gatehouse, {reinterpret_cast<const char*>(kept.data()), kept.size() * sizeof(tCollectionDay)});
               rc != 0) {
        ShowMessage(RecordFileError(" Soub: ", gatehouse, rc));
    }
    KeyF9(0);
}

}  // namespace zido
