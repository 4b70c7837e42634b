#include "sickness/MzOprNeml.h"

#include <cstring>

#include "employees/EmployeePicker.h"
#include "employees/MzPS.h"
#include "gross/SickSlipCorrection.h"
#include "platform/forms/keys.h"
#include "platform/os/end_request.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/protocol.h"
#include "services/common/text.h"
#include "sickness/Nl2008op.h"
#include "sickness/SlipListing.h"
#include "sickness/SlipOverview.h"
#include "sickness/SlipRules.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kPersonalNo = 2, kBirthNo = 3, kName = 4, kCostCentre = 6, kReducedDays = 11,
              kReducedAmount = 13, kAmount90 = 16, kAmount100 = 19, kTotal = 21;

constexpr std::string_view kKinds[] = {"NEMOC", "PURAZ", "OCR  ", "MAT.D", "NEMHO", "OURAZ", "OPRAV"};
constexpr std::string_view kReducedDaysLabel = "      Snížené dny : "_cpv;

const tSickSlip2007& SlipOf(std::span<const char> record) {
    return *reinterpret_cast<const tSickSlip2007*>(record.data());
}

std::string FullDate(std::string_view ddmmyy) { return DdmmyyyyToYyyymmdd(Slip2007Date(ddmmyy)); }

std::string DeletionLine(const tSickSlip2007& s) {
    return "Zrušení nemoc.lístku: "_cp + s.slipNo.str() + " osč."_cp + s.personalNo.str() + " " + s.fromDate.str() +
           "-" + s.toDate.str();
}

}  // namespace

std::string Slip2007SortKey(const tSickSlip2007& s) {
    // The start as a whole date: a year the old editor wrote with the letter
    // "O" sorts among the other years of its century.
    return s.slipNo.str() + s.personalNo.str() + FullDate(s.fromDate.view());
}

bool Slip2007EndedInPeriod(const tSickSlip2007& slip, std::string_view from, std::string_view to) {
    // A blank "Do data" selects nothing; a slip not yet ended has not ended.
    if (CutBlanks(to).empty() || RemoveBlanks(slip.toDate.view()).find_first_not_of('0') == std::string::npos)
        return false;
    const std::string end = FullDate(slip.toDate.view());
    const std::string low = CutBlanks(from).empty() ? std::string() : FullDate(ParseDate6(from));
    return end >= low && end <= FullDate(ParseDate6(to));
}

std::string Slip2007BirthNo(const tEmployee& employee) { return SlipBirthNo(employee); }

std::string Slip2007Name(std::string_view employeeName, std::string_view slipName) {
    const std::string kept = FitText(slipName, 30);
    if (kept[20] != '-') return std::string(employeeName);
    return FitText(employeeName, 20) + kept.substr(20, 10);
}

TfMzOprNeml& fMzOprNeml() {
    static TfMzOprNeml window;
    return window;
}

bool TfMzOprNeml::OpenSlips() {
    OpenList();
    ShowSlipOutputItems(PopupMenu1, "f1", [this] { H1Click(); }, [this] { K1Click(); });
    Fields[kReducedDays].Label = std::string(kReducedDaysLabel);
    return Table().IsOpen();
}

void TfMzOprNeml::SearchText(int row, std::string& text) {
    ReadRow(row);
    text = shown_.slipNo.str() + shown_.birthNo.str() + UpperCz(StripDiacritics(shown_.name.view()));
}

void TfMzOprNeml::EditRecord() {
    ReopenFile();
    if (RowCount < 1 || CurrentRow < 1 || CurrentRow > RowCount) return;
    ReadRecord(CurrentRow);
    // The reduced days of a sickness counted in hours are hours.
    Fields[kReducedDays].Label = rec_.kind.view() == "NEMHO" ? "  Snížené hodiny : "_cp : std::string(kReducedDaysLabel);
    TfCodeList::EditRecord();
    Fields[kReducedDays].Label = std::string(kReducedDaysLabel);
}

void TfMzOprNeml::NewRecord(int code) {
    // The lock "NEML" keeps two stations from adding at once (the
    // declaration's lock of new records).
    TfCodeList::NewRecord(code);
}

void TfMzOprNeml::FillFromEmployee(const tEmployee& e) {
    const auto put = [this](int field, std::string text) {
        FormatFieldText(field, text);
        SetFieldEditText(field, text);
    };
    put(kPersonalNo, e.personalNo.str());
    put(kBirthNo, Slip2007BirthNo(e));
    put(kName, Slip2007Name(e.name.view(), FieldEditText(kName)));
    put(kCostCentre, e.costCentre.str());
}

