#include "sickness/Nl2008op.h"

#include "employees/EmployeePicker.h"
#include "sickness/SlipListing.h"

#include "sickness/SlipOverview.h"

#include <algorithm>
#include <array>

#include "employees/EmployeeScramble.h"
#include "employees/MzPS.h"
#include "registers/Kalendar.h"
#include "services/common/dates.h"
#include "services/common/legalyears.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

namespace sf = slip_field;

constexpr int kSlipNo = 1, kOpPersonalNo = 2, kOpBirthNo = 3, kOpName = 4, kOpCostCentre = 7, kLimit3 = 14,
              kProcessed = 30, kNote1 = 31;

// The list's column captions and their widths.
struct tColumn {
    std::string_view caption;
    int width;
};
constexpr std::array<tColumn, 35> kColumns = {{
    {"", 0},        {"Ev.č."_cpv, 7}, {"Osč"_cpv, 5},  {"Rodné čís."_cpv, 10}, {"Jméno"_cpv, 13}, {"Č.příp."_cpv, 10},
    {"Druh", 5},    {"Střed"_cpv, 5},     {"Od dne", 8},   {"Do dne", 8},          {"MKD", 3},        {"Pr.s.d.", 9},
    {"RH1", 4},     {"RH2", 4},       {"", 0},         {"R.pr", 4},            {"K.d", 3},        {"P.d", 3},
    {"3", 1},       {"30", 2},        {"P30", 3},      {"Kč-30"_cpv, 5},       {"60", 2},         {"P60", 3},
    {"Kč-60"_cpv, 5}, {"61", 2},      {"P61", 3},      {"Kč-61"_cpv, 5},       {"P.?", 3},        {"***KČ"_cpv, 5},
    {"MMRRRR", 6},  {"Poznámka"_cpv, 9}, {"Poznámka"_cpv, 9}, {"1-3", 3},      {"R.pr", 4},
}};

// The captions of the fields whose meaning differs between the rules.
struct tRuleCaptions {
    int field;
    std::string_view rules2008, rules2007;
};
constexpr tRuleCaptions kRuleCaptions[] = {
    {sf::kReducedAverage, "Reduk.prům./den    "_cpv, "Red.prům.100%      "_cpv},
    {sf::kUnpaidWaiting, "Poč.kal.d.1-3 nepl "_cpv, "                   "},
    {sf::kBand1Days, "Počet kal.d.4-30   "_cpv, "Počet kal.d.1-3    "_cpv},
    {sf::kBand1Rate, "Prům./d. pro 4-30  "_cpv, "Prům./d. pro 1-3   "_cpv},
    {sf::kBand1Amount, "Kč za dny v 4-30   "_cpv, "Kč za dny v 1-3    "_cpv},
    {sf::kBand2Days, "Počet kal.d.31-60  "_cpv, "Počet kal.d.4-14   "_cpv},
    {sf::kBand2Rate, "Prům./d. pro 31-60 "_cpv, "Prům./d. pro 4-14  "_cpv},
    {sf::kBand2Amount, "Kč za dny v 31-60  "_cpv, "Kč za dny v 4-14   "_cpv},
    {sf::kBand3Days, "Počet kal.d.od 61  "_cpv, "Počet kal.d.od 15  "_cpv},
    {sf::kBand3Rate, "Prům./d. pro od 61 "_cpv, "Prům./d. pro od 15 "_cpv},
    {sf::kBand3Amount, "Kč za dny v od 61  "_cpv, "Kč za dny v od 15  "_cpv},
    {sf::kCareRate, "Prům./d. - OČR/MAT "_cpv, "R.prům.90% pro 1-14"_cpv},
    {sf::kPaidWaiting, "Poč.kal.d.1-3 plac."_cpv, "                   "},
    {sf::kPaidWaitingRate, "Prům./d.pro pl.1-3 "_cpv, "                   "},
};

constexpr std::string_view kOpKinds[] = {"NEMOC", "PURAZ", "OCR  ", "MAT.D", "NEMHO", "OURAZ", "OPRAV", "KARAN"};

