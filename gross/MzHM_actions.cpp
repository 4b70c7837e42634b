// The gross-wage window's actions: the lines of the attendance recap and of
// the employees' settings (F7) and their cancellation (F9), the
// minimum-wage top-up (Ctrl+F7) and its cancellation (Ctrl+F9), and the
// listings of the menu (WageListings.h). The
// computations are plain functions (AutoLines.h, MinimumWageTopUp.h); here
// the month's lines and the employees are read, handed to them, and what
// changed is written back: changed lines in their place, new lines
// appended, changed employees in their place.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "employees/PR.h"
#include "employees/MzPS.h"
#include "services/common/ModuleRegistry.h"
#include "ui/base/Handovers.h"
#include "gross/AutoLines.h"
#include "gross/MealVouchers.h"
#include "gross/NewHireAverage.h"
#include "gross/MinimumWageTopUp.h"
#include "gross/MzHM.h"
#include "gross/WageLineEntry.h"
#include "gross/WageListings.h"
#include "platform/forms/keys.h"
#include "registers/Kalendar.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/recfile.h"
#include "services/common/legalyears.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/numbertext.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/Tabule.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// The month's lines in file order, as the file holds them now.
std::vector<tWageLine> MonthLines(TfMzHM& w) {
    w.ReopenFile();
    std::vector<tWageLine> lines;
    lines.reserve(static_cast<std::size_t>(w.GetRowCount()));
    for (int r = 1; r <= w.GetRowCount(); ++r) {
        w.ReadRecord(r);
        lines.push_back(w.Line());
    }
    return lines;
}

// Writes what an action changed as one action of the journal: the lines
// that differ from the ones read in their place, the new lines behind them,
// and the changed employees (when given) in their place. A program killed in
// the middle leaves the month with all of the action's lines or none, never
// some of them, so that the action is either to be done or done; the
// accountant who comes back is never left with a month half made. The
// files stay open under their read locks until the action is done, as
// every writer of their records holds them.
void StoreAction(TfMzHM& w, const std::vector<tWageLine>& before, const std::vector<tWageLine>& after,
                 const tAutomatData* employees = nullptr) {
    if (!FinishJournals()) return;
    const std::string& lineName = GrossMonth().lineFile;
    const std::string linePath = DataPath(lineName);
    tRecFile lineFile;
    if (RecFileOpenShared(lineFile, linePath, sizeof(tWageLine)) != 0 || RecFileRecount(lineFile) != 0) {
        ShowMessage("Soubor "_cp + lineName + " nelze otevřít, řádky nebyly uloženy."_cp);
        return;
    }
    JournalAction action("automat");
    std::int32_t appended = lineFile.count();
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < before.size() && std::memcmp(&before[i], &after[i], sizeof(tWageLine)) == 0) continue;
        const std::int32_t record = i < before.size() ? w.FileRecordOf(static_cast<int>(i) + 1) : ++appended;
        action.WriteRecord(linePath, record, after[i]);
    }
    tRecFile employeeFile;
    if (employees) {
        const std::string employeePath = DataPath(kCurrentEmployeeFile);
        if (RecFileOpenShared(employeeFile, employeePath, sizeof(tEmployee)) != 0) {
            ShowMessage("Soubor "_cp + std::string(kCurrentEmployeeFile) + " nelze otevřít, řádky nebyly uloženy."_cp);
            return;
        }
        for (std::size_t i = 0; i < employees->employees.size(); ++i)
            if (employees->employeeChanged[i])
                action.WriteRecord(employeePath, static_cast<std::int32_t>(i) + 1, employees->employees[i]);
    }
    if (!action.Empty())
        if (Status s = action.Commit(); !s) ShowMessage(s.error());
    RecFileClose(lineFile);
    if (employees) RecFileClose(employeeFile);
    w.ReopenFile();
    if (employees) fPr().ReopenFile();
}

std::vector<tEmployee> Employees() {
    TfPr& list = fPr();
    std::vector<tEmployee> out;
    for (int r = 1; r <= list.GetRowCount(); ++r) {
        list.ReadEmployee(r);
        out.push_back(list.Record());
    }
    return out;
}

// The list after an action that wrote lines: a month opened empty has a
// grid of no rows, which a redraw alone would keep, so the list goes to its
// first line and the grid grows to what fits.
void ShowStoredLines(TfMzHM& w) {
    if (w.GetRowCount() > 0) w.GoToRow(1, static_cast<int>(RowPlacement::kTop));
    w.Redraw();
}

