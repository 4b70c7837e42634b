// The gross-wage window: its set-up, the opening of the month, the grid and
// the fields of the edit window.
#include "gross/MzHM.h"

#include <algorithm>
#include <cstring>

#include "employees/EmployeePicker.h"
#include "employees/PR.h"
#include "platform/forms/application.h"
#include "gross/GrossPeriod.h"
#include "gross/MzObd.h"
#include "gross/PreviousSheet.h"
#include "gross/ProvisionalPayslip.h"
#include "gross/MzOprHM.h"
#include "gross/SheetKeyChecks.h"
#include "gross/SickLeaveFollowUp.h"
#include "gross/SickSlipCorrection.h"
#include "gross/WageLineEntry.h"
#include "gross/WageLineExplanation.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "registers/Cis60.h"
#include "registers/CodeListLookup.h"
#include "registers/Lookups.h"
#include "registers/MzFma.h"
#include "services/common/fileops.h"
#include "services/common/journal.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Help.h"
#include "ui/base/LookUp.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kPersonalNoField = 1, kWageTypeField = 2, kCentreField = 3, kFromToField = 4;
constexpr int kNameColumnWidth = 30;
constexpr int kGridColumns = 30;
constexpr std::string_view kMonthSheetRecord = "mzso";
// Light tan.
constexpr forms::Colour kWindowColour = 0xC8E6F0;

constexpr std::string_view kGridTitles[kGridColumns] = {
    "Jméno                "_cpv, "Os.č. "_cpv, "TM "_cpv, "Střed "_cpv, "DD-DD "_cpv, "KL:"_cpv, " Dny "_cpv, "Kl:"_cpv, "Hodiny"_cpv, "   Sazba"_cpv,
    "  Množství"_cpv, " % "_cpv, "KL:"_cpv, " Zákl.mzda "_cpv, "KL:"_cpv, " Prémie "_cpv, "KL:"_cpv, " Osob.oh. "_cpv, "KL:"_cpv, "Příplatek"_cpv,
    "KL:"_cpv, "Dovolená"_cpv, "KL:"_cpv, " Soc.d. "_cpv, "KL:"_cpv, " Náhrady "_cpv, "KL:"_cpv, " Ostatní "_cpv, "Č.nem.l."_cpv,
    "Zakázka                    "_cpv};

bool KeyField(int field) { return field == 5 || field == 7 || (field >= 12 && field <= 26 && field % 2 == 0); }

// Field 4 as the grid shows it: "DD-DD" when it holds more than three
// characters that are not blanks.
std::string FromToShown(std::string_view text) {
    if (RemoveBlanks(text).size() <= 3 || text.size() < 4) return std::string(text);
    return std::string(text.substr(0, 2)) + "-" + std::string(text.substr(2, 2));
}

long double CompanySicknessRate() {
    constexpr long double kDefaultRate = 2.3L;
    const std::string file = TfMzFma::CompanyFile();
    if (FileSizeRetry(DataPath(file)) < static_cast<std::int64_t>(sizeof(tCompany))) return kDefaultRate;
    tRecFile f;
    if (!RecFileOpen(f, file, 'I', sizeof(tCompany))) return kDefaultRate;
    tCompany company{};
    RecFileRead(f, &company);
    RecFileClose(f);
    return company.sicknessRate;
}

// The month's gross-wage file holds a line that is not deleted. A file that
// cannot be read counts as holding lines, so that the period is not moved
// away from lines nobody could look at.
bool MonthHoldsLines() {
    tRecFile f;
    const int rc = RecFileOpenShared(f, DataPath(kWageLineFile), sizeof(tWageLine),
                                     {.lock = RecFileShare::Lock::None,
                                      .create = RecFileShare::Create::Never,
                                      .write = false,
                                      .protocol = false});
    if (rc == os::kErrFileNotFound) return false;
    if (rc != 0) return true;
    bool holds = false;
    tWageLine line{};
    for (std::int32_t n = 1; n <= f.count() && !holds; ++n) {
        holds = RecFileReadAt(f, n, &line) != 0 || !IsDeletedLine(line);
    }
    RecFileClose(f);
    return holds;
}

}  // namespace

TfMzHM::TfMzHM() : TfMzHM("fMzHM", {.caption = "Hrubé mzdy a náhrady"_cp}) {}

TfMzHM::TfMzHM(std::string name, tGrossWindowKind kind) : TfSoub(std::move(name)), kind_(std::move(kind)) {
    lobdobi = &Add<forms::Label>("lobdobi");
    SetUpListingMenu();
}

TfMzHM& fMzHM() {
    static TfMzHM window;
    return window;
}