bool Blank(std::string_view t) { return t.find_first_not_of(' ') == std::string_view::npos; }

std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace

TfNl2008op::TfNl2008op() : TfSoub("fNl2008op") {}

TfNl2008op& fNl2008op() {
    static TfNl2008op window;
    return window;
}

bool TfNl2008op::OpenSlips() {
    DeclareFields(kSickSlip2008Fields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = std::string(kSlip2008File),
           .listCaption = " Evidence nemocenských lístků 2008 "_cp,
           .listKeyLine = " Enter=Výběr F4=přidej Mezera=oprav F8,F9=zruš F3=hledej F10=menu F1=help Esc=konec"_cp,
           .editCaption = " Položka "_cp,
           .editKeyLine = " Ctrl+F9=kalkulačka  F2=zápis na disk  Esc=ven "_cp,
           .list = {1, 2, 80, 23},
           .edit = {1, 1, 80, 24},
           .startRow = 99999,
           .counter = AppendCounter::Kept});
    SetCaption("Evidence nemocenských lístků 2008"_cp);
    ShowSlipOutputItems(PopupMenu1, "d1", [this] { H1Click(); }, [this] { K1Click(); });
    rec_ = {};
    PackFields();
    slipTemplate = rec_;
    pensionerWarned = false;
    return Table().IsOpen();
}

void TfNl2008op::Finish() {
    if (ChangedFlag || GetCounterValue() > 0) SortSlips();
    ChangedFlag = false;
    TfSoub::Finish();
}

void TfNl2008op::SortSlips() {
    if (!Table().InUse()) return;
    CloseDataFile();
    const Result<bool> sorted = SortSlipFile();
    OpenDataFile();
    if (!sorted) {
        ShowMessage("Chyba pri sortu");
        return;
    }
    if (*sorted) ChangedFlag = false;
}

void TfNl2008op::H1Click() {
    CloseDataFile();
    fMZ38_8().delej();
    OpenDataFile();
    Redraw();
}

void TfNl2008op::K1Click() {
    // The listing reads the file under its own lock: the editor lets go of
    // its own meanwhile.
    CloseDataFile();
    TfSlipListing& listing = fMZCM37_8();
    listing.mode = callerMode == 1 ? 2 : 1;
    listing.PrintListing();
    OpenDataFile();
    Redraw();
}

int TfNl2008op::FindSlipRow(double number, std::string_view personalNo) {
    ReopenFile();
    return FindSlip(Table(), number, personalNo);
}

int TfNl2008op::FindNumberRow(double number) {
    ReopenFile();
    return FindSlipNumber(Table(), FormatNumZero("@@@@@@@", Real48(number)), 0);
}

// ---- field states ----

void TfNl2008op::SetEntryStates(bool existing) {
    for (std::size_t f = 1; f < FieldState.size(); ++f) FieldState[f] = 1;
    FieldState[kLimit3] = -1;
    for (int f : {kOpBirthNo, kOpName, kOpCostCentre, sf::kNote2, sf::kPaidWaiting, sf::kPaidWaitingRate}) FieldState[f] = 0;
    if (callerMode == 1) {
        for (int f : {kSlipNo, kOpPersonalNo, sf::kAverage, sf::kReducedAverage}) FieldState[f] = 0;
        for (int f = sf::kUnpaidWaiting; f <= sf::kTotal; ++f) FieldState[f] = 0;
    }
    if (existing) FieldState[kSlipNo] = 0;
    for (std::size_t f = 1; f < FieldInvalid.size(); ++f) FieldInvalid[f] = 0;
}

void TfNl2008op::ReopenStates() {
    const int mode = callerMode;
    callerMode = 0;
    SetEntryStates(false);
    callerMode = mode;
    Fields[sf::kUnpaidWaiting].Label = std::string(kSickSlip2008Fields[sf::kUnpaidWaiting - 1].caption);
}

bool TfNl2008op::Rules2007() const {
    if (callerMode == 1) return wageType == 31;
    return !newSlip_ && SlipOf2007Rules(Text(sf::kNote2));
}

