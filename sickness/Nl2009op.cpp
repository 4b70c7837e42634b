#include "sickness/Nl2009op.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "employees/EmployeePicker.h"
#include "registers/Kalendar.h"
#include "gross/GrossMonth.h"
#include "gross/SickLeaveFollowUp.h"
#include "gross/SickSlipCorrection.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/legalyears.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/ProcessingStage.h"
#include "services/common/protocol.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "sickness/Nl2008op.h"
#include "sickness/SlipOverview.h"
#include "services/scope_exit.h"
#include "sickness/SlipRules.h"
#include "sickness/WageCompensation.h"
#include "platform/forms/keys.h"
#include "platform/os/end_request.h"
#include "employees/MzPS.h"
#include "services/common/startup.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

constexpr std::string_view kNoPersonalNo = "     ";

bool NoDate(std::string_view date) { return StrToIntLoose(date) == 0; }

const tSickSlip2009& Slip2009Of(std::span<const char> record) {
    return *reinterpret_cast<const tSickSlip2009*>(record.data());
}

void ScrambleSlip(tSickSlip2009& s) {
    s.birthNo = ScrambleText(s.birthNo.view(), ScrambleKey()).substr(0, 11);
    s.name = ScrambleText(s.name.view(), ScrambleKey()).substr(0, 30);
}

void UnscrambleSlip(tSickSlip2009& s) {
    s.birthNo = UnscrambleText(s.birthNo.view(), ScrambleKey()).substr(0, 11);
    s.name = UnscrambleText(s.name.view(), ScrambleKey()).substr(0, 30);
}

std::string DeletionLine(const tSickSlip2009& s) {
    return s.slipNo.str() + " osč."_cp + s.personalNo.str() + " " + s.fromDate.str() + "-" + s.toDate.str();
}

// The edit window: each field's caption at its column and row (cells), and
// the remarks that have a text of their own. Every caption ends with a blank,
// so that no value runs into its caption, and every field ends within 80
// cells: the long caption of field 14 has a row of its own, the office's
// first day and the third limit go below.
struct tSlipFieldPlace {
    int field, column, row;
    std::string_view label;
    int noteRow = 0, noteColumn = 0;
    std::string_view note = {};
};
constexpr tSlipFieldPlace kSlipFieldPlaces[] = {
    {1, 1, 1, "Evid.č. "_cpv},
    {2, 1, 2, "Os.číslo "_cpv},
    {3, 19, 2, "R.č. "_cpv},
    {4, 39, 2, "Jméno "_cpv},
    {5, 1, 3, "Číslo rozhodnutí   "_cpv},
    {6, 55, 3, "Druh "},
    {7, 1, 4, "Středisko          "_cpv},
    {8, 1, 5, "Od data DDMMRRRR   "},
    {9, 35, 5, "Do data DDMMRRRR "},
    {10, 1, 6, "Navazuje na nesch. ", 6, 27, "kal.dní dlouhou "_cpv},
    {11, 44, 6, "z toho bylo ", 6, 62, "pracovních dní "_cpv},
    {12, 1, 7, "Kalendářní dny     "_cpv},
    {13, 35, 7, "Prac.dny-plán.kal. "_cpv},
    {14, 1, 8, "Prac.dny dle rozp.směn v době prvních 14-ti kal.d."_cpv},
    {15, 35, 10, "OSSZ platí ode dne "_cpv},
    {16, 1, 9, "Prac.dny 1-3 neplac "},
    {17, 35, 9, "Prac.dny náhrad s náhradou "_cpv},
    {18, 1, 10, "Hodiny náhrad      "_cpv},
    {19, 1, 11, "Prům./den -100%    "_cpv},
    {20, 35, 11, "Prům./hod. -100%   "_cpv},
    {21, 1, 12, "1.redukční hranice "_cpv},
    {22, 35, 12, "2.redukční hranice "_cpv},
    {23, 35, 13, "3.redukční hranice "_cpv},
    {24, 1, 13, "Red.prům/hod.(zák.)"_cpv},
    {25, 1, 13, "Denní prac.doba    "_cpv},
    {26, 1, 14, "Minim.zákon.náhrada"_cpv},
    {27, 1, 24, "Náhrada nad zák.min"_cpv},
    {28, 1, 25, "** CELKEM NÁHRADA  "_cpv},
    {29, 1, 15, "Zprac.v MMRRRR     "},
    {30, 1, 16, "Porod DDMMRRRR     "},
    {31, 1, 17, "Poznámka1          "_cpv},
    {32, 1, 18, "Poznámka2          "_cpv, 20, 1, "** ÚDAJE PRO NADSTANDARTNÍ NÁHRADU **"_cpv},
    {33, 1, 21, "Dny placené        "_cpv},
    {34, 35, 21, "t.j. hodin         "_cpv},
    {35, 1, 22, "Použitý prům./hod. "_cpv},
    {36, 1, 23, "% pro výp.náhrady  "_cpv},
};
constexpr std::string_view kPercentLabel = "% pro výp.náhrady  "_cpv;