// ---- the opening ----

bool TfMzHM::OpenMonth(int mode) {
    try {
        return OpenMonthSteps(mode);
    } catch (...) {
        // A step that failed on a file (its box is shown where the action
        // ends) closes the window all the same: the stage, the employees'
        // and the lines' locks go with it, before the failure goes on up.
        if (picker_open_ || stage_locked_) Finish();
        throw;
    }
}

bool TfMzHM::OpenMonthSteps(int mode) {
    // No month opens while another station closes one: lines entered then
    // would reach neither the month being closed nor the next one. A
    // station of another user code is named and the gross wages do not
    // open; one of the same user code (the lock table does not tell it
    // apart) is waited for in the wait window, and the month opens as the
    // closing left it. The closing's lock is taken before any file of the
    // month is, as the closing's gate takes it first, and held until the
    // month is open.
    if (std::string elsewhere = ClosingOnAnotherStation(); !elsewhere.empty()) {
        ShowMessage(elsewhere);
        return false;
    }
    const ScopedDataLock closing(DataPath(kClosingLock), "R");
    // A line stored by a station that was killed meanwhile is completed
    // (with its leave and its further lines) before the month is read.
    if (!FinishJournals()) return false;
    // A damaged list of the payroll-sheet keys would leave every key out of
    // the insurance bases: the month is not opened, and nothing is written.
    if (Status keys = CheckSheetKeyFile(); !keys) {
        ShowMessage(keys.error());
        return false;
    }
    tGrossMonthValues& v = GrossMonth();
    v = tGrossMonthValues{};
    v.wageTable = kind_.table;
    const std::string dayFund = ParGet(DataPath("MZ.PAR"), "MZHM_DNY");
    v.dayFundSwitch = dayFund.empty() || dayFund[0] == ' ' ? 'N' : dayFund[0];
    v.pieceworkCustomerSwitch = UpperCz(JobGet("ZAK1").substr(0, 4));

    DeclareFields(kind_.fields);
    // The texts beside the fields take the room of their widest content.
    for (int f = 1; f <= kWageLineFieldCount; ++f) {
        tSoubField& field = Fields[static_cast<std::size_t>(f)];
        if (field.HelpColumn == 0) continue;
        const int width = f == kPersonalNoField ? 30
                          : f == kWageTypeField ? 32
                          : f == 6 || f == 8    ? 100
                          : f == 9              ? 40
                          : KeyField(f) || f == kCentreField ? 24
                                                             : 30;
        field.HelpText = std::string(static_cast<std::size_t>(width), ' ');
    }
    TfPr& employees = fPr();
    employees.OpenList("pr2000.dta");
    employees.SetPicking(true);
    picker_open_ = true;
    LoadEmployeeIndex();
    // The gross wages' lines are shown behind the period dialog; the
    // account's month file is named by the period the dialog gives.
    if (!kind_.fileOfPeriod) SetUpList(v.lineFile);

    // A window that cannot open the month's lines (the failure is told)
    // closes before it asks anything, and so lets go of every lock it took:
    // the period dialog is not shown over a month nobody could work on.
    if ((!kind_.fileOfPeriod && !Table().IsOpen()) || !OpenPeriod(mode)) {
        Finish();
        return false;
    }
    if (kind_.fileOfPeriod) {
        v.lineFile = kind_.fileOfPeriod(v.month, v.year);
        SetUpList(v.lineFile);
        if (!Table().IsOpen()) {
            Finish();
            return false;
        }
    }
    SetMonthValues();
    // The settings the opening stored (the month's period for the lists
    // headed with it) are written at once: a program killed before the
    // window ends would leave them as the month before had them.
    ParFlush();
    LoadKeyNames();
    // The previous month's sheet serves the provisional payslip, which the
    // account's window does not offer.
    if (kind_.table == WageTypeTable::Gross) OpenPreviousSheet();
    return true;
}