std::string TfNl2008op::Text(int field) const {
    if (EditForm()) return FieldEditText(field);
    return field >= 1 && field < static_cast<int>(Fields.size()) ? Fields[field].Value : std::string();
}

// ---- the list ----

std::string TfNl2008op::FieldLabel(int i) const {
    if (i < 1 || i >= static_cast<int>(kColumns.size())) return {};
    return Padded(std::string(kColumns[static_cast<std::size_t>(i)].caption),
                  static_cast<std::size_t>(kColumns[static_cast<std::size_t>(i)].width));
}

int TfNl2008op::FieldColumnChars(int i) const {
    if (i < 1 || i >= static_cast<int>(kColumns.size())) return 0;
    return kColumns[static_cast<std::size_t>(i)].width;
}

void TfNl2008op::SearchText(int row, std::string& text) {
    ReadRecord(row);
    text = (rec_.slipNo.str() + rec_.birthNo.str()).substr(0, 18) + UpperCz(StripDiacritics(rec_.name.view()));
}

// ---- new, edited and deleted slips ----

void TfNl2008op::NewRecord(int code) {
    computationNote.clear();
    newSlip_ = true;
    SetEntryStates(false);
    {
        // The number is taken and the slip appended under the lock, so that
        // two stations entering at once never take one number.
        ScopedDataLock lock(DataPath(kSlipNumberingLock), "W");
        ReopenFile();
        const long double next = NextSlipNumber(Table());
        slipTemplate.note2 = callerMode == 0 ? "Zadáno ručně "_cp : "HM-" + grossNote;
        rec_ = slipTemplate;
        rec_.slipNo = FormatNumZero("@@@@@@@", Real48(next));
        slipTemplate.note2 = "";
        slipTemplate.limit1 = Real48(0);
        slipTemplate.limit2 = Real48(0);
        if (callerMode == 0) {
            employee = {};
            absence = {};
        }
        TfSoub::NewRecord(code);
    }
    newSlip_ = false;
    ReopenStates();
    Redraw();
}

void TfNl2008op::EditRecord() {
    computationNote.clear();
    newSlip_ = false;
    ReopenFile();
    if (RowCount < 1 || CurrentRow < 1 || CurrentRow > RowCount) return;
    ReadRecord(CurrentRow);
    if (callerMode == 0) LookUpEmployee(rec_.personalNo.view());
    SetEntryStates(true);
    if (rec_.kind.view() == "NEMHO") Fields[sf::kUnpaidWaiting].Label = "Snížené hodiny     "_cp;
    TfSoub::EditRecord();
    ReopenStates();
}

void TfNl2008op::DeleteRecord(int) {
    if (RowCount < 1 || CurrentRow < 1 || CurrentRow > RowCount) return;
    ReadRecord(CurrentRow);
    WriteProtocol(std::string(12, ' ') + DeletionProtocol(rec_));
    rec_ = DeletedSlip(rec_, slipTemplate);
    WriteRecord(CurrentRow);
    ChangedFlag = true;
    SortSlips();
    ReopenFile();
    Redraw();
}

void ShowSlipOutputItems(forms::PopupMenu& menu, std::string_view listingItem, std::function<void()> overview,
                         std::function<void()> listing) {
    if (forms::MenuItem* item = menu.Find("e1")) {
        item->SetCaption("&Přehledy nemocenských lístků"_cp);
        item->SetVisible(true);
        item->SetShortCut(forms::kCtrlCode + 'P');
        item->OnClick(std::move(overview));
    }
    if (forms::MenuItem* item = menu.Find(std::string(listingItem))) {
        item->SetCaption("&Opis");
        item->SetVisible(true);
        item->SetShortCut(forms::kCtrlCode + 'O');
        item->OnClick(std::move(listing));
    }
}