void ShowMessages(std::vector<std::string>& messages) {
    for (const std::string& m : messages) ShowMessage(m);
    messages.clear();
}

// The window's sort of the lines into "mzdy.wrk" for the purpose, read
// back; the file is released and erased when the holder ends. A sort that
// failed is told, and the holder has no lines: its action writes nothing.
class tWorkFile {
public:
    explicit tWorkFile(const SortResult& sorted) : ok_(sorted.ok()) {
        if (!ok_) {
            ShowMessage(sorted.message);
            return;
        }
        std::string bytes;
        if (ReadWholeFile(DataPath(kWageWorkFile), bytes) == 0) lines_ = RecordsOfBytes<tWageLine>(bytes);
    }
    ~tWorkFile() {
        UnlockDataFile(DataPath(kWageWorkFile));
        EraseFiles(DataPath(kWageWorkFile));
    }
    tWorkFile(const tWorkFile&) = delete;
    tWorkFile& operator=(const tWorkFile&) = delete;
    const std::vector<tWageLine>& Lines() const { return lines_; }
    bool Sorted() const { return ok_; }

private:
    bool ok_ = false;
    std::vector<tWageLine> lines_;
};

long double LegalHourlyMinimum(const tGrossMonthValues& v) {
    const Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) return 0;
    return (*table)->Value("minimumHourlyWage", StrToIntLoose(v.year), StrToIntLoose(v.month));
}

}  // namespace

namespace {

// The month's lines as the file holds them, read beside the window: the
// record buffer of a line being edited stays as it is.
std::vector<tWageLine> StoredLines() {
    std::string bytes;
    if (ReadWholeFile(DataPath(GrossMonth().lineFile), bytes) != 0) return {};
    return RecordsOfBytes<tWageLine>(bytes);
}

std::vector<std::string> PersonalNumbersOf(const std::vector<tStaleAutomatWage>& stale) {
    std::vector<std::string> out;
    for (const tStaleAutomatWage& s : stale) out.push_back(s.wage.personalNo.str());
    return out;
}

}  // namespace

void TfMzHM::KeyF7(int) {
    // The wages made before days they should leave out are offered to be
    // made again: their automatic lines are cancelled and made anew in
    // this same action. Without that the pass leaves them as they stand,
    // as it leaves every employee whose month it has made.
    std::vector<std::string> redo;
    if (const std::vector<tStaleAutomatWage> stale = StaleAutomatWages(StoredLines()); !stale.empty()) {
        ShowMessage(StaleAutomatWagesText(stale));
        if (AskYesNo(0, 0, " Zrušit jejich záznamy automatu a vytvořit je znovu ?"_cp)) redo = PersonalNumbersOf(stale);
    }
    MakeAutomaticLines(redo);
}

void TfMzHM::MakeAutomaticLines(const std::vector<std::string>& redo, bool stay) {
    tGrossMonthValues& v = GrossMonth();
    const Result<std::vector<tAttendanceRecap>> recap =
        LoadAttendanceRecap(AttendanceRecapFile(StrToIntLoose(v.month), StrToIntLoose(v.year)));
    if (!recap) {
        ShowMessage(recap.error());
        return;
    }
    const tAutomatContext context{v, fKalendar().Calendar(), EmployeeMinimumWage};
    tAutomatData d;
    d.recap = recap.value();
    d.employees = Employees();
    d.employeeChanged.assign(d.employees.size(), false);
    d.lines = MonthLines(*this);
    const std::vector<tWageLine> before = d.lines;
    // The cancellation and the lines made anew are one action: a program
    // killed between them never leaves the employees without their wages.
    if (!redo.empty()) CancelAutomaticLines(d, redo);
    RunRecapPass(d, context);
    ShowMessages(d.messages);
    // A month without any line after the recap's has nothing stored yet.
    if (d.lines.empty() && !AskYesNo(0, 0, "Nejsou vykázány neodpracované doby. Pokračovat?"_cp)) return;
    // The employees' pass reads the lines as the recap's pass left them,
    // without the deleted ones (it takes each employee's lines together),
    // and both passes are stored as one action: a program killed between
    // them never leaves the recap's lines without the wages beside them.
    std::vector<tWageLine> work;
    std::ranges::copy_if(d.lines, std::back_inserter(work), [](const tWageLine& l) { return !IsDeletedLine(l); });
    RunEmployeePass(d, work, context);
    StoreAction(*this, before, d.lines, &d);
    ShowMessages(d.messages);
    if (stay) Redraw();
    else ShowStoredLines(*this);
}

