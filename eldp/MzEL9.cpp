#include "eldp/MzEL9.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "closing/MzNar.h"
#include "eldp/Eldp9ti.h"
#include "eldp/EldpFill.h"
#include "eldp/EldpPrints.h"
#include "eldp/EldpXml.h"
#include "employees/Employee.h"
#include "employees/EmployeePicker.h"
#include "employees/EmployeeScramble.h"
#include "platform/os/clock.h"
#include "reports/ReportSteps.h"
#include "platform/os/end_request.h"
#include "registers/Cis_stat.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "social/CsszInfo.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/filesort.h"
#include "services/common/reports.h"
#include "services/common/legalyears.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/scope_exit.h"
#include "ui/base/Handovers.h"
#include "ui/base/PopupItems.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/Volby.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido {

namespace {

constexpr int kEldpDialogCell = 10;

// The field's place in its period row: row k (0 to 2) and the field's
// index in the row (0 to 9); -1 for a field of no row.
int EldpRowOf(int field) { return field >= 17 && field <= 46 ? (field - 17) / kEldpFieldsPerRow : -1; }
int EldpIndexInRow(int field) { return (field - 17) % kEldpFieldsPerRow; }

const std::vector<std::pair<std::string, std::string>>& SheetTypeChoices() {
    static const std::vector<std::pair<std::string, std::string>> kChoices = {
        {" 01 - činnost trvá "_cp, "01"},
        {" 51 - opravný,činnost trvá"_cp, "51"},
        {" 02 - činnost v roce ukončena "_cp, "02"},
        {" 52 - opravný,činnost ukončena "_cp, "52"},
        {" 03 - úmrtí pojištěnce"_cp, "03"},
        {" 53 - opravný,úmrtí pojištěnce"_cp, "53"}};
    return kChoices;
}

void ChooseSheetType(std::string& text) {
    std::vector<std::string> items;
    for (const auto& [item, value] : SheetTypeChoices()) items.push_back(item);
    const int chosen = ChooseFromList(kEldpDialogCell, kEldpDialogCell, NoHelp, items, " TYP ELDP ");
    if (chosen >= 1) text = SheetTypeChoices()[static_cast<std::size_t>(chosen - 1)].second;
}

std::vector<tEmployee> EldpEmployees(const std::string& path) {
    std::vector<tEmployee> employees;
    ScopedDataLock reading(path, "R");
    ReadWholeRecords(path, employees);
    if (ScrambleSwitch())
        for (tEmployee& e : employees) UnscrambleEmployee(e);
    return employees;
}

// Today as a typed date, 'DDMMYYYY': the date of preparation offered.
std::string EldpDateOffer() {
    const os::DateTime now = os::CurrentClock().Now();
    return FormatNumZero("@@", now.day) + FormatNumZero("@@", now.month) + FormatNumZero("@@@@", now.year);
}

template <class Slip>
std::vector<Slip> EldpSlips(std::string_view file) {
    std::vector<Slip> slips;
    const std::string path = DataPath(std::string(file));
    if (FileSizeRetry(path) <= 0) return slips;
    ScopedDataLock reading(path, "R");
    ReadWholeRecords(path, slips);
    return slips;
}

}  // namespace

tFirmReportData EldpCompany();