bool AskDeletionPeriod(std::string_view caption, std::string& from, std::string& to, bool shortYears) {
    const std::size_t width = shortYears ? 6 : 8;
    from.assign(width, ' ');
    to.assign(width, ' ');
    const std::string fromLabel = shortYears ? " Od data (DDMMRR) " : " Od data (DDMMRRRR) ";
    const std::string toLabel = shortYears ? " Do data (DDMMRR) " : " Do data (DDMMRRRR) ";
    const ValueKind kind = shortYears ? ValueKind::kDate6 : ValueKind::kDate8;
    if (!AskCheckedValues(10, 10, NoHelp, {fromLabel, from, toLabel, to}, caption,
                          {PairKind{.pair = 1, .kind = kind}, PairKind{.pair = 2, .kind = kind}}))
        return false;
    from = DialogResults(1);
    to = DialogResults(2);
    if (Blank(from) && Blank(to)) {
        ShowMessage("Nic se rušit nebude"_cp);
        return false;
    }
    return AskYesNo(0, 0, "Zrušit záznamy?"_cp);
}

void TfNl2008op::KeyF9(int) {
    std::string from, to;
    if (!AskDeletionPeriod(" Zrušení nem.l.ukončených v období "_cp, from, to)) return;
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        if (rec_.kind.view() == kDeletedSlipKind || !EndedInPeriod(rec_, CutBlanks(from), CutBlanks(to))) continue;
        WriteProtocol("  " + DeletionProtocol(rec_));
        rec_ = DeletedSlip(rec_, slipTemplate);
        WriteRecord(row);
        ChangedFlag = true;
    }
    Redraw();
}

// ---- the employee of the slip ----

bool TfNl2008op::LookUpEmployee(std::string_view personalNo) {
    const std::optional<tEmployee> e = FindSlipEmployee(personalNo);
    if (!e) return false;
    employee = *e;
    absence = ParseRecordedAbsence(e->sickLeaveInfo.view());
    return true;
}

void TfNl2008op::FillFromEmployee() {
    const auto put = [this](int field, std::string text) {
        zido::FormatFieldText(Fields[field], text);
        SetFieldEditText(field, text);
    };
    put(kOpPersonalNo, employee.personalNo.str());
    put(kOpBirthNo, BirthDatePart(employee) + "/" + employee.birthNoSuffix.str());
    put(kOpName, employee.name.str());
    put(kOpCostCentre, employee.costCentre.str());
    put(sf::kAverage, FormatNum(Fields[sf::kAverage].Mask, employee.wtaBalance));
}

// ---- checks of the fields ----

bool TfNl2008op::PickKind(std::string& text, bool enterList) {
    std::vector<std::string> items = {" NEMOC - nemoc ", " PURAZ - pracovní úraz "_cp, " OCR   - ošetř.člena rodiny "_cp,
                                      " MAT.D - mateřská "_cp, " NEMHO - nemoc v hodinách "_cp, " OURAZ - ostatní úrazy "_cp,
                                      " OPRA - oprava ", "KARAN - karanténa"_cp};
    if (enterList) {
        items[6] = " OPRAV - oprava ";
        items[7] = "  KARAN - karanténa"_cp;
    }
    const int chosen = ChooseFromList(10, 10, NoHelp, items, " Označení případu kódem "_cp);
    if (chosen < 1) return false;
    text = std::string(kOpKinds[chosen - 1]);
    const bool correction = text == kCorrectionSlipKind;
    if (correction)
        for (int f = kOpCostCentre; f <= sf::kNote2; ++f)
            if (f != sf::kCalendarDays && f != sf::kWorkingDays && f != sf::kTotal && f != kNote1) FieldState[f] = 0;
    Fields[kNote1].Label = correction ? "Popis opravy       "_cp : "Poznámka1          "_cp;
    return true;
}

void TfNl2008op::CheckKind(std::string& text, bool) {
    text = Padded(UpperCz(text), 5);
    const bool known = Blank(text) || std::find(std::begin(kOpKinds), std::end(kOpKinds), text) != std::end(kOpKinds);
    FieldInvalid[sf::kKind] = 0;
    if (known) return;
    // The pick list until a code is chosen; Esc leaves the field flagged.
    if (!PickKind(text, false)) FieldInvalid[sf::kKind] = 1;
}