bool TfMzHM::OfferAutomatAgain(std::string_view personalNo, bool offer) {
    std::vector<tStaleAutomatWage> stale = StaleAutomatWages(StoredLines());
    std::erase_if(stale, [key = UpperCz(personalNo)](const tStaleAutomatWage& s) {
        return UpperCz(s.wage.personalNo.view()) != key;
    });
    if (stale.empty()) return false;
    if (!offer) {
        ShowMessage(StaleAutomatWagesText(stale) + "\nZáznamy automatu pracovníka vytvoří znovu F7 v seznamu."_cp);
        return true;
    }
    ShowMessage(StaleAutomatWagesText(stale));
    if (AskYesNo(0, 0, " Zrušit záznamy automatu pracovníka a vytvořit je znovu (F7) ?"_cp))
        MakeAutomaticLines(PersonalNumbersOf(stale), true);
    return true;
}

void TfMzHM::KeyF9(int) {
    ReopenFile();
    if (GetRowCount() == 0) return;
    if (!AskYesNo(0, 0, " Skutečně zrušit záznamy vzniklé automatem ?"_cp)) return;
    tAutomatData d;
    d.employees = Employees();
    d.employeeChanged.assign(d.employees.size(), false);
    d.lines = MonthLines(*this);
    const std::vector<tWageLine> before = d.lines;
    CancelAutomaticLines(d);
    StoreAction(*this, before, d.lines, &d);
    ShowStoredLines(*this);
}

void TfMzHM::KeyCtrlF7(int) {
    const tGrossMonthValues& v = GrossMonth();
    ReopenFile();
    if (GetRowCount() == 0 && !AskYesNo(0, 0, "Nejsou vykázány mzdy. Pokračovat?"_cp)) return;
    const long double legal = LegalHourlyMinimum(v);
    long double h = OfferedHourlyMinimum(JobGetIn(DataPath(""), kMinimumHourlyWageKey), legal);
    // Esc starts no top-up. The form confirms a number only. The hourly
    // minimum has had three places before the point since 2023, so the
    // setting is kept with three.
    if (!AskValues(10, 10, NoHelp, {"                      Hodinová mzdann : "_cp, FormatNum("###.##", h)},
                   "Minimální hod.mzda pro prac.dobu 40 hod./týden"_cp, {1})) {
        ShowMessage("Doplatky do minimální mzdy se nevytvářejí."_cp);
        return;
    }
    if (IsNumberText(DialogResults(1))) h = OfferedHourlyMinimum(DialogResults(1), 0);
    if (h == 0) h = legal;
    JobSetIn(DataPath(""), kMinimumHourlyWageKey, CutBlanks(FormatNum("###.##", h)));
    GrossMonth().sortPurpose = WageSortPurpose::TopUpLines;
    const tWorkFile work(SortLines(static_cast<int>(sizeof(tWageLine))));
    if (!work.Sorted()) return;
    std::vector<tWageLine> lines = MonthLines(*this);
    const std::vector<tWageLine> before = lines;
    AppendMinimumWageTopUps(lines, Employees(), work.Lines(), h, v.lineTemplate);
    StoreAction(*this, before, lines);
    ShowStoredLines(*this);
}

void TfMzHM::KeyCtrlF9(int) {
    ReopenFile();
    if (GetRowCount() == 0) return;
    if (!AskYesNo(0, 0, " Skutečně zrušit záznamy vzniklé dopočítáním do minimální mzdy ?"_cp)) return;
    std::vector<tWageLine> lines = MonthLines(*this);
    const std::vector<tWageLine> before = lines;
    CancelMinimumWageTopUps(lines);
    StoreAction(*this, before, lines);
    ShowStoredLines(*this);
}

// ---- the meal vouchers ----