bool TfMzEL9::OpenYear(std::string_view sheetFile) {
    EldpSheetFile = std::string(sheetFile);
    if (EldpYear.empty()) EldpYear = EldpSheetFile.substr(4, 4);
    const int year = StrToIntLoose(EldpYear);
    Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table.ok()) {
        ShowMessage(table.error());
        return false;
    }
    if (!Silent) TellPastLastYear(*table.value(), year);
    Law = EldpYearLawOf(*table.value(), year);
    feldp9ti().LoadFont();
    OpenList();
    if (!Table().IsOpen()) return false;
    // The birth number stands on the sheet's first row although it follows
    // the birth date in the record: the cursor goes the way the sheet reads.
    MoveOrder = FieldOrder::kPlaced;
    SetCaption(std::string(kEldpList.windowCaption) + "- rok : " + EldpYear);
    SetUpPopupItems(PopupMenu1, {
        {"d1", "Označ pracovníky"_cp, [this] {
             const int answer = ChooseFromList(kEldpDialogCell, kEldpDialogCell, NoHelp,
                                               {"Všechny nepropuštěné"_cp, "Propuštěné ve zvoleném roce"_cp,
                                                "Zruš označení"_cp},
                                               "Označ pracovníky"_cp);
             MarkEmployees(answer);
         }},
        {"e1", "Opisy a tisky"_cp, [this] { KeyF7(0); }},
        {"f1", "Vytvoř XML data"_cp, [this] { KeyCtrlF7(0); }},
        {"g1", "Co dál s daty XML?"_cp, [] { fmz_cssz_info().ShowModal(); }},
    });
    DebtMonths = {};
    DebtMonthsChosen = false;
    if (!Silent) {
        // The company's data for the reports, confirmed; the company file
        // is not kept open.
        TfMzFma& company = fMzFma();
        company.LoadCompany();
        company.KeyF5(0);
        company.Finish();
        // Esc is "not now": the sheets are not opened, so that none is
        // printed or filed under a date the user declined. The form takes
        // only a day (or no date, which the file then names on every sheet).
        if (!AskCheckedValues(kEldpDialogCell, kEldpDialogCell, NoHelp,
                              {"            Datum vyhotovení : "_cp, EldpDateOffer()},
                              "DATUM VYHOTOVENÍ PRO TISKOPIS ELDP"_cp, {PairKind{.pair = 1, .kind = ValueKind::kDate8}})) {
            Finish();
            return false;
        }
        EldpPreparationDate = DdmmyyyyToDotted(RemoveBlanks(DialogResults(1)));
    }
    GoToRow(RowCount, static_cast<int>(RowPlacement::kBottom));
    return true;
}

void TfMzEL9::ScrambleAllRecords() {
    // The sheets hold nothing scrambled: every record goes back as it is.
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecordRaw(row);
        WriteRecordRaw(row);
    }
    Redraw();
}

std::string TfMzEL9::EmployeeName(std::string_view personalNo) {
    const std::string wanted = UpperCz(CutBlanks(personalNo));
    if (wanted.empty()) return {};
    for (const tEmployee& e : EldpEmployees(DataPath(EldpEmployeeFile)))
        if (UpperCz(CutBlanks(e.personalNo.view())) == wanted) return FitText(e.name.view(), 30);
    return {};
}

void TfMzEL9::SearchText(int row, std::string& text) {
    ReadRecord(row);
    const std::string name = EmployeeName(rec_.personalNo.view());
    text = UpperCz(StripDiacritics(rec_.personalNo.str() + (name.empty() ? std::string(30, ' ') : name)));
}

void TfMzEL9::Help(int) {
    if (const auto* help = Modules().Find(handover::kShowHelpTopic)) (*help)("\\mz8\\mz", "Evidenční listy - úplné"_cp);
}

void TfMzEL9::ShowDerived(int field, std::string& text) {
    TfSoub::ShowDerived(field, text);
    if (field != 1) return;
    const std::string name = EmployeeName(text);
    SetFieldNote(1, name.empty() ? "NEEXISTUJE" : name);
}

void TfMzEL9::FieldAccepted(int field, std::string& text) {
    switch (field) {
        case 1: {
            const std::string chosen = PickEmployee(EldpEmployeeFile, text);
            if (!chosen.empty()) text = chosen;
            break;
        }
        case 2: ChooseSheetType(text); break;
        case 15: {
            TfCis_stat& states = fCis_stat();
            states.OpenList();
            if (states.ShowModal() == forms::ModalResult::kOk && states.GetCurrentRow() > 0) {
                states.ReadRecord(states.GetCurrentRow());
                text = states.Record().alpha2Code.str();
                if (text != "CZ") SetFieldEditText(14, FitText(states.Record().formCode.view(), 3) + "  ");
            }
            states.CloseList();
            break;
        }
        default: break;
    }
    FieldExit(field, text);
}

