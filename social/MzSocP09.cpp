#include "social/MzSocP09.h"

#include <cstring>
#include <unordered_map>

#include "employees/EmployeePicker.h"
#include "employees/EmployeeScramble.h"
#include "employees/MzPS.h"
#include "platform/forms/keys.h"
#include "platform/os/clock.h"
#include "registers/Cis_stat.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/scope_exit.h"
#include "social/NoticePages.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kListCell = 10;

// The fields of the end of employment: open only for action 2.
constexpr int kFirstEndField = 50;
constexpr int kLastEndField = 65;

// The choice lists of the look-ups: their caption, items and the value of
// each item (an item without a value cannot be chosen). The caption is a
// view of a literal that lives as long as the program ("..."_cpv): a
// caption made of a string would be gone once the list is made.
struct Choice {
    std::string_view caption;
    std::vector<std::pair<std::string, std::string>> items;
};

// The text of the chosen item, or the text as it was.
void Choose(const Choice& c, std::string& text) {
    std::vector<std::string> items;
    for (const auto& [item, value] : c.items) items.push_back(item);
    for (;;) {
        const int chosen = ChooseFromList(kListCell, kListCell, NoHelp, items, c.caption);
        if (chosen < 1) return;
        const std::string& value = c.items[static_cast<std::size_t>(chosen - 1)].second;
        if (value.empty()) continue;
        text = value;
        return;
    }
}

const Choice kActions{" AKCE ",
                      {{" 1 - Nástup "_cp, "1 "},
                       {" 2 - Skončení"_cp, "2 "},
                       {" 3 - Změny údajů"_cp, "3 "},
                       {" 5 - Oprava chybných údajů"_cp, "5 "},
                       {" 6 -převod zam."_cp, "6 "},
                       {"9 - vznik přísl.k ČR předpisům"_cp, "9 "},
                       {"", ""},
                       {"10-konec přísl.k ČR předpisům"_cp, "10"}}};
const Choice kSexes{" POHLAVÍ "_cpv, {{"M - muž"_cp, "M"}, {"Ž - žena"_cp, "Ž"_cp}, {"0 - nezjištěno"_cp, "0"}}};
const Choice kActivities{" Druh činnosti "_cpv,
                         {{"1 - pracovní pom."_cp, "1"},
                          {"2 - druhý prac..pom."_cp, "2"},
                          {"3 - třetí prac.pom."_cp, "3"},
                          {"4 - čtvrtý prac.pom."_cp, "4"},
                          {"5 - pátý prac.pom."_cp, "5"},
                          {"6 - čestý prac.pom."_cp, "6"},
                          {"A - dohoda o prac.čin."_cp, "A"},
                          {"B - druhá dohoda o prac.čin."_cp, "B"},
                          {"C - třetí dohoda o prac.čin."_cp, "C"},
                          {"D - čtvrtá dohoda o prac.čin."_cp, "D"},
                          {"E - pátá dohoda o prac.čin."_cp, "E"},
                          {"F - šestá dohoda o prac.čin."_cp, "F"},
                          {"G - sedmá dohoda o prac.čin."_cp, "G"},
                          {"H - osmá dohoda o prac.čin."_cp, "H"},
                          {"I - devátá dohoda o prac.čin."_cp, "I"},
                          {"J - desátá dohoda o prac.čin."_cp, "J"},
                          {"K - dobrovolný prac.peč.služby"_cp, "K"},
                          {"L - domácký prac."_cp, "L"},
                          {"M - pěstoun dle §40a), zák.117/1995Sb"_cp, "M"},
                          {"N - smluvní zam."_cp, "N"},
                          {"O - člen družstva dle §5,a),bod 4 ZNP"_cp, "O"},
                          {"P - člen družstva dle §5,1x),ZNP"_cp, "P"},
                          {"R - jednatel, komandista", "R"},
                          {"S - společník"_cp, "S"}}};
const Choice kPensions{"Druh důchodu"_cpv,
                       {{"0 - nepobírá"_cp, "0"},
                        {"1 - starobní"_cp, "1"},
                        {"2 - plný invalidní"_cp, "2"},
                        {"8 - částečný invalidní"_cp, "8"},
                        {"A - starobní ze zahraničí"_cp, "A"},
                        {"B - plný invalidní ze zahr."_cp, "B"},
                        {"C - část.inv.ze zahr."_cp, "C"}}};