namespace {

const std::string_view kMealSettings[3] = {kVoucherKeySetting, kAllowanceKeySetting, kContributionKeySetting};

// The records of a data file, read whole under its read lock; a missing,
// empty or unreadable file gives none.
template <class Record>
std::vector<Record> LockedRecords(std::string_view file) {
    const std::string path = DataPath(file);
    std::string bytes;
    {
        const ScopedDataLock read(path, "R");
        if (FileSizeRetry(path) < 1 || ReadWholeFile(path, bytes) != 0) return {};
    }
    return RecordsOfBytes<Record>(bytes);
}

// Another station maintains the standing items: told.

// The keys confirmed in the form; Esc starts nothing (false), which
// `notDone` then says.
bool AskMealKeys(std::string (&texts)[3], const std::string (&prompts)[3], std::string_view caption,
                 std::string_view notDone) {
    std::vector<std::string> pairs;
    for (int i = 0; i < 3; ++i) {
        pairs.push_back(prompts[i]);
        pairs.push_back(texts[i]);
    }
    if (!AskValues(10, 10, NoHelp, pairs, caption)) {
        ShowMessage(notDone);
        return false;
    }
    for (int i = 0; i < 3; ++i) texts[i] = CutBlanks(DialogResults(i + 1));
    return true;
}

}  // namespace

void TfMzHM::KeyF6(int) {
    if (StandingItemsHeldElsewhere()) return;
    std::string texts[3];
    const tMealKeys defaults;
    for (int i = 0; i < 3; ++i) {
        texts[i] = JobGet(kMealSettings[i]);
        if (RemoveBlanks(texts[i]).empty()) texts[i] = std::to_string(defaults.keys[i]);
    }
    const std::string prompts[3] = {"Klíč ML pro stravenky"_cp, "Klíč ML pro paušál"_cp, "Klíč pro přípl.firmy na strav."_cp};
    if (!AskMealKeys(texts, prompts,
                     "Generuj náhradu za stravenky,stravenkový paušál a přípl.firmy na strav. (F1=help)"_cp,
                     "Náhrady za stravenky se negenerují."_cp))
        return;
    for (int i = 0; i < 3; ++i) JobSet(kMealSettings[i], texts[i]);
    const tMealKeys keys = MealKeysOf(texts, true);
    MakeMealItemsShown(keys, MealGenerationText);
}

void TfMzHM::KeyCtrlF6(int) {
    if (StandingItemsHeldElsewhere()) return;
    std::string texts[3];
    for (int i = 0; i < 3; ++i) texts[i] = JobGet(kMealSettings[i]);
    const std::string prompts[3] = {"Klíč ML pro stravenky"_cp, "Klíč ML pro stravenkový paušál"_cp,
                                    "Klíč ML pro přípli.na strav.od firmy"_cp};
    if (!AskMealKeys(texts, prompts,
                     "Zruš náhrady za stravenky,stravenkový paušál a připlod firmy na strav. (F1=help)"_cp,
                     "Náhrady za stravenky se neruší."_cp))
        return;
    const tMealKeys keys = MealKeysOf(texts, false);
    CancelMealItemsShown(keys, MealCancellationText);
}

bool TfMzHM::StandingItemsHeldElsewhere() {
    if (WhoHoldsFile(DataPath(kStandingItemsUpdateLock)).empty()) return false;
    ShowMessage("Aktualizaci PS užívá právě jiný uživatel"_cp);
    return true;
}

void TfMzHM::MakeMealItemsShown(const tMealKeys& keys, std::string (*text)(const tMealTally&)) {
    // The lock goes with the action on every way out of it.
    const ScopedDataLock held(DataPath(kStandingItemsUpdateLock), "W");
    TfMzPS& list = fMzPS();
    if (list.Showing()) return;
    Result<tMealTally> written = [&]() -> Result<tMealTally> {
        tRecordTable items;
        ShowFailures(items.Open(kStandingItemsFile, StandingItemsSetup()));
        const std::vector<tWageLine> lines = MonthLines(*this);
        Result<tMealTally> r = GenerateMealItems(items, Employees(), lines,
                                                 LockedRecords<tWageLine>(kSecondWageLineFile), keys, GrossMonth());
        ShowFailures(items.Close());
        return r;
    }();
    ShowMessage(written ? text(written.value()) : written.error());
    list.OpenList();
    list.ShowModal();
    list.Finish();
}