// A caption with the blank that parts it from its value.
std::string Parted(std::string_view label) {
    std::string l(label);
    if (l.empty() || l.back() != ' ') l += ' ';
    return l;
}

}  // namespace

std::string Slip2009SortKey(const tSickSlip2009& s) {
    return (s.slipNo.str() + s.personalNo.str()).substr(0, 12) + DdmmyyyyToYyyymmdd(s.fromDate.view());
}

tSickSlip2009 DeletedSlip2009(const tSickSlip2009& slip, const tSickSlip2009& blank) {
    tSickSlip2009 d = blank;
    d.slipNo = slip.slipNo.str();
    d.personalNo = slip.personalNo.str();
    d.kind = kDeletedSlipKind;
    return d;
}

bool Slip2009EndedInPeriod(const tSickSlip2009& slip, std::string_view from, std::string_view to) {
    if (NoDate(slip.toDate.view())) return false;
    const std::string end = DdmmyyyyToYyyymmdd(slip.toDate.view());
    const std::string f = CutBlanks(from).empty() ? std::string() : DdmmyyyyToYyyymmdd(from);
    const std::string t = CutBlanks(to).empty() ? std::string() : DdmmyyyyToYyyymmdd(to);
    return !(end < f) && (t.empty() || !(end > t));
}

std::vector<std::string> Slip2009Row(const tSickSlip2009& s) {
    return {s.slipNo.str(),
            s.personalNo.str(),
            s.birthNo.str(),
            s.name.str(),
            s.decisionNo.str(),
            s.kind.str(),
            s.costCentre.str(),
            s.fromDate.str(),
            s.toDate.str(),
            FormatNum("###", s.continuedDays),
            FormatNum("###", s.continuedWorkingDays),
            s.officePaysFrom.str(),
            FormatNum("###", s.unpaidWorkingDays),
            FormatNum("###", s.compensatedWorkingDays),
            FormatNum("###", s.compensationHours),
            FormatNum("####.##", s.reducedHourlyAverage),
            FormatNum("####.##", s.hourlyAverageUsed),
            FormatNum("######.##", s.statutoryCompensation),
            FormatNum("######.##", s.aboveStatutory)};
}

std::array<int, 37> Slip2009FieldStates(bool correcting, bool fromGross) {
    std::array<int, 37> states{};
    for (int f : {1, 2, 5, 6, 7, 8, 9, 10, 11, 14, 18, 29, 33, 34, 35, 36}) states[f] = 1;
    states[25] = -1;
    if (correcting || fromGross)
        for (int f = 1; f <= 4; ++f) states[f] = 0;
    if (fromGross && !correcting) {
        for (int f = 5; f <= 11; ++f) states[f] = 1;
        for (int f = 12; f <= 32; ++f) states[f] = 0;
        for (int f : {14, 18, 25, 30}) states[f] = 1;
    }
    return states;
}

tSlipCarryOver ParseCarryOver2009(std::string_view info) {
    const std::string text = FitText(info, 15);
    for (std::string_view old : {"NEMO", "OCR ", "NEMH", "PURA", "OURA", "MAT."})
        if (text.substr(0, 4) == old) return {};
    tSlipCarryOver c;
    c.kind = text.substr(0, 3);
    c.end = text.substr(3, 4) + "20" + text.substr(7, 2);
    c.calendarDays = StrToIntLoose(text.substr(9, 3));
    c.workingDays = StrToIntLoose(text.substr(12, 3));
    return c;
}

bool ContinuesCarryOver(const tSlipCarryOver& carry, std::string_view caseCode, std::string_view dateFrom,
                        const tHolidayCalendar& calendar) {
    if (carry.kind.empty() || carry.kind != FitText(caseCode, 3) || carry.calendarDays == 0) return false;
    const auto days = calendar.Svatky(carry.end, dateFrom);
    return days.days_off + days.working_days == 2;
}

std::string Slip2009Note2(std::string_view note2, std::string_view origin) {
    return FitText(CutBlanksRight(note2) + std::string(origin), 50);
}

int Slip2009CaseIndex(std::string_view code) {
    const std::string c = RemoveBlanks(code);
    if (c == "OCR") return 3;
    if (c == "MAT.D") return 4;
    if (c == "OTCOV") return 5;
    if (c == "DLOOS") return 10;
    if (c == "VYR.P") return 11;
    return 1;
}