const Choice kInsurerKinds{"Specifikace",
                           {{"P - poslední cizozemský nositel poj."_cp, "P"},
                            {"S - současný"_cp, "S"},
                            {"N - není"_cp, "N"}}};
const Choice kNotGiven{"Důvod neposkytnutí informace"_cpv,
                       {{"1 - úmrtí"_cp, "1"},
                        {"2 - nárok na důchod"_cp, "2"},
                        {"3 - vybraná zaměstnání"_cp, "3"},
                        {"informace poskytnu-4", " "}}};
const Choice kEmploymentKinds{"Druh zaměstnání"_cpv, {{"1 - pracovní vztah"_cp, "1"}, {"2 - služební poměr"_cp, "2"}}};
const Choice kEmploymentEnds{
    "Ukončení zaměstnaneckého poměru"_cpv,
    {{"1 - ukončení PP cizince dle §48/3"_cp, "1"},
     {"2 - dohodou dle §49"_cp, "2"},
     {"3 - výpověď podaná zaměstnancem dle §50/3"_cp, "3"},
     {"4 - organizační důvody dle §52 a-c"_cp, "4"},
     {"5 - zdravotní důvod dle §52/d,e nebo §56/1a"_cp, "5"},
     {"6 - zam.nesplňuje požadavky pro výkon sjednané práce dle §52/f"_cp, "6"},
     {"7 - hrubé porušení povinností dle §52/g-1.část.v. nebo 55/1b"_cp, "7"},
     {"8 - opakované porušení povinností dle §52/g-2.část v."_cp, "8"},
     {"9 - porušení režimu práce neschopného dle §52/h"_cp, "9"},
     {"10 - trestný čin dle §55/1a"_cp, "10"},
     {"11 - porušení povinností zaměstnavatelem dle §56/1b"_cp, "11"},
     {"12 - uplynutí PP na dobu určitou dle §65"_cp, "12"},
     {"13 - ve zkušební době zaměstnavatelem dle §66"_cp, "13"},
     {"14 - ve zkušební době zaměstnancem dle §66"_cp, "14"},
     {"15 - ostatní"_cp, "15"}}};
const Choice kServiceEnds{"Ukončení služebního poměru"_cpv,
                          {{"1 - na dobu určitou dle §71"_cp, "1"},
                           {"2 - dle §72/1, pís.a-d"_cp, "2"},
                           {"3 - na žádost zam. dle §73"_cp, "3"},
                           {"4 - §74/1 a-h + §74/2"_cp, "4"},
                           {"5 - ostatní"_cp, "5"}}};

bool IsStateField(int field) { return field == 13 || field == 19 || field == 23 || field == 34 || field == 45; }

// The employees of the file, plain, by personal number (the first of a
// number counts).
std::vector<tEmployee> ReadEmployees(const std::string& path) {
    std::vector<tEmployee> employees;
    ScopedDataLock reading(path, "R");
    ReadWholeRecords(path, employees);
    if (ScrambleSwitch())
        for (tEmployee& e : employees) UnscrambleEmployee(e);
    return employees;
}

const tEmployee* FindEmployee(const std::vector<tEmployee>& employees, std::string_view personalNo) {
    const std::string wanted = UpperCz(CutBlanks(personalNo));
    for (const tEmployee& e : employees)
        if (UpperCz(CutBlanks(e.personalNo.view())) == wanted) return &e;
    return nullptr;
}

// Today as D.M.YYYY: the date of preparation offered.
std::string PreparationOffer() {
    const os::DateTime now = os::CurrentClock().Now();
    return std::to_string(now.day) + "." + std::to_string(now.month) + "." + std::to_string(now.year);
}

}  // namespace

tFirmReportData NoticeCompanyData() {
    tFirmReportData data = fMzFma().FirmReportData;
    if (!CutBlanks(data.orgName.view()).empty()) return data;
    std::vector<tFirmReportData> records;
    if (ReadWholeRecords(DataPath(std::string(kFirmReportFile)), records) == 0 && !records.empty()) return records[0];
    return data;
}

void TfMzSocP09::Tell(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) ShowMessage(m);
}