tEldpPeriod TfMzEL9::RowFromEdits(int k, int field, const std::string& text) {
    tEldpPeriod p{};
    const int first = kEldpRowField[k];
    const auto value = [&](int f) { return f == field ? text : FieldEditText(f); };
    p.activityCode = value(first);
    p.smallScale = value(first + 1);
    p.periodFrom = value(first + 2);
    p.periodTo = value(first + 3);
    p.insuredDays = value(first + 4);
    p.excludedMonths = value(first + 5);
    p.excludedDays = value(first + 6);
    p.assessmentBase = value(first + 7);
    p.deductibleDays = value(first + 8);
    p.unpaidLeaveDays = value(first + 9);
    return p;
}

void TfMzEL9::Recount(int k, int field, const std::string& text) {
    const std::optional<int> days = RowInsuredDays(RowFromEdits(k, field, text), Law.year);
    SetFieldEditText(kEldpRowField[k] + 4, days ? IntToStrWidth(*days, 3) : std::string(3, ' '));
}

void TfMzEL9::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    // A text the field's type refused is back as it was, flagged.
    if (FieldRefused(field)) return;
    const auto apply = [&](const SheetFieldCheck& c) {
        // A refused value leaves the box as it was before the edit: its last
        // message is the refusal's.
        if (c.invalid == 1 && !c.messages.empty()) {
            for (std::size_t i = 0; i + 1 < c.messages.size(); ++i) ShowMessage(c.messages[i]);
            RefuseFieldText(field, text, c.messages.back());
            return;
        }
        for (const std::string& m : c.messages) ShowMessage(m);
        text = c.text;
        if (c.invalid >= 0) FieldInvalid[static_cast<std::size_t>(field)] = c.invalid;
    };
    if (field == 1) {
        FieldInvalid[1] = 0;
        if (EmployeeName(text).empty()) {
            ShowMessage("Toto osobní číslo není v pracovnících."_cp);
            text.clear();
            FieldInvalid[1] = 1;
            return;
        }
        if (EditExisting) return;
        text = UpperCz(text);
        // Sheets that other stations added count (the file was reopened
        // under the lock of adding); a deleted sheet does not.
        const std::string wanted = CutBlanks(text);
        bool taken = false;
        const std::vector<char> kept(RecordBuffer().begin(), RecordBuffer().end());
        for (int row = 1; row <= RowCount && !taken; ++row) {
            ReadRecordRaw(row);
            taken = !SheetDeleted(rec_) && UpperCz(CutBlanks(rec_.personalNo.view())) == wanted;
        }
        std::copy(kept.begin(), kept.end(), RecordBuffer().begin());
        if (taken) {
            ShowMessage("Pro toto os.číslo již údaje existují."_cp);
            SetFieldNote(1, "");
            text.clear();
            FieldInvalid[1] = 1;
        }
        return;
    }
    if (field == 2) {
        if (!SheetTypeValid(text)) ChooseSheetType(text);
        return;
    }
    if (field == 3 || field == 7) return apply(CheckSheetDate(text));
    const int k = EldpRowOf(field);
    if (k < 0) return;
    const int index = EldpIndexInRow(field);
    const std::string code = field == kEldpRowField[k] ? text : FieldEditText(kEldpRowField[k]);
    switch (index) {
        case 0: apply(CheckActivityCode(text)); break;
        case 1: apply(CheckSmallScale(text, code)); break;
        case 2:
        case 3:
            apply(CheckPeriodDate(text, code, Law.year));
            Recount(k, field, text);
            break;
        case 5:
        case 8:
        case 9:
            if (!CutBlanks(field == kEldpRowField[k] + 3 ? text : FieldEditText(kEldpRowField[k] + 3)).empty())
                Recount(k, field, text);
            break;
        default: break;
    }
}