int Slip2009CaseItem(std::string_view code) {
    const std::string c = RemoveBlanks(UpperCz(code));
    for (std::size_t i = 0; i < std::size(kSlip2009Cases); ++i)
        if (!c.empty() && RemoveBlanks(kSlip2009Cases[i].code) == c) return static_cast<int>(i) + 1;
    return 0;
}

bool Slip2009KnownCase(std::string_view code) {
    const std::string c = FitText(code, 5);
    if (c == "     ") return true;
    return std::any_of(std::begin(kSlip2009Cases), std::end(kSlip2009Cases),
                       [&c](const tSlip2009Case& k) { return k.code == c; });
}

std::vector<std::string> Slip2009CaseItems(bool offeredByEnter) {
    std::vector<std::string> items;
    for (const tSlip2009Case& k : kSlip2009Cases) items.emplace_back(offeredByEnter ? k.item : k.leftItem);
    return items;
}

std::string Slip2009ShiftDaysLabel(std::string_view dateFrom, int priorCalendarDays) {
    const std::string from = FitText(dateFrom, 8);
    const int year = StrToIntLoose(from.substr(4, 4));
    const std::string arose = AddDays(from, -static_cast<long>(priorCalendarDays));
    const bool days21 = (year >= 2011 && StrToIntLoose(FitText(arose, 8).substr(4, 4)) != 2010 && year <= 2013) ||
                        (from == "01012014" && priorCalendarDays != 0);
    return days21 ? "Prac.dny dle rozp.směn v době prvních 21-ti kal.d."_cp
                  : "Prac.dny dle rozp.směn v době prvních 14-ti kal.d."_cp;
}

tSlip2009MaternityEnd CheckSlip2009MaternityEnd(std::string_view maternityEnd, std::string_view dateTo) {
    const std::string raw = RemoveBlanks(maternityEnd);
    const std::string parsed = raw.empty() ? std::string() : CutBlanks(ParseDate6(raw));
    if (parsed.empty() || DateInvalid(parsed))
        return {"V pracovníkovi máte nastaven špatně konec mateřské dovolené na :"_cp + raw + "." +
                    " Nelze tedy zkontrolovat konec mat.dov."_cp,
                std::string(dateTo)};
    // 'DDMMYY' by the century window of the program's dates.
    const std::string iso = DateToIso(parsed);
    const std::string end = iso.size() == 10 ? iso.substr(8, 2) + iso.substr(5, 2) + iso.substr(0, 4) : "00000000";
    if (DdmmyyyyToYyyymmdd(end) < DdmmyyyyToYyyymmdd(dateTo))
        return {"V pracovníkovi máte nastaven konec mateřské dovolené na :"_cp + end, end};
    return {{}, std::string(dateTo)};
}

bool Slip2009OffersAttachment(const tSickSlip2009& slip) {
    const std::string kind = RemoveBlanks(slip.kind.view());
    return StrToIntLoose(slip.officePaysFrom.view()) != 0 || kind == "MAT.D" || kind == "OCR" || kind == "OTCOV" ||
           kind == "DLOOS" || kind == "VYR.P";
}

bool Slip2009OffersNotice(const tSickSlip2009& slip) {
    return !CutBlanks(slip.decisionNo.view()).empty() && RemoveBlanks(slip.kind.view()) != "OCR";
}

void PrepareSlip2009(tSickSlip2009& t, const tEmployee& e, std::string_view month, std::string_view year,
                     bool averagePerHour) {
    t.personalNo = e.personalNo.str();
    t.name = e.name.str();
    t.birthNo = SlipBirthNo(e);
    t.costCentre = e.costCentre.str();
    t.processed = std::string(month) + std::string(year);
    long double hours = std::fabs(static_cast<long double>(e.dailyHours));
    if (hours == 0) hours = 8;
    t.dailyHours = Real48(hours);
    const long double average = e.leaveAverage;
    t.dailyAverage = Real48(averagePerHour ? average * hours : average);
    t.hourlyAverage = Real48(averagePerHour ? average : hours != 0 ? average / hours : 0);
}

TfNl2009op& fNl2009op() {
    static TfNl2009op window;
    return window;
}

bool TfNl2009op::OpenSlips() {
    OpenList();
    ShowSlipOutputItems(PopupMenu1, "f1", [this] { H1Click(); }, [this] { K1Click(); });
    if (TemplateRecord().size() == sizeof(tSickSlip2009))
        std::memcpy(&slipTemplate, TemplateRecord().data(), sizeof(tSickSlip2009));
    caseIndex = 1;
    LayOutFields();
    return Table().IsOpen();
}