void TfMzHM::CancelMealItemsShown(const tMealKeys& keys, std::string (*text)(const tMealTally&)) {
    const ScopedDataLock held(DataPath(kStandingItemsUpdateLock), "W");
    tMealTally cancelled;
    if (!fMzPS().Showing()) {
        tRecordTable items;
        ShowFailures(items.Open(kStandingItemsFile, StandingItemsSetup()));
        Result<tMealTally> r = CancelMealItems(items, keys);
        ShowFailures(items.Close());
        if (!r) {
            ShowMessage(r.error());
            return;
        }
        cancelled = r.value();
    }
    ShowMessage(text(cancelled));
}

// ---- the benefit average of a new hire ----

namespace {

// F1 in the question of the days.
void ShowNewHireAverageHelp() {
    std::array<std::string, kBoardLines> lines{};
    const std::string_view text[] = {" Tuto akci použijete pouze v následujícím případě :"_cpv,
                                     " Pracovník čerpá sociální dávky v měsíci, ve kterém "_cpv,
                                     " nastoupil do firmy!!!!",
                                     " Aby výpočet průměru soc.dávek byl vpořádku, musíte "_cpv,
                                     " napřed vykázat mzdu za odpracované doby v měsíci."_cpv,
                                     " Při výpočtu pak budete ještě vyzváni k zadání počtu"_cpv,
                                     " odpadlých kalendářních dní v měsíci."_cpv};
    for (std::size_t i = 0; i < std::size(text); ++i) lines[i] = std::string(text[i]);
    ShowBoard(10, 5, " ", lines);
}

}  // namespace

void TfMzHM::FieldF6(int) {
    tGrossMonthValues& v = GrossMonth();
    tEmployee& e = v.currentEmployee;
    const int month = StrToIntLoose(v.month), year = StrToIntLoose(v.year);
    const int calendarDays = NewHireCalendarDays(e, month, year);
    const std::string hired(e.hireDate.view());
    if (hired.size() < 8 || StrToIntLoose(hired.substr(2, 2)) != month || StrToIntLoose(hired.substr(4, 4)) != year) {
        ShowMessage("Pracovník nemá měsíc nástupu shodný se zpracovávaným měsícem."_cp);
        return;
    }
    ShowMessage("Výpočet bude správný jedině v případě, že má pracovník vykázánu mzdu za ty části měsíce, kdy pracoval."_cp);
    const std::vector<tWageLine> lines = MonthLines(*this);
    const std::vector<tStandingItem> items = LockedRecords<tStandingItem>(kStandingItemsFile);
    const long double income =
        NewHireIncome(e.personalNo.view(), lines, LockedRecords<tWageLine>(kSecondWageLineFile), e.grossMethod != 0,
                      items, v.socialBaseKey);
    int excluded = 0;
    for (std::string answer(5, ' ');;) {
        // Esc ends the computation: with no day to divide by the question
        // would otherwise come back for ever.
        if (!AskValues(10, 10, [](int, std::string&) { ShowNewHireAverageHelp(); },
                       {"Kolik kal.dní odpadlých má zaměstnanec ve zprac.měsíci ?"_cp, answer}, " "))
            return;
        answer = DialogResults(1);
        excluded = StrToIntLoose(answer);
        if (excluded > calendarDays) {
            ShowMessage("Počet odpadlých dní nemůže být větší než celkový počet kal.dní."_cp);
            continue;
        }
        if (excluded < calendarDays) break;
    }
    const int days = calendarDays - excluded;
    const long double average = income / days;
    e.wtaBalance = average;
    if (!AskYesNo(0, 0, NewHireQuestion(income, days, average))) return;
    // Only the average is written: the current employee's buffer holds
    // values taken for the entry (daily hours of 0 read as 8) that are not
    // the employee's.
    const int record = EmployeeRecordOf(FieldEditText(1));
    if (record <= 0) return;
    TfPr& list = fPr();
    list.ReadEmployee(record);
    tEmployee stored = list.Record();
    stored.wtaBalance = average;
    std::memcpy(list.RecordBuffer().data(), &stored, sizeof stored);
    list.WriteRecord(list.RowOfRecord(record));
}

// ---- the listings ----