void TfMzHM::SetUpList(const std::string& file) {
    UseRecordBuffers(rec_, shown_);
    ColumnCount = kGridColumns;
    ColumnTitles.assign(kGridColumns + 1, std::string());
    // A column is as wide as its title and its values, so that a value
    // never runs into the next column; the numbers stand right-aligned
    // under their titles.
    for (int i = 1; i <= kGridColumns; ++i) {
        std::string title(kGridTitles[i - 1]);
        const int field = i - 1;
        if (field >= 1 && field <= 28 && field != kFromToField) {
            const int width = kWageLineFields[field - 1].width;
            if (static_cast<int>(title.size()) < width) title.insert(0, static_cast<std::size_t>(width) - title.size(), ' ');
        }
        ColumnTitles[i] = title;
    }
    TitlesGiven = true;

    Setup({.file = file,
           .listCaption = kind_.caption,
           .listKeyLine = std::string(kind_.listKeyLine),
           .editCaption = std::string(kind_.editCaption),
           .editKeyLine = std::string(kind_.editKeyLine),
           .list = {1, 1, 140, 36},
           .edit = {1, 1, 120, 30},
           .listColour = kWindowColour,
           .editColour = kWindowColour,
           .startRow = 99999,
           .shows = kind_.listsDeletedLines ? RecordFilter{} : RecordFilter{[](std::span<const char> record) {
               tWageLine line;
               if (record.size() < sizeof line) return true;
               std::memcpy(&line, record.data(), sizeof line);
               return !IsDeletedLine(line);
           }}});
    SetCaption(kind_.caption);
    // The period beside the search box and its count.
    PlaceOnSearchLine(*lobdobi, 30, 40);
    GrossMonth().lineTemplate = EmptyWageLine();
    // Enter and a double click on a line open it for correction, as Space
    // does: the list picks nothing for another window.
    EditMode = true;
}

bool TfMzHM::OpenPeriod(int mode) {
    tGrossMonthValues& v = GrossMonth();
    stage_locked_ = LockDataFile(DataPath(kStageFile), "W") == LockResult::Granted;
    std::optional<tProcessingStage> stored;
    if (!ReadStageLocked(stored)) {
        ReleaseMonth();
        return false;
    }
    const tOpenedStage opened = OpenStage(stored);
    tProcessingStage stage = opened.stage;
    // A run that reads the lines leaves the stage as it finds it.
    const bool asks = mode == 0 && opened.how != StageOpening::ClosingUnfinished;
    if (mode == 0 && opened.how == StageOpening::Created && !WriteStage(stage)) {
        ReleaseMonth();
        return false;
    }
    std::string month = stage.month.str(), year = stage.year.str();
    const tMonthCounts counted = CountMonth(StrToIntLoose(month), StrToIntLoose(year));
    v.periodWorkingDays = counted.workingDays;
    v.periodHolidays = counted.weekdayHolidays;
    v.periodWorkAndRestDays = counted.daysOff + counted.workingDays;

    // An unfinished month closing keeps its record: its month opens as it
    // stands, without the dialog and without writing the stage (the main
    // window has told the user).
    // The lines of a month that has not been closed belong to that month:
    // another period would take them over as its own.
    const bool periodFixed = !kind_.fileOfPeriod && opened.how != StageOpening::MovedOn && MonthHoldsLines();
    if (asks) {
        for (;;) {
            TfMzObd& dialog = fMzObd();
            dialog.Prepare(month, year);
            dialog.ShowModal();
            dialog.Finish();
            if (!dialog.Cancelled()) {
                const tPeriodChoice& c = dialog.Choice();
                if (periodFixed && (StrToIntLoose(c.month.str()) != StrToIntLoose(month) ||
                                    StrToIntLoose(c.year.str()) != StrToIntLoose(year))) {
                    ShowMessage("Hrubé mzdy obsahují záznamy období "_cp + month + "/" + year +
                                ",\nkteré není uzavřeno. Jiné období nelze zvolit."_cp);
                    continue;
                }
                v.periodWorkingDays = c.workingDays;
                v.periodHolidays = c.holidays;
                v.periodWorkAndRestDays = c.daysOff + c.workingDays;
                month = c.month.str();
                year = c.year.str();
            } else {
                // Esc: the period is not confirmed, so nothing opens and the
                // stage stays as it is stored (a finished closing stays
                // finished, and its month can still be looked at from the
                // menu).
                if (StrToIntLoose(year) >= kFirstGrossYear)
                    ShowMessage("Období nebylo potvrzeno, hrubé mzdy se neotevírají; stav zpracování je beze změny."_cp);
                ReleaseMonth();
                return false;
            }
            if (StrToIntLoose(year) >= kFirstGrossYear) break;
            ShowMessage("Tento program používejte počínaje rokem 2008."_cp);
        }
    }
    stage.month = month;
    stage.year = year;
    v.month = month;
    v.year = year;
    ParSet("par\\mzdy.par", "MMRR", month + year.substr(2, 2));
    SetPeriodYear(year);
    period_text_ = "Zpracovávané období : "_cp + month + "/" + year;
    lobdobi->SetCaption(period_text_);
    SetPeriodLabel(PeriodLabelOf(stage));
    if (!asks) return true;
    WriteProtocol(PeriodProtocolLine(month, year, v.periodWorkingDays, v.periodHolidays));
    stage.stage = "HM";
    stage.step = '0';
    if (!WriteStage(stage)) {
        ReleaseMonth();
        return false;
    }
    return true;
}