void TfNl2009op::LayOutFields() {
    for (const tSlipFieldPlace& p : kSlipFieldPlaces) {
        if (p.field >= static_cast<int>(Fields.size())) continue;
        tSoubField& f = Fields[static_cast<std::size_t>(p.field)];
        f.Label = Parted(p.label);
        f.LabelColumn = static_cast<std::uint8_t>(p.column);
        f.EditRow = static_cast<std::uint8_t>(p.row);
        if (!p.note.empty()) {
            f.HelpText = std::string(p.note);
            f.HelpRow = static_cast<std::uint8_t>(p.noteRow);
            f.HelpColumn = static_cast<std::uint8_t>(p.noteColumn);
        }
    }
}

int TfNl2009op::FindSlipRow(double number, std::string_view personalNo) {
    ReopenFile();
    return FindSlip(Table(), number, personalNo);
}

void TfNl2009op::SetStates(bool correcting) {
    const std::array<int, 37> states = Slip2009FieldStates(correcting, callerMode == 1 && !correcting);
    for (std::size_t f = 1; f < FieldState.size() && f < states.size(); ++f) FieldState[f] = states[f];
    for (std::size_t f = 1; f < FieldInvalid.size(); ++f) FieldInvalid[f] = 0;
}

void TfNl2009op::NewRecord(int code) {
    origin_.clear();
    {
        // The number is taken and the slip appended under the lock, so that
        // two stations entering at once never take one number. The highest
        // number counts, not the last record's: a slip deleted at F9 keeps
        // its place until the closing.
        ScopedDataLock lock(DataPath(kSlip2009NumberingLock), "W");
        ReopenFile();
        const long double next = NextSlipNumber(Table());
        const std::string note = callerMode == 1 ? ("HM-" + grossNote).substr(0, 23) : "Zadáno ručně "_cp;
        slipTemplate.note2 = FitText(note, 50);
        SetStates(false);
        if (callerMode == 1) employee_ = GrossMonth().currentEmployee;
        rec_ = slipTemplate;
        rec_.slipNo = FormatNumZero("@@@@@@@", Real48(next));
        slipTemplate.note2 = "";
        slipTemplate.limit1 = Real48(0);
        slipTemplate.limit2 = Real48(0);
        slipTemplate.limit3 = Real48(0);
        written_ = false;
        TfSoub::NewRecord(code);
        if (!Cancelled()) MarkChanged();
        // From gross wages the slip is held for the line's store.
        written_ = !Cancelled() && (callerMode == 1 ? !HeldSickLeave().slip.empty() : RowHolds(RowCount, confirmed_));
    }
    const int mode = callerMode;
    callerMode = 0;
    SetStates(false);
    callerMode = mode;
    Redraw();
    if (written_) AfterWritten(confirmed_);
}

void TfNl2009op::AppendRecord(int n) {
    if (callerMode != 1) {
        TfCodeListOf::AppendRecord(n);
        return;
    }
    // A new slip of a gross-wage line is not written here: it is held, as
    // its file keeps it, and written with the line, the employee and the
    // decision number as one action when the line is stored.
    tSickSlip2009 stored = rec_;
    if (ScrambleSwitch()) ScrambleSlip(stored);
    const char* bytes = reinterpret_cast<const char*>(&stored);
    HeldSickLeave().slip.assign(bytes, bytes + sizeof stored);
}

void TfNl2009op::EditRecord() {
    ReopenFile();
    if (RowCount < 1 || CurrentRow < 1 || CurrentRow > RowCount) return;
    origin_ = "Ručně opraveno"_cp;
    ReadRecord(CurrentRow);
    SetStates(true);
    Fields[36].Label = Parted(rec_.kind.view() == "KARAN" && rec_.compensationPercent > 0.01 ? "Příplatek IZOLAČKA"_cp
                                                                                              : kPercentLabel);
    // The employee of the slip, for the documents of the slip.
    if (callerMode == 1) employee_ = GrossMonth().currentEmployee;
    else if (const std::optional<tEmployee> e = FindSlipEmployee(rec_.personalNo.view())) employee_ = *e;
    else {
        ShowMessage("Toto osobní číslo není v pracovnících."_cp);
        employee_ = tEmployee{};
    }
    written_ = false;
    TfSoub::EditRecord();
    written_ = !Cancelled() && RowHolds(CurrentRow, confirmed_);
    SetStates(false);
    Fields[36].Label = Parted(kPercentLabel);
    if (written_) AfterWritten(confirmed_);
}

