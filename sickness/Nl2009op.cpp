#include "sickness/Nl2009op.h"

#include <algorithm>

#include "services/common/dates.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/protocol.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "sickness/Nl2008op.h"
#include "sickness/SlipOverview.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

constexpr std::string_view kNoPersonalNo = "     ";

bool NoDate(std::string_view date) { return StrToIntLoose(date) == 0; }

const tSickSlip2009& SlipOf(std::span<const char> record) {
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

TfNl2009op& fNl2009op() {
    static TfNl2009op window;
    return window;
}

bool TfNl2009op::OpenSlips() {
    OpenList();
    if (forms::MenuItem* item = PopupMenu1.Find("e1")) {
        item->SetCaption("&Přehledy nemocenských lístků"_cp);
        item->SetVisible(true);
        item->SetShortCut(forms::kCtrlCode + 'P');
        item->OnClick([this] { H1Click(); });
    }
    if (forms::MenuItem* item = PopupMenu1.Find("f1")) {
        item->SetCaption("&Opis");
        item->SetVisible(true);
        item->SetShortCut(forms::kCtrlCode + 'O');
        item->OnClick([this] { K1Click(); });
    }
    return Table().IsOpen();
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

std::string TfNl2009op::OrderKey(std::span<const char> record) const { return Slip2009SortKey(SlipOf(record)); }

bool TfNl2009op::LeftOutBySort(std::span<const char> record) const {
    return TfCodeList::LeftOutBySort(record) || SlipOf(record).personalNo.view() == kNoPersonalNo;
}

void TfNl2009op::PrepareDelete() {
    const tSickSlip2009 blank = *reinterpret_cast<const tSickSlip2009*>(TemplateRecord().data());
    rec_ = DeletedSlip2009(rec_, blank);
}

void TfNl2009op::DeleteRecord(int) {
    if (RowCount < 1 || CurrentRow < 1 || CurrentRow > RowCount) return;
    if (!AskYesNo(0, 0, "Zrušit záznam?"_cp)) return;
    ReadRecord(CurrentRow);
    WriteProtocol(std::string(12, ' ') + "Zrušení noc.lístku: "_cp + DeletionLine(rec_));
    PrepareDelete();
    WriteRecord(CurrentRow);
    MarkChanged();
    // The slip leaves the list at once: the closing's sort, and the
    // register goes on over the sorted file.
    Finish();
    OpenSlips();
    Redraw();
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