void TfMzHM::SetMonthValues() {
    tGrossMonthValues& v = GrossMonth();
    const int year = StrToIntLoose(v.year), month = StrToIntLoose(v.month);
    // The unit of the cards' holiday averages in this period, by the one
    // rule the card and the slips read too; the picker's card shows it.
    v.holidayPerHourSwitch = LeaveAveragePerHour(year) ? 'A' : 'N';
    if (picker_open_) fPr().SetLeaveAverageUnit(v.holidayPerHourSwitch == 'A');
    if (const Result<const LegalYears*> table = DeliveredLegalYears(); table) {
        v.constants = GrossYearConstants(**table, year, month, CompanySicknessRate());
        TellPastLastYear(**table, year);
    } else {
        ShowMessage(table.error());
    }
    v.monthDayFund = v.periodWorkingDays + (v.dayFundSwitch == 'A' ? v.periodHolidays : 0);
    if (v.periodWorkingDays > 0) v.minimumHourlyWage = v.constants.periodMinimumWage / (v.periodWorkingDays * 8.0L);
}

void TfMzHM::LoadKeyNames() {
    tGrossMonthValues& v = GrossMonth();
    v.keyNames.fill("Neznámý klíč            "_cp);
    v.keyNames[0] = std::string(24, ' ');
    v.keyNames[89] = "Vym.zakl.-důchodové poj."_cp;
    v.keyNames[90] = "Vym.zakl.soc.p.nad limit"_cp;
    v.keyNames[91] = "Vym.zakl.zdr.p.nad limit"_cp;
    Result<SheetKeyTable> table = LoadSheetKeyTable();
    if (!table) {
        ShowMessage(table.error());
        return;
    }
    for (int k = 1; k < kWageSheetKeys; ++k) {
        if (!table->present.test(static_cast<std::size_t>(k))) continue;
        const tSheetKey& r = table->records[static_cast<std::size_t>(k)];
        v.keyNames[static_cast<std::size_t>(k)] = (r.name.str() + std::string(6, ' ')).substr(0, 24);
        v.socialBaseKey[static_cast<std::size_t>(k)] = SheetKeyTable::Set(r.inSocialBase);
        v.healthBaseKey[static_cast<std::size_t>(k)] = SheetKeyTable::Set(r.inHealthBase);
    }
}

void TfMzHM::OpenPreviousSheet() {
    tGrossMonthValues& v = GrossMonth();
    const int previous = StrToIntLoose(v.month) - 1;
    const std::string name = std::string(kMonthSheetRecord) + FormatNumZero("@@", previous) +
                             v.year.substr(2, 2) + ".dta";
    if (FileSizeRetry(DataPath(name)) < 1) return;
    v.previousSheetFound = RecFileOpen(previous_sheet_, name, 'I', kMonthSheetSize);
}

void TfMzHM::LoadEmployeeIndex() {
    TfPr& list = fPr();
    employees_.clear();
    const int count = list.GetRowCount();
    employees_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int r = 1; r <= count; ++r) {
        list.ReadEmployee(r);
        employees_.push_back({UpperCz(list.Record().personalNo.view()), list.Record().name.str(), r});
    }
    // The file is in order of personal numbers up to its appended tail.
    std::stable_sort(employees_.begin(), employees_.end(),
                     [](const EmployeeEntry& a, const EmployeeEntry& b) { return a.key < b.key; });
}

const TfMzHM::EmployeeEntry* TfMzHM::EmployeeOf(std::string_view personalNo) const {
    const std::string key = UpperCz(personalNo);
    const auto it = std::lower_bound(employees_.begin(), employees_.end(), key,
                                     [](const EmployeeEntry& e, const std::string& k) { return e.key < k; });
    return it != employees_.end() && it->key == key ? &*it : nullptr;
}

int TfMzHM::EmployeeRecordOf(std::string_view personalNo) const {
    const EmployeeEntry* e = EmployeeOf(personalNo);
    return e ? e->record : 0;
}

std::string TfMzHM::NameKeyOf(std::string_view personalNo) const {
    const EmployeeEntry* e = EmployeeOf(personalNo);
    return e ? UpperCz(StripDiacritics(e->name.substr(0, 15))) : std::string(15, ' ');
}