bool TfNl2009op::RowHolds(int row, const tSickSlip2009& slip) {
    if (row < 1 || row > RowCount) return false;
    const tSickSlip2009 kept = rec_;
    ReadRecord(row);
    // The texts as texts (what lies past a text's length is no part of it)
    // and the amounts.
    const auto key = [](const tSickSlip2009& s) {
        return s.slipNo.str() + "|" + s.personalNo.str() + "|" + s.kind.str() + "|" + s.decisionNo.str() + "|" +
               s.fromDate.str() + "|" + s.toDate.str() + "|" + s.note2.str() + "|" + FormatNum("#########.##", s.total) +
               "|" + FormatNum("#########.##", s.compensationPercent);
    };
    const bool same = key(rec_) == key(slip);
    rec_ = kept;
    return same;
}

void TfNl2009op::AfterWritten(const tSickSlip2009& slip) {
    if (SlipWithoutAverage(slip)) ShowMessage(SlipWithoutAverageText(slip, LeaveAveragePerHour()));
    OfferDocuments(slip);
}

void TfNl2009op::ShowEmployeeFields(const tEmployee& e, std::initializer_list<int> fields) {
    tSickSlip2009 filled{};
    PrepareSlip2009(filled, e, "", "", LeaveAveragePerHour());
    const tSickSlip2009 kept = rec_;
    rec_ = filled;
    UnpackRecord();
    rec_ = kept;
    for (int f : fields) SetFieldEditText(f, Fields[static_cast<std::size_t>(f)].Value);
}

void TfNl2009op::OfferDocuments(const tSickSlip2009& slip) {
    // Asked only once the slip is in the file: a document is never prefilled
    // from a slip whose save was refused.
    if (!Slip2009OffersAttachment(slip)) return;
    const auto offer = [](std::string_view question, const auto& handover, std::string_view caption,
                          const tSickSlip2009& s) {
        if (!AskYesNo(10, 10, question)) return;
        if (const auto* prefill = Modules().Find(handover)) (*prefill)(s);
        else ShowNotAvailable(caption);
    };
    offer("Vytvořit tiskopis \"Příloha k žádosti o:\""_cp, kPrefillClaimAttachment, "Příloha k žádosti"_cp, slip);
    if (Slip2009OffersNotice(slip))
        offer("Vytvořit tiskopis \"Hlášení zaměstnavatele při ukončení pracovní neschopnosti:\""_cp,
              kPrefillEndOfIncapacityNotice, "Hlášení zaměstnavatele při ukončení pracovní neschopnosti"_cp, slip);
}

void TfNl2009op::FieldExit(int field, std::string& text) {
    TfCodeList::FieldExit(field, text);
    if (field == kSlip2009KindField) TakeCase(text, false);
    if (field == 1) {
        std::string refusal = SlipNumberRefusal(text);
        if (refusal.empty() && FindSlip2009Number(Table(), text, EditExisting ? CurrentRow : 0) > 0)
            refusal = SlipNumberTakenMessage(text);
        FieldInvalid[field] = refusal.empty() ? 0 : 1;
        if (!refusal.empty()) {
            ShowMessage(refusal);
            text.clear();
        }
    }
    if (field == 2 && callerMode != 1) {
        const std::optional<tEmployee> e = FindSlipEmployee(text);
        FieldInvalid[field] = e ? 0 : 1;
        if (!e) {
            ShowMessage("Toto osobní číslo není v pracovnících."_cp);
            text.clear();
            return;
        }
        employee_ = *e;
        carryOver = ParseCarryOver2009(e->sickLeaveInfo.view());
        ShowEmployeeFields(*e, {3, 4, 7, 19, 20, 25});
        // Without a start date nothing is carried over yet.
        SetFieldEditText(10, "");
        SetFieldEditText(11, "");
        text = Fields[2].Value;
    }
    if (field == 10 && !CutBlanks(FieldEditText(9)).empty() &&
        DdmmyyyyToYyyymmdd(FieldEditText(8)) > DdmmyyyyToYyyymmdd(FieldEditText(9)))
        ShowMessage("Opravte si datumy od-do, protože jste zadali od>do"_cp);
    // The slip's computation follows every field, after the field's own
    // rule.
    ScopeExit computed([this, field, &text] {
        if (field < 1 || field >= static_cast<int>(FieldInvalid.size()) || !FieldInvalid[field]) Recompute(field, text);
        // The caption of field 14 follows the start of the incapacity.
        if (field == 8 || field == 10)
            SetFieldLabel(14, Slip2009ShiftDaysLabel(field == 8 ? text : FieldEditText(8),
                                                     StrToIntLoose(field == 10 ? text : FieldEditText(10))));
    });
    if ((field != 8 && field != 9) || forms::StrokeOfCode(KeyCode).vk == forms::kVkUp) return;
    // Outside gross wages a day and month belong to the processed year, not
    // to a fixed one: the slip takes the limits and days of its own year.
    std::string year = "2009";
    if (callerMode != 1) {
        std::optional<tProcessingStage> stage;
        if (ReadStageLocked(stage) && stage) year = stage->year.str();
    }
    const tCompletedDate completed = CompleteSlipDate(text, callerMode, FieldEditText(29), year);
    if (completed.error.empty()) {
        text = completed.date;
        FieldInvalid[field] = 0;
    } else {
        RefuseFieldText(field, text, completed.error);
    }
    // A maternity slip ends with the maternity leave kept with the employee.
    if (field == 9 && !FieldInvalid[field] && FitText(FieldEditText(6), 5) == "MAT.D" && !NoDate(text)) {
        const tSlip2009MaternityEnd m = CheckSlip2009MaternityEnd(LinkValue(employee_, "MATD"), text);
        if (!m.message.empty()) ShowMessage(m.message);
        text = m.dateTo;
    }
    if (field != 8 || FieldInvalid[field] || EditExisting) return;
    // A new slip continuing the employee's earlier incapacity takes over its
    // days (and its decision number when the slip has none).
    const bool continues = ContinuesCarryOver(carryOver, FieldEditText(6), text, fKalendar().Calendar());
    const auto put = [this](int f, int value) {
        std::string t = value != 0 ? FormatNum(Fields[f].Mask, Real48(value)) : std::string();
        zido::FormatFieldText(Fields[f], t);
        SetFieldEditText(f, t);
    };
    put(10, continues ? carryOver.calendarDays : 0);
    put(11, continues ? carryOver.workingDays : 0);
    if (continues && CutBlanks(FieldEditText(5)).empty()) SetFieldEditText(5, carryOver.decisionNo);
}

