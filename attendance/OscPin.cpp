/*
 * Keeps the list of chips, each tied to a personal number, and answers which number belongs to a
 * PIN. PinOrderKey gives both the sort and the window's record keys their order, according to
 * order_mode_; the menu entries set that mode and then call SortList, which rewrites the file.
 * FindPin ignores the mode: it searches by PinKey and therefore needs the rows in chip order.
 */
#include "attendance/OscPin.h"

#include <cstring>

#include "platform/forms/keys.h"
#include "services/common/filesort.h"
#include "services/common/message.h"
#include "services/common/reports.h"
#include "services/common/sort.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"

namespace zido {

namespace {

// A PIN as the terminal knows it: uploaded followed by "0" to 16
// characters, so that a short PIN is found under its chip's code.
std::string PinKey(std::string_view pin) {
    // For example "12ab" becomes "12AB000000000000". Trailing blanks have to go first, or the
    // zeros would follow them.
    std::string key = UpperCz(CutBlanksRight(pin));
    if (key.size() < 16) key.resize(16, '0');
    return key.substr(0, 16);
}

std::string PinOrderKey(const tTerminalPin& p, int mode) {
    return mode == TfOscPin::kByPin ? PinKey(p.chip.view()) : UpperCz(p.personalNo.view());
}

}  // namespace

TfOscPin::TfOscPin() : TfSoub("fOscPin") {
    SetCaption("Seznam čipů"_cp);
    const struct {
        const char* name;
        const char* caption;
        std::function<void()> click;
    } items[] = {
        {"Opis1", "Opis", [this] { PrintList(); }},
        {"SortujOsc1", "Sortuj Osc", [this] {
             order_mode_ = kByPersonalNo;
             SortList();
         }},
        {"SortujPin1", "Sortuj Pin", [this] {
             order_mode_ = kByPin;
             SortList();
         }},
    };
    for (const auto& i : items) PopupMenu1.Add(i.name, i.caption).OnClick(i.click);
}

TfOscPin& fOscPin() {
    static TfOscPin window;
    return window;
}

void TfOscPin::OpenList(std::string_view fileName) {
    DeclareFields(kTerminalPinFields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = std::string(fileName),
           .listCaption = "Seznam čipů"_cp,
           .listKeyLine = " F1-Help F4-Nová F10-Opis "_cp,
           .editCaption = " Čip "_cp,
           .editKeyLine = " F2=zápis  Esc=nic "_cp,
           .list = {1, 2, 80, 24},
           .edit = {1, 1, 60, 8},
           .startRow = 99999});
    // The window is shared, so the mode may still be kByPin from an earlier use.
    order_mode_ = kByPersonalNo;
}

bool TfOscPin::SortList() {
    ReopenFile();
    SortParams params;
    params.recordSize = static_cast<std::int32_t>(sizeof(tTerminalPin));
    params.equalKeys = EqualKeys::FirstAddedFirst;
    const int mode = order_mode_;
    const SortResult sorted = SortIntoFile(
        params,
        [&](tSrtRecord& sort) {
            tTerminalPin p{};
            for (int r = 1; r <= RowCount && !sort.Failed(); ++r)
                if (Table().Read(r, RecordBytes(p))) sort.Add(&p);
        },
        SortLess([mode](const char* a, const char* b) {
            tTerminalPin x{}, y{};
            std::memcpy(&x, a, sizeof x);
            std::memcpy(&y, b, sizeof y);
            return PinOrderKey(x, mode) < PinOrderKey(y, mode);
        }),
        FilePath(), [](const char* record, std::string& out) {
            tTerminalPin p{};
            std::memcpy(&p, record, sizeof p);
            // Records without a chip are left out here, so sorting also removes them from the
            // file.
            if (!RemoveBlanks(p.chip.view()).empty()) out.append(record, sizeof p);
        });
    // Reopening comes before the check, so that it happens after a failed sort too.
    ReopenFile();
    if (!sorted.ok()) {
        ShowMessage("Soubor "_cp + FileName + " nelze setřídit: "_cp + sorted.message);
        return false;
    }
    Redraw();
    return true;
}

std::string TfOscPin::FindPin(std::string_view pin) {
    tTerminalPin p{};
    const auto keyOf = [this, &p](std::int32_t r) {
        if (!Table().Read(r, RecordBytes(p))) return std::string();
        return PinKey(p.chip.view());
    };
    // The rows must ascend by PinKey, as SortList leaves them under kByPin; in another order the
    // search can miss a chip that is there.
    const std::int32_t row = BinarySearchCb(PinKey(pin), 1, RowCount, keyOf, 0);
    // The search leaves in p whichever row it read last, so the found row is read again. No match
    // or a failed read gives five blanks, as wide as a personal number.
    if (row < 1 || !Table().Read(row, RecordBytes(p))) return "     ";
    return FitText(p.personalNo.view(), 5);
}

void TfOscPin::RecordKey(int row, std::string& key) {
    ReadRecord(row);
    key = PinOrderKey(rec_, order_mode_);
}

void TfOscPin::PrintList() {
    OpenReport("OscPin", 80);
    ReportLine("Osc   Pin              Jméno       Příjmení"_cp);
    for (int r = 1; r <= RowCount; ++r) {
        ReadRecord(r);
        // Widths of 5, 16, 11 and 16 with a blank between them start the columns at 0, 6, 23 and
        // 35, under the words of the heading.
        ReportLine(FitText(rec_.personalNo.view(), 5) + " " + FitText(rec_.chip.view(), 16) + " " +
                   FitText(rec_.firstName.view(), 11) + " " + FitText(rec_.surname.view(), 16));
    }
    CloseReport();
    ShowReport("OscPin");
}

}  // namespace zido