void TfMzHM::ReleaseMonth() {
    if (previous_sheet_.IsOpen()) RecFileClose(previous_sheet_);
    GrossMonth().previousSheetFound = false;
    if (stage_locked_) UnlockDataFile(DataPath(kStageFile));
    stage_locked_ = false;
}

void TfMzHM::Finish() {
    ReleaseMonth();
    if (picker_open_) {
        fPr().SetPicking(false);
        fPr().Finish();
    }
    picker_open_ = false;
    TfSoub::Finish();
}

// ---- the grid ----

void TfMzHM::FormatRow() {
    TfSoub::FormatRow();
    std::vector<std::string> texts(kGridColumns + 1);
    if (const EmployeeEntry* e = EmployeeOf(shown_.personalNo.view())) {
        texts[1] = PadText(e->name, 'L', ' ', kNameColumnWidth);
    } else {
        texts[1] = "NEZNÁMÉ"_cp + std::string(13, ' ');
    }
    for (int f = 1; f <= 28; ++f) texts[static_cast<std::size_t>(f + 1)] = ColumnTexts[static_cast<std::size_t>(f)];
    texts[kFromToField + 1] = FromToShown(shown_.fromToDays.view());
    texts[kGridColumns] = ColumnTexts[30];
    ColumnTexts = std::move(texts);
}

void TfMzHM::RecordKey(int row, std::string& key) {
    ReadRecord(row);
    key = rec_.personalNo.str();
}

int TfMzHM::FirstRowOf(std::string_view personalNo) {
    const std::string key = UpperCz(personalNo);
    for (int r = 1; r <= RowCount; ++r) {
        ReadRow(r);
        if (UpperCz(shown_.personalNo.view()) == key) return r;
    }
    return 0;
}

void TfMzHM::NewRecord(int code) {
    {
        ScopedDataLock lock(DataPath(kNewLineLock), "W");
        ReopenFile();
        rec_ = GrossMonth().lineTemplate;
        type_computed_ = false;
        line_stored_ = false;
        TfSoub::NewRecord(code);
        if (!Cancelled() && line_stored_) {
            AfterNewLineStored(rec_, GrossMonth().leaveChoice);
            ReopenFile();
        }
        // A line left with Esc leaves the slip files as they were.
        DropPreparedSlip();
        DropHeldSickLeave();
    }
    Redraw();
    CloseLookupsAndFlush();
}

void TfMzHM::AppendRecord(int) {
    const Status stored = StoreLineWithExtras(rec_, GrossMonth().leaveChoice);
    if (!stored && !stored.error().empty()) ShowMessage(stored.error());
    line_stored_ = stored.ok();
    ReopenFile();
    CurrentRow = RowCount;
}

void TfMzHM::WriteRecordRaw(int n) {
    if (!correcting_ || n < 1 || n > RowCount) {
        TfSoub::WriteRecordRaw(n);
        return;
    }
    // The corrected line and the leave its change moves, as one action; the
    // leave is corrected only when the line is written (not when another
    // station changed the line meanwhile and the edit is refused).
    const tWageLine before = *correcting_;
    correcting_.reset();
    const Status stored = StoreCorrectedLine(FileRecordOf(n), before, rec_, GrossMonth().leaveChoice);
    if (!stored && !stored.error().empty()) ShowMessage(stored.error());
    line_stored_ = stored.ok();
}

void TfMzHM::DeleteRecord(int) {
    if (RowCount < 1 || CurrentRow < 1) return;
    DeleteWageLine(FileRecordOf(CurrentRow));
    ReopenFile();
    Redraw();
}

void TfMzHM::EditRecord() {
    if (RowCount < 1 || CurrentRow < 1) return;
    ReopenFile();
    ReadRecord(CurrentRow);
    std::string refusal;
    if (CorrectionRefused(rec_, refusal)) {
        if (!refusal.empty()) ShowMessage(refusal);
        return;
    }
    const tWageLine before = rec_;
    // A corrected holiday line may take again what it took.
    const int t = before.wageType;
    const bool holiday = t == 13 || t == 21 || t == 22 || t == 23;
    GrossMonth().daysBeforeEdit = holiday ? static_cast<long double>(before.days) : 0;
    GrossMonth().hoursBeforeEdit = holiday ? static_cast<long double>(before.hours) : 0;
    FieldState[kPersonalNoField] = 0;
    correcting_ = before;
    line_stored_ = false;
    TfSoub::EditRecord();
    correcting_.reset();
    FieldState[kPersonalNoField] = 1;
    // The sick-leave slip that a free-key correction changed.
    if (!Cancelled() && line_stored_ && rec_.wageType == 19) WritePreparedSlip();
    DropPreparedSlip();
    DropHeldSickLeave();
    CloseLookupsAndFlush();
}