void TfNl2009op::TakeCase(std::string& text, bool offeredByEnter) {
    text = FitText(UpperCz(text), 5);
    FieldInvalid[kSlip2009KindField] = 0;
    const auto take = [this, &text](int chosen) {
        caseIndex = chosen;
        text = std::string(kSlip2009Cases[static_cast<std::size_t>(chosen - 1)].code);
    };
    if (offeredByEnter) {
        // The list opens on the slip's own case (on the case last taken
        // while the field holds none); Esc leaves the code as it was.
        const int own = Slip2009CaseItem(text);
        PresetChoice(" Označení případu kód "_cp, own > 0 ? own : caseIndex);
        const int chosen =
            ChooseFromList(10, 10, NoHelp, Slip2009CaseItems(true), " Označení případu kód "_cp);
        if (chosen >= 1 && chosen <= static_cast<int>(std::size(kSlip2009Cases))) take(chosen);
    } else {
        caseIndex = Slip2009CaseIndex(text);
        if (!Slip2009KnownCase(text)) {
            // The list until a case is chosen; the end of the program ends
            // the asking and leaves the field flagged.
            int chosen = 0;
            while ((chosen = ChooseFromList(10, 10, NoHelp, Slip2009CaseItems(false), " Označení případu kód "_cp)) <
                       1 ||
                   chosen > static_cast<int>(std::size(kSlip2009Cases)))
                if (os::EndRequested()) {
                    FieldInvalid[kSlip2009KindField] = 1;
                    return;
                }
            take(chosen);
        }
    }
    SetFieldLabel(31, text == "OPRAV" ? "Popis opravy       "_cp : "Poznámka1          "_cp);
    ApplyCaseStates(text);
}

void TfNl2009op::ApplyCaseStates(std::string_view code) {
    // The benefits carry no compensation of the employer: its fields are
    // emptied and locked.
    if (BenefitOnlyKind(code))
        for (int f = 16; f <= 36; ++f) {
            if (f == 29 || f == 30) continue;
            FieldState[static_cast<std::size_t>(f)] = 0;
            SetFieldEditText(f, std::string(Fields[static_cast<std::size_t>(f)].Width, ' '));
        }
    const bool maternity = FitText(code, 5) == "MAT.D";
    FieldState[30] = maternity ? 1 : -1;
    if (maternity) SetFieldLabel(30, "Porod DDMMRRRR     ");
    ShowFieldStates();
}

void TfNl2009op::FieldAccepted(int field, std::string& text) {
    if (field == 2 && callerMode != 1 && FieldState[2] == 1) {
        const std::string chosen = PickEmployee(kCurrentEmployeeFile, text);
        if (!chosen.empty()) text = chosen;
    } else if (field == kSlip2009KindField && FieldState[kSlip2009KindField] == 1) {
        TakeCase(text, true);
    }
    FieldExit(field, text);
}