bool TfMzOprNeml::PickKind(std::string& text, bool enterList) {
    std::vector<std::string> items = {" NEMOC - nemoc ", " PURAZ - pracovní úraz "_cp, " OCR   - ošetř.člena rodiny "_cp,
                                      " MAT.D - mateřská "_cp, " NEMHO - nemoc v hodinách "_cp,
                                      " OURAZ - ostatní úrazy "_cp, enterList ? " OPRAV - oprava " : " OPRA - oprava "};
    const int chosen = ChooseFromList(10, 10, NoHelp, items, " Označení případu kódem "_cp);
    if (chosen < 1 || chosen > static_cast<int>(std::size(kKinds))) return false;
    text = std::string(kKinds[chosen - 1]);
    return true;
}

void TfMzOprNeml::FieldExit(int field, std::string& text) {
    TfCodeList::FieldExit(field, text);
    if (field == kPersonalNo) {
        const std::optional<tEmployee> e = FindSlipEmployee(text);
        FieldInvalid[field] = e ? 0 : 1;
        if (!e) {
            ShowMessage("Toto osobní číslo není v pracovnících."_cp);
            text.clear();
            return;
        }
        FillFromEmployee(*e);
        text = FieldEditText(kPersonalNo);
    } else if (field == kSlip2007KindField) {
        const std::string head = FitText(text, 4);
        bool known = false;
        for (std::string_view k : {"NEMO", "PURA", "OCR ", "MAT.", "NEMH", "OURA", "OPRA"}) known = known || head == k;
        FieldInvalid[field] = 0;
        if (known) return;
        // The list until a case is chosen; the end of the program ends the
        // asking and leaves the field flagged.
        while (!PickKind(text, false))
            if (os::EndRequested()) {
                FieldInvalid[field] = 1;
                return;
            }
    } else if (field == kReducedAmount || field == kAmount90 || field == kAmount100) {
        long double sum = 0;
        for (int f : {kReducedAmount, kAmount90, kAmount100}) sum += StrToFloatLoose(f == field ? text : FieldEditText(f));
        std::string total = FormatNum(Fields[kTotal].Mask, Real48(sum));
        FormatFieldText(kTotal, total);
        SetFieldEditText(kTotal, total);
    }
}

void TfMzOprNeml::FieldAccepted(int field, std::string& text) {
    if (field == kPersonalNo) {
        const std::string chosen = PickEmployee(kCurrentEmployeeFile, text);
        if (!chosen.empty()) text = chosen;
    } else if (field == kSlip2007KindField) {
        std::string kind = text;
        if (PickKind(kind, true)) text = kind;
    }
    FieldExit(field, text);
}

void TfMzOprNeml::PrepareDelete() {
    WriteProtocol(std::string(12, ' ') + DeletionLine(rec_));
    tSickSlip2007 d{};
    std::memcpy(&d, TemplateRecord().data(), sizeof(tSickSlip2007));
    d.personalNo = rec_.personalNo.str();
    d.kind = kDeletedSlipKind;
    rec_ = d;
}

void TfMzOprNeml::DeleteRecord(int arg) {
    if (RowCount < 1 || CurrentRow < 1 || CurrentRow > RowCount) return;
    ReadRecord(CurrentRow);
    TfCodeList::DeleteRecord(arg);
}

void TfMzOprNeml::KeyF9(int) {
    std::string from, to;
    if (!AskDeletionPeriod(" Zrušení nem.l.ukončených v období "_cp, from, to, true)) return;
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        if (rec_.kind.view() == kDeletedSlipKind || !Slip2007EndedInPeriod(rec_, from, to)) continue;
        WriteProtocol("  " + DeletionLine(rec_));
        tSickSlip2007 d{};
        std::memcpy(&d, TemplateRecord().data(), sizeof(tSickSlip2007));
        d.personalNo = rec_.personalNo.str();
        d.kind = kDeletedSlipKind;
        rec_ = d;
        WriteRecord(row);
        MarkChanged();
    }
    Redraw();
}

SortLess TfMzOprNeml::SortOrder() const {
    return [this](const char* a, const char* b) {
        return OrderKey({a, sizeof(tSickSlip2007)}) < OrderKey({b, sizeof(tSickSlip2007)});
    };
}

std::string TfMzOprNeml::OrderKey(std::span<const char> record) const { return Slip2007SortKey(SlipOf(record)); }

bool TfMzOprNeml::LeftOutBySort(std::span<const char> record) const {
    return TfCodeList::LeftOutBySort(record) || SlipOf(record).personalNo.view() == "     ";
}

void TfMzOprNeml::H1Click() {
    CloseDataFile();
    fMZ38().delej();
    OpenDataFile();
    Redraw();
}

void TfMzOprNeml::K1Click() {
    CloseDataFile();
    TfSlipListing& listing = fMZCM37();
    listing.mode = 1;
    listing.PrintListing();
    OpenDataFile();
    Redraw();
}

void InstallSickSlips2007() {
    Modules().Register(handover::kSickSlipsBefore2008, []() -> TfRol* {
        TfMzOprNeml& w = fMzOprNeml();
        if (w.OpenSlips()) return &w;
        w.Finish();
        return nullptr;
    });
}

}  // namespace zido