void TfMzEL9::KlapkaF2() {
    for (int k = 0; k < 3; ++k) {
        const tEldpPeriod row = RowFromEdits(k, 0, {});
        if (k > 0 && CutBlanks(row.activityCode.view()).empty()) continue;
        if (CutBlanks(row.periodFrom.view()).empty() && CutBlanks(row.periodTo.view()).empty()) {
            if (AskYesNo(0, 0, "POZOR, v "_cp + std::to_string(k + 1) + ".řádku nemáte vyplněno \"Od Do\" MÁ TO TAK BÝT ?"_cp))
                continue;
            return;
        }
        const std::optional<int> days = RowInsuredDays(row, Law.year);
        const int typed = StrToIntLoose(CutBlanks(row.insuredDays.view()));
        if (days && typed < *days) {
            ShowMessage("POZOR! Máte špatně vyplněny některé z údajů : \"Od, Do, Dny, Doby odečtu, Dny nepl.volna\", "_cp
                        "protože nápočet dní neodpovídá uvedeným datumům. "_cp);
            ShowMessage("DOPORUČENÍ : Překontrolujte údaje Od, Do a projděte je šipkou. Program Vám Dny napočítá správně."_cp);
            return;
        }
    }
    TfCodeList::KlapkaF2();
}

bool TfMzEL9::AskDebtMonths() {
    std::vector<std::string> items;
    for (int m = 1; m <= 12; ++m) items.push_back(m < 10 ? " " + std::to_string(m) + " " : std::to_string(m));
    // A cancelled form leaves the months as they were and comes again at
    // the next F6.
    if (!ChooseOptions(kEldpDialogCell, kEldpDialogCell, NoHelp, items,
                       "Označte měsíce za které organizace dluží pojistné-označ myší nebo kl.Mezera"_cp))
        return false;
    for (int m = 1; m <= 12; ++m) DebtMonths[static_cast<std::size_t>(m - 1)] = DialogResults(m) == "A";
    DebtMonthsChosen = true;
    return true;
}

void TfMzEL9::FillBuffer() {
    TfMzNar& nar = fMzNar();
    if (Status s = nar.LoadEmployee(rec_.personalNo.view()); !s.ok()) {
        ShowMessage(s.error());
        return;
    }
    // The record holds no item of the employee: only row 1's days.
    const tYearTable& year = std::as_const(nar).Table();
    bool any = false;
    for (int m = 1; m <= 12 && !any; ++m)
        for (int key = kFirstLoadedKey; key <= kLastLoadedKey && !any; ++key) any = year.At(m, key) != 0;
    if (SheetOwesPremiums(rec_) && !DebtMonthsChosen) AskDebtMonths();
    PeriodSources src;
    const tYearTable months = year;
    if (any) src.months = &months;
    tYearTable previous{};
    bool previousRead = false;
    const std::string personalNo = rec_.personalNo.str();
    src.previousYear = [&]() -> const tYearTable& {
        if (!previousRead) {
            previousRead = true;
            TfMzNar before;
            before.OpenList("mlnr" + std::to_string(Law.year - 1) + ".dta");
            if (before.LoadEmployee(personalNo).ok()) previous = before.Table();
            before.Finish();
        }
        return previous;
    };
    const std::string leave = rec_.leaveDate.str();
    src.sicknessAfterEnd = [&] {
        return SicknessAfterEnd(EldpSlips<tSickSlip2008>(kSlip2008File), personalNo, leave);
    };
    src.maternityDays = [&](int m) {
        return MaternityDaysInMonth(EldpSlips<tSickSlip2009>(kSlip2009File), personalNo, m, Law.year);
    };
    src.debtMonths = DebtMonths;
    for (const std::string& m : FillPeriodsFromCumulative(rec_, Law, src)) ShowMessage(m);
}

void TfMzEL9::FieldF6(int) {
    const std::string path = DataPath(EldpCumulativeFile);
    if (FileSizeRetry(path) <= 0) return;
    EditorsToValues();
    PackFields();
    fMzNar().OpenList(EldpCumulativeFile);
    ScopeExit done([] { fMzNar().Finish(); });
    FillBuffer();
    UnpackRecord();
    ValuesToEditors();
}

void TfMzEL9::FieldF7(int) {
    EditorsToValues();
    PackFields();
    FillPrintForm(feldp9ti(), rec_, EldpYear, EldpCompany(), EldpPreparationDate);
    // The code padded with "+" stays in the edited sheet.
    UnpackRecord();
    ValuesToEditors();
    feldp9ti().ShowSheet();
}