void TfNl2009op::FieldF5(int) {
    SetFieldEditText(14, "     ");
    SetFieldEditText(18, "     ");
    // A slip without an average takes the one the card holds now (the
    // probable earnings written there after the slip was entered).
    if (StrToFloatLoose(FieldEditText(20)) == 0 && !BenefitOnlyKind(FieldEditText(6)))
        if (const std::optional<tEmployee> e = FindSlipEmployee(FieldEditText(2)))
            ShowEmployeeFields(*e, {19, 20});
    std::string text = FieldEditText(3);
    Recompute(3, text, true);
    SetFieldEditText(3, text);
}

tSickSlip2009 TfNl2009op::EditedSlip() {
    const tSickSlip2009 kept = rec_;
    for (int f = 1; f < static_cast<int>(Fields.size()); ++f) Fields[f].Value = FieldEditText(f);
    PackFields();
    const tSickSlip2009 slip = rec_;
    rec_ = kept;
    return slip;
}

void TfNl2009op::Recompute(int field, std::string& text, bool withCompensation) {
    const auto table = DeliveredLegalYears();
    if (!table) {
        ShowMessage(table.status().error());
        return;
    }
    // The edit texts as a slip: the record buffer is taken for the packing
    // and given back, so that the byte-sum check of a correction still
    // compares the record as it was read.
    const tSickSlip2009 kept = rec_;
    for (int f = 1; f < static_cast<int>(Fields.size()); ++f) Fields[f].Value = f == field ? text : FieldEditText(f);
    PackFields();
    tSickSlip2009 slip = rec_;
    // The paid days and the percentage are corrected to what the law and
    // the shift plan allow, and told.
    const std::string refusal = field == 33   ? CheckPaidDays(slip)
                                : field == 35 ? CheckUsedHourlyAverage(slip, Settings().CurrencyCode)
                                : field == 36 ? CheckCompensationPercent(slip)
                                              : "";
    if (!refusal.empty()) ShowMessage(refusal);
    const tWageCompensationLaw law = CompensationLaw(**table, slip);
    int quarantineWaitingDays = 0;
    if (field < 18) {
        const tSlipDays days = ComputeSlipDays(slip, field, fKalendar().Calendar(), law);
        quarantineWaitingDays = days.quarantineWaitingDays;
        slipDayCount = days.weekdayHolidays;
    }
    const bool benefitOnly = BenefitOnlyKind(slip.kind.view());
    if (field == 8 || field == 10) ApplyReductionLimits(slip, law, quarantineWaitingDays);
    if ((field > 5 || withCompensation) && !benefitOnly) ComputeWageCompensation(slip, law, quarantineWaitingDays);
    if (!benefitOnly) ComputeExtraCompensation(slip);
    rec_ = slip;
    UnpackRecord();
    rec_ = kept;
    for (int f = 1; f < static_cast<int>(Fields.size()); ++f)
        if (f != field) SetFieldEditText(f, Fields[f].Value);
    if (field >= 1 && field < static_cast<int>(Fields.size())) text = Fields[field].Value;
}

void TfNl2009op::KlapkaF2() {
    SetFieldEditText(32, Slip2009Note2(FieldEditText(32), origin_));
    if (CutBlanks(FieldEditText(6)) == "KARAN") {
        AskIsolation();
    } else if (StrToFloatLoose(FieldEditText(33)) < 1) {
        // The above-statutory section of a slip without paid days is
        // dropped, and the origin with it.
        SetFieldEditText(36, std::string(7, ' '));
        SetFieldEditText(32, std::string(50, ' '));
    }
    TfSoub::KlapkaF2();
    confirmed_ = EditedSlip();
}

void TfNl2009op::AskIsolation() {
    const auto table = DeliveredLegalYears();
    if (!table) {
        ShowMessage(table.status().error());
        return;
    }
    tSickSlip2009 slip = EditedSlip();
    ClearIsolationSupplement(slip);
    SetFieldEditText(36, std::string(7, ' '));
    if (!IsolationQuestionApplies(**table, slip) || !AskYesNo(10, 10, "Nařízená karanténa COVID - tzv.IZOLAČKA?"_cp))
        return;
    const tIsolationResult r = ApplyIsolationSupplement(**table, slip);
    if (!r.message.empty()) {
        // The quarantine before the supplement's first day is another slip:
        // this one starts on that day and is computed again, without the
        // supplement.
        ShowMessage(r.message);
        std::string from = slip.fromDate.str();
        SetFieldEditText(8, from);
        FieldExit(8, from);
        SetFieldEditText(8, from);
        return;
    }
    SetFieldEditText(36, FormatNum(Fields[36].Mask, slip.compensationPercent));
    SetFieldEditText(32, slip.note2.str());
}