void TfMzHM::KlapkaF2() {
    if (!EditExisting && !type_computed_) FieldInvalid[kWageTypeField] = 1;
    if (InvalidFieldTold()) return;
    tCallbackLine line = EditLine();
    if (!ConfirmLine(line, LastJobOrder())) return;
    TfSoub::KlapkaF2();
}

tCallbackLine TfMzHM::EditLine() {
    tCallbackLine line;
    line.text = [this](int f) { return FieldEditText(f); };
    line.setText = [this](int f, const std::string& t) { SetFieldEditText(f, t); };
    line.setState = [this](int f, int state) { FieldState[static_cast<std::size_t>(f)] = state; };
    line.refresh = [this] { RefreshExplanation(); };
    line.existing = EditExisting;
    return line;
}

// ---- the fields of the edit window ----

namespace {

// A wage type that has a dialog: 1 to 40 but 33, 35 and 36.
bool WageTypeExists(int type) { return type >= 1 && type <= 40 && type != 33 && type != 35 && type != 36; }

// The type the list of wage types opens on for a typed type: the type
// itself, or the nearest one that exists.
int NearestWageType(int type) {
    if (type < 1) return 1;
    if (type > 40) return 40;
    // The types without a dialog of their own stand between two that have one.
    while (!WageTypeExists(type)) ++type;
    return type;
}

}  // namespace

void TfMzHM::FieldAccepted(int field, std::string& text) {
    if (field == kPersonalNoField) {
        // A number that exists is taken as typed; the list opens on the
        // typed number otherwise, and its Esc leaves the typed text.
        TfPr& list = fPr();
        const int picked = PickAt(list, text);
        if (list.FileChanged()) {
            list.SortEmployees();
            LoadEmployeeIndex();
        }
        if (picked <= 0) {
            FieldInvalid[field] = EmployeeRecordOf(text) > 0 ? 0 : 1;
            return;
        }
        list.ReadEmployee(picked);
        text = list.Record().personalNo.str();
        TakeEmployee(list.Record());
    } else if (field == kWageTypeField) {
        const int typed = StrToIntLoose(text);
        const std::span<const int> offered = OfferedWageTypes(kind_.table);
        const bool account = kind_.table == WageTypeTable::WorkingTime;
        // The gross wages' list holds every type from 1 on, so that its
        // items are the types; the account's list holds its few types.
        const auto itemOf = [&](int type) {
            const auto at = std::find(offered.begin(), offered.end(), type);
            return at == offered.end() ? 1 : static_cast<int>(at - offered.begin()) + 1;
        };
        const int item = EnterLookUp(
            [&] {
                if (account) return TableRefusesType(typed, kind_.table) ? 0 : itemOf(typed);
                return WageTypeExists(typed) ? typed : 0;
            },
            [&] {
                const std::string caption = " Typy mezd a náhrad "_cp;
                PresetChoice(caption, account ? itemOf(typed) : NearestWageType(typed));
                return ChooseFromList(10, 5, [](int, std::string&) { ShowHelpTopic(kWageTypesHelp); },
                                      WageTypeChoices(typed, kind_.table), caption);
            });
        const int chosen = !account                                             ? item
                           : item >= 1 && item <= static_cast<int>(offered.size()) ? offered[static_cast<std::size_t>(item - 1)]
                                                                                   : 0;
        if (chosen < 1 || chosen > 40) {
            // Esc in the list: the typed type stays, to be corrected.
            FieldInvalid[field] = 1;
            return;
        }
        text = FormatNumZero("@@", chosen);
    } else if (field == kCentreField) {
        FieldInvalid[field] = PickCentre(text) ? 1 : 0;
    } else if (KeyField(field)) {
        FieldInvalid[field] = PickSheetKey(text) ? 1 : 0;
    }
    FieldExit(field, text);
}