bool TfMzSocP09::OpenNotices(std::string_view file) {
    file_ = std::string(file);
    searchNamesRead_ = false;
    // The addenda are read by the registrations; the file is kept from
    // being rewritten while the register is open.
    addendaPath_ = DataPath(std::string(kEmployeeAddendumFile));
    if (FileSizeRetry(addendaPath_) < 1) WriteWholeFile(addendaPath_, "");
    LockDataFile(addendaPath_, "R");
    fmzcssz_po().LoadFont();
    OpenList();
    // Enter past the last field goes on at the first; F2 saves.
    WrapFields = true;
    for (int f = 1; f < static_cast<int>(FieldState.size()); ++f) FieldState[static_cast<std::size_t>(f)] = 1;
    if (forms::MenuItem* item = PopupMenu1.Find("d1")) {
        item->SetCaption("Hledej záznam"_cp);
        item->SetVisible(true);
        item->SetShortCut(forms::kCtrlCode + 'M');
        item->OnClick([this] { ShowSearch(0); });
    }
    if (forms::MenuItem* item = PopupMenu1.Find("e1")) {
        item->SetCaption("Vytvoř XML přih/odhhl/změn a naplň JMHZ přihlášky"_cp);
        item->SetVisible(true);
        item->SetShortCut(forms::kCtrlCode + 'X');
        item->OnClick([this] { KeyCtrlF7(0); });
    }
    if (forms::MenuItem* item = PopupMenu1.Find("k1")) {
        item->SetCaption("&Opis");
        item->SetVisible(true);
        item->SetShortCut(forms::kCtrlCode + 'O');
        item->OnClick([this] { KeyF7(0); });
    }
    // The date goes onto every printed notice and into the registrations,
    // and the notices' dates are checked against it: the form takes only a
    // day, by the check of every typed date. Esc takes nothing typed: the
    // day offered, today, stands. It is kept as the notice page's date box
    // takes it, DD.MM.RRRR.
    std::string day = PreparationOffer();
    if (AskCheckedValues(kListCell, kListCell, NoHelp, {"            Datum vyhotovení : "_cp, day},
                         "DATUM VYHOTOVENÍ PRO TISKOPIS "_cp, {PairKind{.pair = 1, .kind = ValueKind::kDottedDay}}))
        day = DialogResults(1);
    PreparationDate = PreparationDayShown(day);
    GoToRow(RowCount, static_cast<int>(RowPlacement::kBottom));
    return Table().IsOpen();
}

void TfMzSocP09::Finish() {
    // Notices deleted while another station held the file leave at the next
    // closing that may sort.
    if (!ChangedSinceOpened()) {
        ReopenFile();
        for (int row = 1; row <= RowCount && !ChangedSinceOpened(); ++row) {
            ReadRecord(row);
            if (NoticeDeleted(rec_)) MarkChanged();
        }
    }
    TfCodeList::Finish();
    if (!addendaPath_.empty()) UnlockDataFile(addendaPath_);
    addendaPath_.clear();
}

void TfMzSocP09::Help(int) {
    if (const auto* help = Modules().Find(handover::kShowHelpTopic))
        (*help)("\\mz8\\mz", "Oznámení o nástupu do zaměstnání/skončení"_cp);
}

void TfMzSocP09::SearchText(int row, std::string& text) {
    // The employees' names are read once per search, not once per row.
    if (!searchNamesRead_) {
        searchNames_.clear();
        for (const tEmployee& e : ReadEmployees(DataPath(std::string(kCurrentEmployeeFile))))
            searchNames_.try_emplace(e.personalNo.str(), FitText(e.name.view(), 30));
        searchNamesRead_ = true;
    }
    ReadRecord(row);
    const auto name = searchNames_.find(rec_.personalNo.str());
    text = UpperCz(StripDiacritics(rec_.personalNo.str() + (name == searchNames_.end() ? std::string(30, ' ')
                                                                                        : name->second)));
}

void TfMzSocP09::ShowSearch(int arg) {
    searchNamesRead_ = false;
    TfCodeList::ShowSearch(arg);
}