void TfNl2009op::FormatRow() {
    const std::vector<std::string> row = Slip2009Row(shown_);
    ColumnTexts.assign(row.size() + 1, std::string());
    std::copy(row.begin(), row.end(), ColumnTexts.begin() + 1);
}

void TfNl2009op::SearchText(int row, std::string& text) {
    ReadRow(row);
    text = (shown_.slipNo.str() + shown_.birthNo.str()).substr(0, 18) + UpperCz(StripDiacritics(shown_.name.view()));
}

SortLess TfNl2009op::SortOrder() const {
    return [this](const char* a, const char* b) {
        return OrderKey({a, sizeof(tSickSlip2009)}) < OrderKey({b, sizeof(tSickSlip2009)});
    };
}

std::string TfNl2009op::OrderKey(std::span<const char> record) const { return Slip2009SortKey(Slip2009Of(record)); }

bool TfNl2009op::LeftOutBySort(std::span<const char> record) const {
    return TfCodeList::LeftOutBySort(record) || Slip2009Of(record).personalNo.view() == kNoPersonalNo;
}

void TfNl2009op::PrepareDelete() {
    const tSickSlip2009 blank = *reinterpret_cast<const tSickSlip2009*>(TemplateRecord().data());
    rec_ = DeletedSlip2009(rec_, blank);
}

void TfNl2009op::DeleteRecord(int) {
    if (RowCount < 1 || CurrentRow < 1 || CurrentRow > RowCount) return;
    if (!AskYesNo(0, 0, "Zrušit záznam?"_cp)) return;
    DeleteMarked();
    // The slip leaves the list at once: the closing's sort, and the
    // register goes on over the sorted file.
    Finish();
    OpenSlips();
    Redraw();
}

void TfNl2009op::DeleteMarked() {
    if (RowCount < 1 || CurrentRow < 1 || CurrentRow > RowCount) return;
    ReadRecord(CurrentRow);
    WriteProtocol(std::string(12, ' ') + "Zrušení noc.lístku: "_cp + DeletionLine(rec_));
    PrepareDelete();
    WriteRecord(CurrentRow);
    MarkChanged();
}

int TfNl2009op::FindNumberRow(double number) {
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        if (rec_.kind.view() != kDeletedSlipKind && static_cast<double>(StrToFloatLoose(rec_.slipNo.str())) == number)
            return row;
    }
    return 0;
}

void TfNl2009op::KeyF9(int) {
    std::string from, to;
    if (!AskDeletionPeriod(" Zrušení n.l.ukončených v období "_cp, from, to)) return;
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        if (rec_.kind.view() == kDeletedSlipKind || !Slip2009EndedInPeriod(rec_, from, to)) continue;
        WriteProtocol("  Zrušení nemoc.lístku: "_cp + DeletionLine(rec_));
        PrepareDelete();
        WriteRecord(row);
        MarkChanged();
    }
    Redraw();
}

void TfNl2009op::KeyF5(int) {
    if (!AskYesNo(10, 10, "Odšifrovat ?"_cp)) return;
    // A record is read plain and written as the switch says, so that every
    // stored record ends with the one layer the switch asks for, however
    // often this runs.
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        WriteRecord(row);
    }
    Redraw();
}

void TfNl2009op::ScrambleAllRecords() {
    if (AlreadyScrambled(kSlip2009File)) return;
    ScrambleStoredRecords();
    Redraw();
}

void TfNl2009op::ScrambleRecord() { ScrambleSlip(DisplayBufferFlag ? shown_ : rec_); }
void TfNl2009op::UnscrambleRecord() { UnscrambleSlip(DisplayBufferFlag ? shown_ : rec_); }

void TfNl2009op::H1Click() {
    CloseDataFile();
    fMZ38_9().delej();
    OpenDataFile();
    Redraw();
}

void TfNl2009op::K1Click() {
    const auto* listing = Modules().Find(kSlipListing2009);
    if (!listing) {
        ShowMessage("Opis nemocenských lístků není v tomto programu k dispozici."_cp);
        return;
    }
    CloseDataFile();
    (*listing)(callerMode == 1 ? 2 : 1);
    OpenDataFile();
    Redraw();
}

void InstallSickSlips2009() {
    Modules().Register(handover::kSickSlips2009, []() -> TfRol* {
        TfNl2009op& w = fNl2009op();
        if (w.OpenSlips()) return &w;
        w.Finish();
        return nullptr;
    });
    Modules().Register(handover::kSickSlips2009Inside, [](int mode) { fNl2009op().callerMode = mode; });
    Modules().Register(handover::kScrambleSickSlips2009, [] { fNl2009op().ScrambleAllRecords(); });
}

}  // namespace zido