void TfNl2008op::CheckDate(int field, std::string& text) {
    if (forms::StrokeOfCode(KeyCode).vk == forms::kVkUp) return;
    const tCompletedDate completed = CompleteSlipDate(text, callerMode, Text(kProcessed));
    if (!completed.error.empty()) {
        RefuseFieldText(field, text, completed.error);
        return;
    }
    text = completed.date;
    FieldInvalid[field] = 0;
    const std::string kind = Padded(Text(sf::kKind), 5);
    if (field == sf::kFrom) {
        if (const auto table = DeliveredLegalYears(); !table) {
            ShowMessage(table.status().error());
        } else if (const auto limits = ProposedLimits(**table, text)) {
            PutNumber(sf::kLimit1, limits->first);
            PutNumber(sf::kLimit2, limits->second);
        }
        if (newSlip_) PutNumber(sf::kContinued, ContinuedDays(absence, kind, text));
    }
    if (absence.kind != kind.substr(0, 4)) PutNumber(sf::kContinued, std::nullopt);
    if (field != sf::kTo) return;
    if (kind == "MAT.D") {
        const tMaternityCheck m = CheckMaternityEnd(LinkValue(employee, "MATD"), text);
        if (!m.message.empty()) ShowMessage(m.message);
        text = m.endDate;
        return;
    }
    if (const std::string refusal = AugustSeptemberRefusal(kind, Text(sf::kFrom), text); !refusal.empty()) {
        ShowMessage(refusal);
        FieldInvalid[field] = 1;
    }
}

void TfNl2008op::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    if (field == kSlipNo) {
        std::string refusal = SlipNumberRefusal(text);
        if (refusal.empty() && FindSlipNumber(Table(), text, EditExisting ? CurrentRow : 0) > 0)
            refusal = SlipNumberTakenMessage(text);
        FieldInvalid[field] = refusal.empty() ? 0 : 1;
        if (!refusal.empty()) {
            ShowMessage(refusal);
            text.clear();
        }
    } else if (field == kOpPersonalNo && callerMode == 0) {
        const bool found = LookUpEmployee(text);
        FieldInvalid[field] = found ? 0 : 1;
        if (!found) ShowMessage("Toto osobní číslo není v pracovnících."_cp);
        if (found) {
            FillFromEmployee();
            text = FieldEditText(kOpPersonalNo);
        }
    } else if (field == sf::kKind) {
        CheckKind(text, false);
    } else if (field == sf::kFrom || field == sf::kTo) {
        CheckDate(field, text);
    }
    SetFieldEditText(field, text);
    if (newSlip_) Compute(callerMode == 1 && wageType == 31);
    std::string shown = text;
    ShowDerived(field, shown);
}

void TfNl2008op::FieldAccepted(int field, std::string& text) {
    if (field == kOpPersonalNo && callerMode == 0) {
        const std::string chosen = PickEmployee(kCurrentEmployeeFile, text);
        if (!chosen.empty()) text = chosen;
    } else if (field == sf::kKind) {
        std::string kind = text;
        if (PickKind(kind, true)) text = kind;
    }
    FieldExit(field, text);
}

void TfNl2008op::ShowDerived(int, std::string&) {
    const bool rules2007 = Rules2007();
    for (const tRuleCaptions& c : kRuleCaptions) Fields[c.field].Label = std::string(rules2007 ? c.rules2007 : c.rules2008);
    if (!absence.kind.empty())
        SetFieldNote(kOpCostCentre, "Posl.evid.čerpání -"_cp + absence.kind + " do:" + DateWithDots(absence.end) +
                                      " kal.d.:" + CutBlanks(FormatNum("###", Real48(absence.days))));
    SetFieldNote(kSlipNo, callerMode == 1 ? "stačí zadat DD nebo DDMM "_cp : "stačí zadat DDMM "_cp);
    SetFieldNote(sf::kNote2, callerMode == 1 ? "Údaje zapsané tímto programem BUDOU součástí zpracování HM"_cp
                                             : "Údaje zapsané tímto programem NEBUDOU součástí zpracování HM"_cp);
    std::string rule = "VÝPOČTY NEPROBÍHAJÍ (můžete je vyvolat při F2)"_cp;
    if (newSlip_) rule = rules2007 ? "VÝPOČTY PODLE PRAVIDEL ROKU 2007"_cp : "VÝPOČTY PODLE PRAVIDEL ROKU 2008"_cp;
    SetFieldNote(kProcessed, rule);
    if (callerMode == 1) {
        const std::string kind = Padded(Text(sf::kKind), 5);
        std::string days = "Od poč.r.čerp.kal.dní nemoci :"_cp;
        if (kind == "OCR  ") days = "Od poč.r.čerp.kal.dní OČR :"_cp;
        if (kind == "MAT.D") days = "Od poč.r.čerp.kal.dní PPN :"_cp;
        days += FormatNumZero("### ", Real48(yearSickDays));
        if (kind == "MAT.D") days += "  Mat.d. má končit dne: "_cp + CutBlanks(LinkValue(employee, "MATD")) + " ";
        SetFieldNote(sf::kCalendarDays, days);
    }
}