void TfMzHM::SetUpListingMenu() {
    struct Item {
        std::size_t at;
        std::string_view caption;
        char shortcut;
        void (TfMzHM::*click)();
    };
    const Item items[] = {
        {7, "&Opis HM a náhrad v pořadí vykazování"_cpv, 'O', &TfMzHM::H1Click},
        {8, "&Setřízené opisy HM a náhrad"_cpv, 'S', &TfMzHM::I1Click},
        {10, "Přehled zdrav.poj.z nepl.&volna"_cpv, 'V', &TfMzHM::K1Click},
    };
    // The record items stand in the menu disabled: the keys of the list
    // do their work.
    const std::string_view recordItems[] = {"Oprava věty  &MEZERA"_cpv, "&Nová věta"_cpv, "&Zruš větu"_cpv,
                                            "&Hledej záznam"_cpv};
    for (std::size_t at = 0; at < std::size(recordItems); ++at) {
        forms::MenuItem& item = *PopupItems[at];
        item.SetCaption(std::string(recordItems[at]));
        item.SetVisible(true);
        item.SetEnabled(false);
    }
    for (const Item& i : items) {
        forms::MenuItem& item = *PopupItems[i.at];
        item.SetCaption(std::string(i.caption));
        item.SetShortCut(forms::kCtrlCode + i.shortcut);
        item.SetVisible(true);
        item.OnClick([this, click = i.click] { (this->*click)(); });
    }
    // The slips of the month, from the sick-leave subsystem.
    const std::pair<std::size_t, std::pair<std::string_view, Handover<handover::Action>>> slipItems[] = {
        {4, {"Opis &nemocenských lístků"_cpv, handover::kGrossSlipListing}},
        {5, {"&Přehled nemocenských lístků"_cpv, handover::kGrossSlipOverview}},
    };
    for (const auto& [at, entry] : slipItems) {
        forms::MenuItem& item = *PopupItems[at];
        item.SetCaption(std::string(entry.first));
        item.SetVisible(true);
        item.OnClick([action = entry.second] {
            if (const auto* run = Modules().Find(action)) (*run)();
        });
    }
}

std::optional<std::vector<tWageListingItem>> TfMzHM::SortedForListing(int sortMode) {
    tGrossMonthValues& v = GrossMonth();
    v.sortPurpose = WageSortPurpose::Listing;
    v.sortMode = sortMode;
    const std::string path = DataPath(kWageSortFile);
    // A failed sort is told and nothing is printed from it.
    if (const SortResult sorted = SortLines(static_cast<int>(sizeof(tWageListingItem))); !sorted.ok()) {
        UnlockDataFile(path);
        ShowMessage(sorted.message);
        return std::nullopt;
    }
    std::vector<tWageListingItem> items;
    std::string bytes;
    if (ReadWholeFile(path, bytes) == 0) items = RecordsOfBytes<tWageListingItem>(bytes);
    UnlockDataFile(path);
    return items;
}

tListingSource TfMzHM::ListingSource() {
    const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
    const bool account = kind_.table == WageTypeTable::WorkingTime;
    return {GrossMonth(),
            [this](std::string_view pno) -> std::optional<std::string> {
                const EmployeeEntry* e = EmployeeOf(pno);
                if (!e) return std::nullopt;
                return e->name;
            },
            pageLines, account ? "MZ53KPD" : "MZ53", account};
}

void TfMzHM::H1Click() {
    const std::vector<tWageLine> lines = MonthLines(*this);
    WriteLinesInEntryOrder(lines, ListingSource());
    ShowReport("MZ52");
}

void TfMzHM::I1Click() {
    // Esc in either list ends the action: nothing is sorted or printed.
    const int order = ChooseFromList(10, 10, NoHelp, ListingOrderItems(), " Způsob třízení "_cp);
    if (order < 1 || order > kListingOrders) return;
    int style = 1;
    if (order != kJobOrderListing) {
        style = ChooseFromList(10, 10, NoHelp, ListingStyleItems(), " Způsob tisku "_cp);
        if (style < 1) return;
    }
    const std::optional<std::vector<tWageListingItem>> items = SortedForListing(order);
    if (!items) return;
    const tListingSource source = ListingSource();
    WriteSortedLines(*items, order, style, source);
    ShowReport(source.sortedReport + std::to_string(order == kJobOrderListing ? 1 : style));
}

void TfMzHM::K1Click() {
    const std::optional<std::vector<tWageListingItem>> items = SortedForListing(5);
    if (!items) return;
    WriteUnpaidLeaveInsurance(*items, ListingSource());
    ShowReport("MZ58");
}

}  // namespace zido