void TfMzHM::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    if (KeyField(field)) {
        const bool invalid = CheckSheetKey(text) || CheckBookableKey(text);
        FieldInvalid[field] = invalid ? 1 : 0;
        SetFieldEditText(field, text);
        // A list or a message over the edit window took the panel away.
        if (invalid) DrawPanel(std::vector<std::string>(panel_));
    }
    if (field == kPersonalNoField) {
        const int record = EmployeeRecordOf(text);
        if (record > 0) fPr().ReadEmployee(record);
        tCallbackLine line = EditLine();
        FieldInvalid[field] = LeavePersonalNo(line, record > 0 ? &fPr().Record() : nullptr, text) ? 1 : 0;
    }
    if (field == kFromToField) text = PaddedFromToDays(text);
    if (field == kWageTypeField) {
        // The type's text is the field's own until the edit takes it.
        tCallbackLine line = EditLine();
        line.text = [&](int f) { return f == kWageTypeField ? text : FieldEditText(f); };
        line.setText = [&](int f, const std::string& t) {
            if (f == kWageTypeField) text = t;
            SetFieldEditText(f, t);
        };
        const tWageTypeExit exit = LeaveWageTypeField(line, EditExisting ? rec_.wageType : -1, KeyCode == forms::kVkUp);
        // A new line keeps its wage type invalid until the type has given
        // its values; after "No" to the automat question the cursor goes
        // back to the personal number and the confirmation refuses it.
        type_computed_ = exit.computed;
        const bool uncomputed = !EditExisting && !exit.computed && !exit.backToPersonalNo;
        FieldInvalid[field] = exit.invalid || uncomputed ? 1 : 0;
        if (exit.backToPersonalNo) CurrentField = kPersonalNoField;
        // Esc in the slip editor leaves the line too: nothing is stored and
        // the wage type is not left behind flagged.
        if (exit.leaveLine) LeaveEditAsEscape();
    }
}

void TfMzHM::TakeEmployee(const tEmployee& employee) { TakeLineEmployee(employee); }

namespace {

// The name of the cost centre beside its field; blanks for an unknown one.
std::string CentreName(const std::string& centre) {
    const std::optional<CodeListEntry> found = LookUpCode("fCis30", centre);
    return found ? found->name : std::string(24, ' ');
}

}  // namespace

void TfMzHM::ShowDerived(int field, std::string& text) {
    if (field == kPersonalNoField || field == kWageTypeField) {
        const std::string personalNo =
            field == kPersonalNoField ? text : FieldEditText(kPersonalNoField);
        const int record = EmployeeRecordOf(personalNo);
        if (record > 0) {
            fPr().ReadEmployee(record);
            TakeEmployee(fPr().Record());
            SetFieldNote(kPersonalNoField, fPr().Record().name.str());
        } else {
            TakeEmployee(BlankEmployee());
            // Nothing typed yet (the field shows "00000" once entered, the
            // number no employee has) is no unknown number.
            const bool typed = personalNo.find_first_not_of("0 ") != std::string::npos;
            SetFieldNote(kPersonalNoField, typed ? std::string("NEEXISTUJE") : std::string());
        }
        for (int f : {6, 8, 9, 10, 11, 13}) SetFieldNote(f, std::string(100, ' '));
        const EmployeeSummary s = SummaryOf(GrossMonth().currentEmployee, GrossMonth().holidayPerHourSwitch == 'A', kind_.table);
        SetFieldNote(6, s.heading);
        if (record > 0) {
            SetFieldNote(8, s.values);
            if (!s.oldAverage.empty()) SetFieldNote(9, s.oldAverage);
            const int places[3] = {10, 11, 13};
            for (int i = 0; i < 3; ++i)
                if (!s.supplements[i].empty()) SetFieldNote(places[i], s.supplements[i]);
        }
        DrawPanel({});
        // The centre's name of the line shown, also before its field is
        // entered (an edit starts at the wage type).
        SetFieldNote(kCentreField, CentreName(FieldEditText(kCentreField)));
    }
    if (field == kWageTypeField) {
        const int type = StrToIntLoose(text);
        const std::string_view name = WageTypeNameOf(type, kind_.table);
        // The gross wages name every type up to 40, some by their number
        // alone; the account names its own.
        const bool named = kind_.table == WageTypeTable::Gross ? type >= 0 && type <= 40 : !name.empty();
        SetFieldNote(kWageTypeField, named ? std::string(name.substr(std::min<std::size_t>(3, name.size())))
                                           : "  NEZNÁMÝ TYP"_cp);
    }
    if (field == kCentreField) SetFieldNote(kCentreField, CentreName(text));
}

void TfMzHM::KeyF5(int) {
    if (RowCount < 1 || CurrentRow < 1) return;
    ReadRecord(CurrentRow);
    const std::string personalNo = rec_.personalNo.str();
    const int record = EmployeeRecordOf(personalNo);
    // The payslip of a wage that the days entered after it do not reduce
    // would show a sum nobody is to be paid: making the wage anew is
    // offered first, and the payslip follows either way.
    if (record > 0) OfferAutomatAgain(personalNo, true);
    if (record > 0) {
        fPr().ReadEmployee(record);
        TakeEmployee(fPr().Record());
    } else {
        TakeEmployee(BlankEmployee());
    }
    FieldF5(0);
}