void TfMzEL9::KeyF6(int) {
    const std::string path = DataPath(EldpCumulativeFile);
    if (FileSizeRetry(path) <= 0) {
        ShowMessage("Pro doplnění údajů neexistují data. ("_cp + EldpCumulativeFile + ")");
        return;
    }
    const int answer = ChooseFromList(kEldpDialogCell, kEldpDialogCell, NoHelp, {"Doplnit všem"_cp, "Jen označeným"_cp}, "");
    if (answer < 1) return;
    FillAll(answer);
}

void TfMzEL9::FillAll(int answer) {
    fMzNar().OpenList(EldpCumulativeFile);
    FlashMessage("Dolňuji údaje."_cp);
    ScopeExit done([] {
        FlashClose();
        fMzNar().Finish();
    });
    ReopenFile();
    for (const ShownRow shown : RowsToActOn(answer == 2 ? RowScope::kMarked : RowScope::kAll)) {
        if (os::EndRequested()) break;
        const int row = shown.n;
        ReadRecord(row);
        if (SheetDeleted(rec_)) continue;
        FillBuffer();
        WriteRecord(row);
    }
    MarkChanged();
    Redraw();
}


namespace {

std::vector<tStateCode> EldpStates() {
    std::vector<tStateCode> states;
    const std::string path = DataPath("cis_stat.dta");
    if (FileSizeRetry(path) <= 0) return states;
    ScopedDataLock reading(path, "R");
    ReadWholeRecords(path, states);
    return states;
}

}  // namespace

// The company's data for the reports to the administration: as confirmed
// when the year was opened, else as stored.
tFirmReportData EldpCompany() {
    tFirmReportData company = fMzFma().FirmReportData;
    if (CutBlanks(company.orgName.view()).empty()) {
        std::vector<tFirmReportData> records;
        if (ReadWholeRecords(DataPath(std::string(kFirmReportFile)), records) == 0 && !records.empty())
            company = records[0];
    }
    return company;
}

namespace {

bool EldpNoData(const std::string& employeeFile, std::string_view year) {
    if (FileSizeRetry(DataPath(employeeFile)) > 0) return false;
    ShowMessage("Pro rok "_cp + std::string(year) + " neexistují data"_cp);
    return true;
}

}  // namespace

void TfMzEL9::FieldF5(int) {
    if (EldpNoData(EldpEmployeeFile, EldpYear)) return;
    EditorsToValues();
    PackFields();
    const std::string wanted = UpperCz(CutBlanks(rec_.personalNo.view()));
    for (const tEmployee& e : EldpEmployees(DataPath(EldpEmployeeFile))) {
        if (wanted.empty() || UpperCz(CutBlanks(e.personalNo.view())) != wanted) continue;
        for (const std::string& m : FillFromEmployee(rec_, e, Law.year, EldpStates())) ShowMessage(m);
        UnpackRecord();
        ValuesToEditors();
        return;
    }
    ShowMessage("Toto osobní číslo není v pracovnících."_cp);
    SetFieldEditText(CurrentField, "");
    FieldInvalid[static_cast<std::size_t>(CurrentField)] = 1;
}

void TfMzEL9::KeyF5(int) {
    if (EldpNoData(EldpEmployeeFile, EldpYear)) return;
    ReopenFile();
    bool overwrite = false;
    if (RowCount > 0)
        overwrite = AskYesNo(0, 0, "Přepsat údaje u pracovníků, kteří zde už jsou v evidenci?"_cp);
    FillAllFromEmployees(overwrite);
}