void TfMzSocP09::FieldAccepted(int field, std::string& text) {
    switch (field) {
        case 1: {
            const std::string chosen = PickEmployee(kCurrentEmployeeFile, text);
            if (!chosen.empty()) text = chosen;
            break;
        }
        case 2: Choose(kActions, text); break;
        case 8: Choose(kSexes, text); break;
        case 13:
        case 19:
        case 23:
        case 34:
        case 45: {
            TfCis_stat& states = fCis_stat();
            states.OpenList();
            if (states.ShowModal() == forms::ModalResult::kOk && states.GetCurrentRow() > 0) {
                states.ReadRecord(states.GetCurrentRow());
                text = states.Record().alpha2Code.str();
            }
            states.CloseList();
            break;
        }
        case 22: Choose(kActivities, text); break;
        case 37: Choose(kPensions, text); break;
        case 39: Choose(kInsurerKinds, text); break;
        case 50:
            text = UpperCz(text);
            Choose(kNotGiven, text);
            break;
        case 51: Choose(kEmploymentKinds, text); break;
        case 56: {
            const std::string kind = CutBlanks(FieldEditText(51));
            if (kind == "1") Choose(kEmploymentEnds, text);
            if (kind == "2") Choose(kServiceEnds, text);
            break;
        }
        default: return;
    }
    FieldExit(field, text);
}

void TfMzSocP09::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    if (field == 1) {
        FieldInvalid[1] = 0;
        const std::vector<tEmployee> employees = ReadEmployees(DataPath(std::string(kCurrentEmployeeFile)));
        if (!FindEmployee(employees, text)) {
            ShowMessage("Toto osobní číslo není v pracovnících."_cp);
            text.clear();
            FieldInvalid[1] = 1;
            return;
        }
        if (EditExisting) return;
        text = UpperCz(text);
        // The file was read again under the lock of adding, so notices that
        // other stations added count; a deleted notice leaves at the
        // closing and does not count.
        const std::string wanted = CutBlanks(text);
        bool taken = false;
        {
            const std::vector<char> kept(RecordBuffer().begin(), RecordBuffer().end());
            for (int row = 1; row <= RowCount && !taken; ++row) {
                ReadRecordRaw(row);
                taken = !NoticeDeleted(rec_) && UpperCz(CutBlanks(rec_.personalNo.view())) == wanted;
            }
            std::copy(kept.begin(), kept.end(), RecordBuffer().begin());
        }
        if (taken) {
            ShowMessage("Pro toto os.číslo již údaje existují."_cp);
            text.clear();
            FieldInvalid[1] = 1;
        }
        return;
    }
    if (field == 2) {
        const int action = StrToIntLoose(text);
        if (action != 1 && action != 2 && action != 3 && action != 5 && action != 6 && action != 9 && action != 10)
            Choose(kActions, text);
        const int state = StrToIntLoose(text) == 2 ? 1 : 0;
        for (int f = kFirstEndField; f <= kLastEndField; ++f) FieldState[static_cast<std::size_t>(f)] = state;
        return;
    }
    // The dates are held to the typed-date check as they are left (the
    // table says they hold dates).
    if (TypedDateDigitsOf(Fields[field]) > 0) return;
    if (IsStateField(field)) {
        text = UpperCz(text);
        return;
    }
    switch (field) {
        case 8:
            if (text != "M" && text != "Ž"_cp && text != "0") Choose(kSexes, text);
            break;
        case 22: {
            const std::string t = CutBlanks(text).empty() ? std::string("?") : text;
            if (std::string_view("0123456ABCDEFGHIJKLMNOPRS").find(t[0]) == std::string_view::npos)
                Choose(kActivities, text);
            break;
        }
        case 37:
            if (std::string_view("0128ABC").find(text.empty() ? '?' : text[0]) == std::string_view::npos ||
                text.size() != 1)
                Choose(kPensions, text);
            break;
        case 39:
            if (!CutBlanks(text).empty() && text != "P" && text != "S" && text != "N") Choose(kInsurerKinds, text);
            break;
        case 50:
            text = UpperCz(text);
            if (!CutBlanks(text).empty() && text != "1" && text != "2" && text != "3") Choose(kNotGiven, text);
            break;
        case 51: {
            const int kind = StrToIntLoose(text);
            if (kind == 1 || kind == 2)
                text = std::to_string(kind);
            else
                Choose(kEmploymentKinds, text);
            break;
        }
        case 53:
        case 54: {
            text = UpperCz(RemoveBlanks(text));
            if (text != "A" && text != "N")
                text = AskYesNo(0, 0,
                                field == 53 ? "Odstupné (odchodné) náleží?"_cp
                                            : "Odstupné (odchodné) vyplaceno v plné výši?"_cp)
                           ? "A"
                           : "N";
            break;
        }
        case 56: {
            const std::string kind = CutBlanks(FieldEditText(51));
            const int reason = StrToIntLoose(text);
            if (kind == "1") {
                if (reason < 1 || reason > 15)
                    Choose(kEmploymentEnds, text);
                else
                    text = std::to_string(reason);
            } else if (kind == "2") {
                if (reason < 1 || reason > 5)
                    Choose(kServiceEnds, text);
                else
                    text = std::to_string(reason);
            }
            break;
        }
        default: break;
    }
}