void TfMzHM::FieldF5(int field) {
    // A line whose employee is unknown (the empty employee record stands
    // in for him, numbered as a deleted employee) has nobody to compute.
    const std::string_view personalNo = GrossMonth().currentEmployee.personalNo.view();
    if (personalNo == BlankEmployee().personalNo.view() || EmployeeRecordOf(personalNo) == 0) {
        ShowMessage("Toto osobní číslo není v pracovnících."_cp);
        return;
    }
    if (field > 0) OfferAutomatAgain(personalNo, false);
    SumPreviousSheet();
    if (const auto* preview = Modules().Find(handover::kProvisionalPayslip)) (*preview)();
    else ShowNotAvailable("Výplatní lístek"_cp);
}

void TfMzHM::Help(int) { ShowHelpTopic(kGrossWagesHelp); }

void TfMzHM::ShowOrder1(int) { ShowHelpTopic(kGrossListKeysHelp); }

void TfMzHM::FieldAltF1(int) { ShowHelpTopic(kGrossFieldKeysHelp); }

void TfMzHM::SumPreviousSheet() {
    tGrossMonthValues& v = GrossMonth();
    v.previousSheetKeys.fill(0);
    if (v.previousSheetFound) SumMonthSheet(previous_sheet_, v.currentEmployee, v.previousSheetKeys);
}

std::string TfMzHM::KeyName(int key) const {
    if (key < 0 || key >= kWageSheetKeys) return "Neznámý klíč            "_cp;
    return GrossMonth().keyNames[static_cast<std::size_t>(key)];
}

void TfMzHM::ComputeWageLine() {
    tCallbackLine line = EditLine();
    zido::ComputeWageLine(line);
}

void TfMzHM::RefreshExplanation() {
    const int type = StrToIntLoose(FieldEditText(kWageTypeField));
    if (!HasExplanation(type)) return;
    const auto leave = static_cast<LeaveChoice>(GrossMonth().leaveChoice);
    for (const auto& [field, key] : DefaultKeys(type, PieceworkCustomer(), leave, kind_.table))
        SetFieldEditText(field, key);
    const PanelSource source{[this](int f) { return FieldEditText(f); }, [this](int k) { return KeyName(k); }};
    DrawPanel(ExplanationPanel(type, source, PendingDriverValues(), kind_.table));
}

void TfMzHM::DrawPanel(const std::vector<std::string>& lines) {
    panel_ = lines;
    forms::Form* form = EditForm();
    if (!form) return;
    // On a terminal narrower than the window the results stand where the
    // view that shows the fields shows them whole, right of the captions
    // and boxes on the panel's rows, which would hide their beginnings.
    const forms::Application* app = forms::CurrentApplication();
    const int least = ColumnRightOfFields(kPanelFirstRow, kPanelFirstRow + kPanelRows - 1);
    const int column = PanelColumnFor(app ? app->Screen().cols : 1 << 10, least);
    if (kind_.panelHeading)
        DrawTextAt(*form, 1, kPanelFirstRow - 1, EditColour, EditFontColour, "fixedsys", PanelHeading(column));
    for (int i = 0; i < kPanelRows; ++i) {
        DrawTextAt(*form, column, kPanelFirstRow + i, EditColour, EditFontColour, "fixedsys", std::string(60, ' '));
        if (i < static_cast<int>(lines.size()))
            DrawTextAt(*form, column, kPanelFirstRow + i, EditColour, EditFontColour, "fixedsys",
                       lines[static_cast<std::size_t>(i)]);
    }
}

std::vector<std::string> WageTypeChoices(int currentType, WageTypeTable table) {
    // The gross wages list every type from 1 to 40, those without a dialog
    // by their number; the account its own types.
    const bool every = table == WageTypeTable::Gross;
    const std::span<const int> offered = OfferedWageTypes(table);
    const bool named = every ? currentType >= 1 && currentType <= 40 : !TableRefusesType(currentType, table);
    const int marked = named ? currentType : every ? 1 : offered.front();
    std::vector<std::string> items;
    const auto add = [&](int t) { items.push_back((t == marked ? "*" : " ") + std::string(WageTypeNameOf(t, table))); };
    if (every)
        for (int t = 1; t <= 40; ++t) add(t);
    else
        for (int t : offered) add(t);
    return items;
}

// ---- the main window's command ----

void InstallGrossWages() {
    Modules().Register(handover::kOpenGrossWages, []() -> TfRol* {
        TfMzHM& window = fMzHM();
        return window.OpenMonth() ? &window : nullptr;
    });
    InstallJobOrderCorrection();
}

}  // namespace zido