void TfMzEL9::FillAllFromEmployees(bool overwrite) {
    if (EldpNoData(EldpEmployeeFile, EldpYear)) return;
    const std::vector<tEmployee> employees = EldpEmployees(DataPath(EldpEmployeeFile));
    const std::vector<tStateCode> states = EldpStates();
    // New sheets are added under the lock of adding, so that two stations
    // do not add the same employee.
    ScopedDataLock adding(DataPath(std::string(kSheetAddingLock)), "W");
    ReopenFile();
    // The message of the wait, while the file holds no sheet yet.
    const bool flashed = RowCount == 0;
    if (flashed) FlashMessage("Doplňuji údaje do dosud nezařazených pracovníků."_cp);
    ScopeExit done([flashed] {
        if (flashed) FlashClose();
    });
    std::unordered_map<std::string, int> rowOf;
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecordRaw(row);
        const std::string key = UpperCz(CutBlanks(rec_.personalNo.view()));
        const auto it = rowOf.find(key);
        // A live sheet wins over a deleted one of the same number.
        if (it == rowOf.end() || !SheetDeleted(rec_)) rowOf[key] = row;
    }
    for (const tEmployee& e : employees) {
        if (os::EndRequested()) break;
        const std::string key = UpperCz(CutBlanks(e.personalNo.view()));
        if (key.empty()) continue;
        const auto it = rowOf.find(key);
        if (it == rowOf.end()) {
            LoadTemplate();
            for (const std::string& m : FillFromEmployee(rec_, e, Law.year, states)) ShowMessage(m);
            AppendRecord(RowCount + 1);
            rowOf[key] = RowCount;
            continue;
        }
        ReadRecord(it->second);
        if (!overwrite && !SheetDeleted(rec_)) continue;
        for (const std::string& m : FillFromEmployee(rec_, e, Law.year, states)) ShowMessage(m);
        WriteRecord(it->second);
    }
    MarkChanged();
    GoToRow(RowCount, static_cast<int>(RowPlacement::kBottom));
    Redraw();
}

std::vector<tEldpRecord> TfMzEL9::Extract(bool all, int order) {
    ReopenFile();
    SortParams params;
    params.recordSize = static_cast<std::int32_t>(sizeof(tEldpRecord));
    params.equalKeys = EqualKeys::FirstAddedFirst;
    const auto nameKey = [](const tEldpRecord& r) {
        return UpperCz(StripDiacritics(r.surname.str() + r.firstName.str()));
    };
    SortLess less = [&](const char* a, const char* b) {
        tEldpRecord ra{}, rb{};
        std::memcpy(&ra, a, sizeof ra);
        std::memcpy(&rb, b, sizeof rb);
        if (order == 2) return nameKey(ra) < nameKey(rb);
        if (order == 1) return ra.personalNo.str() < rb.personalNo.str();
        return false;
    };
    std::vector<tEldpRecord> sheets;
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            for (const ShownRow row : RowsToActOn(all ? RowScope::kAll : RowScope::kMarked)) {
                if (sort.Failed()) break;
                ReadRecordRaw(row.n);
                if (!SheetDeleted(rec_)) sort.Add(&rec_);
            }
        },
        less,
        [&](tSrtRecord& sort) {
            tEldpRecord r{};
            while (sort.Next(&r)) sheets.push_back(r);
        });
    if (!sorted.ok()) {
        ShowMessage("Chyba pri sortu");
        return {};
    }
    return sheets;
}

void TfMzEL9::KeyF7(int) {
    const int entry = ChooseFromList(kEldpDialogCell, kEldpDialogCell, NoHelp,
                                     {"Tisk všech včetně formulářů"_cp, "Tisk jen označených včetně formulářů"_cp,
                                      "Tisk všech do předtištěných formulářů"_cp,
                                      "Tisk jen označených do předtištěných formulářů"_cp, "Opis všech"_cp,
                                      "Opis označených"_cp, "Tisk seznamu "},
                                     "");
    if (entry < 1 || entry > 7) return;
    const int order = ChooseFromList(kEldpDialogCell, kEldpDialogCell, NoHelp, {"dle OSČ"_cp, "dle jmen"},
                                     "Způsob setřízení"_cp);
    if (order < 1) return;
    PrintSheets(entry, order);
}