void TfNl2008op::KlapkaF2() {
    // A flagged field refuses the save (the framework names it): nothing is
    // computed or noted until it is put right.
    if (std::find(FieldInvalid.begin(), FieldInvalid.end(), 1) != FieldInvalid.end()) {
        TfSoub::KlapkaF2();
        return;
    }
    if (!newSlip_ && Padded(Text(sf::kKind), 5) != kCorrectionSlipKind) {
        const bool rules2007 = Rules2007();
        if (AskYesNo(10, 10, rules2007 ? "Provést výpočet? (bude podle pravidel roku 2007)"_cp
                                       : "Provést výpočet? (bude podle pravidel roku 2008)"_cp))
            Compute(rules2007);
    }
    const std::string note = (CutBlanksRight(Text(sf::kNote2)) + computationNote).substr(0, 50);
    SetFieldEditText(sf::kNote2, note);
    computationNote.clear();
    TfSoub::KlapkaF2();
}

// ---- the computation ----

void TfNl2008op::PutNumber(int field, const std::optional<long double>& value) {
    std::string text = value ? FormatNum(Fields[field].Mask, Real48(*value)) : std::string();
    zido::FormatFieldText(Fields[field], text);
    SetFieldEditText(field, text);
}

void TfNl2008op::Compute(bool rules2007) {
    tSlipValues v;
    v.kind = Padded(Text(sf::kKind), 5);
    v.fromDate = Text(sf::kFrom);
    v.toDate = Text(sf::kTo);
    v.continuedDays = StrToFloatLoose(Text(sf::kContinued));
    v.average = StrToFloatLoose(Text(sf::kAverage));
    v.limit1 = StrToFloatLoose(Text(sf::kLimit1));
    v.limit2 = StrToFloatLoose(Text(sf::kLimit2));
    v.calendarDays = StrToFloatLoose(Text(sf::kCalendarDays));
    tBenefitContext context{.calendar = &fKalendar().Calendar(),
                            .hireDate = employee.hireDate.str(),
                            .leaveDate = employee.leaveDate.str(),
                            .pension = employee.pension.str(),
                            .forGrossWages = callerMode == 1,
                            .yearSickDays = yearSickDays,
                            .pensionerWarned = pensionerWarned};
    const tBenefitResult r = rules2007 ? zido::vypocty2007(v, context) : zido::vypocty(v, context);
    for (const std::string& w : r.warnings) ShowMessage(w);
    pensionerWarned = r.pensionerWarned;
    if (r.fields.contains(sf::kCalendarDays)) weekdayHolidays = r.weekdayHolidays;
    if (r.kind != v.kind) SetFieldEditText(sf::kKind, r.kind);
    for (const auto& [field, value] : r.fields) PutNumber(field, value);
    if (!rules2007) {
        computationNote = r.note;
        SetFieldNote(sf::kCareRate, "Kč za dny placené v 1-3        "_cp + FormatNum("#######", Real48(r.paidWaitingAmount)));
    }
}

void TfNl2008op::vypocty() { Compute(false); }
void TfNl2008op::vypocty2007() { Compute(true); }

}  // namespace zido