void TfMzSocP09::KeyF9(int) {
    if (!AskYesNo(0, 0, "Zrušit všechny záznamy?"_cp)) return;
    ReopenFile();
    // Every notice is marked where it stands; the closing drops them.
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        PrepareDelete();
        WriteRecord(row);
    }
    MarkChanged();
    Redraw();
}

NoticeFillSources TfMzSocP09::FillSources() const {
    NoticeFillSources s;
    s.preparationDate = PreparationDate;
    s.companyState = NoticeCompanyData().stateCode.str();
    ReadWholeRecords(DataPath("zdravpoj.dta"), s.insurers);
    return s;
}

void TfMzSocP09::KeyF5(int) {
    const std::string employeesPath = DataPath(std::string(kCurrentEmployeeFile));
    if (FileSizeRetry(employeesPath) <= 0) {
        ShowMessage("Pro rok "_cp + FormatNumZero("@@@@", Real48(fMzFma().processingYear)) + " neexistují data"_cp);
        return;
    }
    // No other station adds a notice while the file is filled, so that no
    // employee gets two.
    ScopedDataLock adding(DataPath(std::string(kNoticeAddingLock)), "W");
    if (!adding.Granted()) return;
    ReopenFile();
    bool overwrite = true;
    if (RowCount > 0)
        overwrite = AskYesNo(0, 0, "Přepsat údaje u pracovníků, kteří zde už jsou v evidenci?"_cp);
    FlashMessage("Dplňuji údaje do dosud nezařazených pracovníků."_cp);
    ScopeExit flash([] { FlashClose(); });
    // Under the update lock no station corrects a notice meanwhile; the
    // file is read once, filled in memory and written in one step beside
    // the old one, so that a fill cut short leaves the file as it was.
    const bool updating = !Table().UpdateLocked() && Table().LockForUpdate();
    ScopeExit unlock([this, updating] {
        if (updating) Table().UnlockForUpdate();
    });
    std::vector<tEmploymentNotice> notices;
    if (int rc = ReadWholeRecords(FilePath(), notices); rc != 0) {
        ShowMessage(FileError(" cte soubor: ", FileName, rc));
        return;
    }
    const std::size_t before = notices.size();
    const int changed = FillAllNotices(notices, ReadEmployees(employeesPath), overwrite, FillSources());
    if (changed == 0) return;
    std::vector<std::string> records;
    records.reserve(notices.size());
    for (const tEmploymentNotice& n : notices) records.emplace_back(reinterpret_cast<const char*>(&n), sizeof n);
    // The new notices are the file's appended tail until the closing sorts.
    if (!Table().CounterKey().empty() && notices.size() > before)
        JobSetIn(DataPath(""), Table().CounterKey(),
                 FormatMask("#####", Real48(static_cast<long double>(GetCounterValue() + notices.size() - before))));
    if (int rc = ReplaceRecords(records); rc != 0) {
        ShowMessage(FileError(" zapisuje soubor: ", FileName, rc));
        return;
    }
    MarkChanged();
    GoToRow(RowCount, static_cast<int>(RowPlacement::kBottom));
    Redraw();
}

void TfMzSocP09::FieldF5(int) {
    const std::string employeesPath = DataPath(std::string(kCurrentEmployeeFile));
    if (FileSizeRetry(employeesPath) <= 0) {
        ShowMessage("Pro rok "_cp + FormatNumZero("@@@@", Real48(fMzFma().processingYear)) + " neexistují data"_cp);
        return;
    }
    const std::vector<tEmployee> employees = ReadEmployees(employeesPath);
    const tEmployee* e = FindEmployee(employees, FieldEditText(1));
    if (!e) {
        ShowMessage("Toto osobní číslo není v pracovnících."_cp);
        SetFieldEditText(1, "");
        FieldInvalid[1] = 1;
        return;
    }
    FillNoticeFromEmployee(rec_, *e, FillSources());
    UnpackRecord();
    ValuesToEditors();
}

}  // namespace zido