void TfMzEL9::PrintSheets(int entry, int order) {
    const bool all = entry == 1 || entry == 3 || entry == 5;
    if (all) {
        ReopenFile();
        for (const ShownRow row : RowsToActOn(RowScope::kAll)) MarkShownRow(row);
    }
    std::vector<tEldpRecord> sheets = Extract(all, order);
    if (sheets.empty()) {
        ShowMessage("Nebyly vybrány žádné záznamy"_cp);
        Redraw();
        return;
    }
    const tFirmReportData company = EldpCompany();
    Tfeldp9ti& page = feldp9ti();
    const int pageLength = ReportPageLength();
    EldpListing listing;
    const std::string_view report = entry == 5 ? kEldpListingAll : entry == 6 ? kEldpListingMarked : kEldpSheetList;
    if (entry >= 5) OpenReport(report, kEldpReportWidth);
    const std::string today = TodayText();
    if (entry <= 4) page.StartBatch();
    for (tEldpRecord& sheet : sheets) {
        if (os::EndRequested()) break;
        FillPrintForm(page, sheet, EldpYear, company, EldpPreparationDate);
        if (entry <= 4) {
            if (!page.AddBatchPage(entry <= 2)) break;
        } else if (entry <= 6) {
            WriteSheetListing(listing, sheet, EldpYear, company, pageLength);
        } else {
            WriteListLine(listing, sheet, company, today, pageLength);
        }
    }
    // Every sheet a page of one print.
    if (entry <= 4) page.FinishBatch();
    if (entry == 7) WriteListEnd(listing);
    if (entry >= 5) {
        CloseReport();
        ShowReport(report);
    }
    Redraw();
}

void TfMzEL9::KeyCtrlF7(int) {
    const int answer = ChooseFromList(kEldpDialogCell, kEldpDialogCell, NoHelp,
                                      {"Všechny pracovníky"_cp, "Jen označé pracovníky"_cp, "Nic"},
                                      "Zařaď do souboru pro odeslání na OSSZ"_cp);
    if (answer < 1 || answer > 2) return;
    WriteRecordSheetXml(answer);
}

void TfMzEL9::WriteRecordSheetXml(int answer) {
    const Result<XmlSchema>& schema = EldpSchema();
    if (!schema.ok()) {
        ShowMessage(schema.error());
        return;
    }
    const std::optional<XmlOutput> out = AskXmlOutput({.keyPrefix = "RELDP",
                                                       .caption = "UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU"_cpv,
                                                       .shownName = "reldp",
                                                       .blankName = "reldp"});
    if (!out) return;
    const std::vector<tEldpRecord> sheets = Extract(answer == 1, 0);
    const EldpXmlContext context{.year = EldpYear,
                                 .company = EldpCompany(),
                                 .preparationDate = EldpPreparationDate,
                                 .postOffices = CardPostOffices(EldpEmployees(DataPath(EldpEmployeeFile)))};
    // Every sheet is held to its dates and to the schema before anything
    // is written, so that one run names every sheet that keeps the file
    // from being written; a sheet that reports nothing is left out by name.
    std::vector<SheetFiling> filed;
    std::vector<std::string> refused, leftOut;
    for (const tEldpRecord& sheet : sheets) {
        SheetFiling f = SheetForFile(sheet, context.year, context.preparationDate);
        if (f.outcome == SheetFiling::Outcome::kFiled) {
            XmlWriter alone;
            alone.CheckAgainst(schema.value());
            BeginRecordSheetXml(alone);
            WriteSheetElement(alone, f.sheet, static_cast<int>(filed.size()) + 1, context);
            if (!alone.Refusal().empty()) {
                f.outcome = SheetFiling::Outcome::kRefused;
                f.note = SheetNamed(sheet) + ": " + alone.Refusal();
            }
        }
        if (f.outcome == SheetFiling::Outcome::kRefused)
            refused.push_back(f.note);
        else if (!f.note.empty())
            leftOut.push_back(f.note);
        if (f.outcome == SheetFiling::Outcome::kFiled) filed.push_back(std::move(f));
    }
    // The listing of the run is a report of the file's name: the sheets
    // filed, or what keeps the file from being written.
    const std::string report = out->name;
    // The sheets left out are named whether the file is written or not.
    const auto nameLeftOut = [&leftOut] {
        if (leftOut.empty()) return;
        std::string named;
        for (const std::string& m : leftOut) named += (named.empty() ? "" : "\n") + m;
        ShowMessage(named);
    };
    OpenReport(report, kEldpReportWidth);
    if (!refused.empty()) {
        ReportLine("SOUBOR "_cp + out->file + " NEBYL VYTVOŘEN, OPRAVTE EVIDENČNÍ LISTY :"_cp);
        for (const std::string& m : refused) ReportLine("  " + m);
        for (const std::string& m : leftOut) ReportLine("NEZAŘAZEN DO SOUBORU : "_cp + m);
        CloseReport();
        if (refused.size() == 1) {
            ShowMessage(refused.front() + ". Soubor "_cp + out->file + " nebyl vytvořen, opravte evidenční list."_cp);
            nameLeftOut();
            return;
        }
        ShowMessage("Soubor "_cp + out->file + " nebyl vytvořen, opravte evidenční listy ("_cp +
                    std::to_string(refused.size()) + ") podle opisu " + report + ".");
        ShowReport(report);
        return;
    }
    XmlWriter x;
    x.CheckAgainst(schema.value());
    BeginRecordSheetXml(x);
    EldpListing listing;
    const int pageLength = ReportPageLength();
    for (const std::string& m : leftOut) {
        ReportLine("");
        ReportLine("NEZAŘAZEN DO SOUBORU : "_cp + m);
        listing.lines += 2;
    }
    int count = 0;
    for (SheetFiling& f : filed) {
        WriteSheetElement(x, f.sheet, count + 1, context);
        FillPrintForm(feldp9ti(), f.sheet, EldpYear, context.company, EldpPreparationDate);
        WriteSheetListing(listing, f.sheet, EldpYear, context.company, pageLength);
        ++count;
    }
    EndRecordSheetXml(x);
    CloseReport();
    nameLeftOut();
    if (count == 0) {
        ShowMessage("Žádný evidenční list nelze zařadit, soubor "_cp + out->file + " se nevytváří."_cp);
        return;
    }
    if (int rc = x.WriteTo(out->file)) {
        ShowMessage(OutputWriteFailure(rc, out->file, ", evidenční listy nebyly zapsány."_cp));
        return;
    }
    ShowReport(report);
    OfferSubmission("Vytvořen soubor "_cp + out->file + " - " + std::to_string(count) + " prac.",
                    "Načíst do e-podání na ČSSZ "_cp);
}

void TfMzEL9::KeyF9(int) {
    if (!AskYesNo(0, 0, "Zrušit všechny záznamy?"_cp)) return;
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        PrepareDelete();
        WriteRecord(row);
    }
    MarkChanged();
    Redraw();
}

void TfMzEL9::MarkEmployees(int answer) {
    if (answer < 1 || answer > 3) return;
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        const std::string leave = rec_.leaveDate.str();
        bool mark = false;
        if (answer == 1) mark = leave.substr(0, 8) == "00000000" || CutBlanks(leave).empty();
        if (answer == 2) mark = leave.size() >= 8 && leave.substr(4, 4) == EldpYear;
        if (mark)
            MarkShownRow(ShownRow(row));
        else
            UnmarkShownRow(ShownRow(row));
    }
    Redraw();
}

TfMzEL9& fMzEL9() {
    static TfMzEL9 window;
    return window;
}

void InstallRecordSheets() {
    using namespace handover;
    Modules().Register(kRecordSheetFile, [](std::string_view file) {
        fMzEL9().EldpSheetFile = std::string(file);
        fMzEL9().EldpYear = std::string(file.substr(4, 4));
    });
    Modules().Register(kRecordSheetsSilent, [](int silent) { fMzEL9().Silent = silent != 0; });
    Modules().Register(kRecordSheetEmployeeFile, [](std::string_view file) { fMzEL9().EldpEmployeeFile = std::string(file); });
    Modules().Register(kRecordSheetCumulativeFile,
                       [](std::string_view file) { fMzEL9().EldpCumulativeFile = std::string(file); });
    Modules().Register(kRecordSheetsOfYear, [](std::string_view file) -> TfRol* {
        if (StrToIntLoose(std::string(file).substr(4, 4)) > kLastEldpYear) {
            ShowMessage("Evidenční listy pro rok "_cp + std::string(file).substr(4, 4) +
                        " program nevytváří: od roku 2026 jejich údaje patří do jednotného měsíčního hlášení."_cp);
            return nullptr;
        }
        if (!fMzEL9().OpenYear(file)) return nullptr;
        return &fMzEL9();
    });
    Modules().Register(kScrambleRecordSheets, [] { fMzEL9().ScrambleAllRecords(); });
}

}  // namespace zido
