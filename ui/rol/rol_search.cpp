// Text search over the rows of a list window: the search box (F3), the
// search without diacritics in upper case, and the second pass over the
// texts without blanks, commas, hyphens and points.
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "platform/forms/string_grid.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/rol/rol.h"

namespace zido {

using namespace forms;

std::string CompactText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != ',' && c != '-' && c != '.') out += c;
    return out;
}

void TfRol::ShowSearch(int) {
    if (!eHled->Visible()) return;
    SetKeyPreview(false);
    eHled->SetEnabled(true);
    eHled->SetColor(kYellow);
    eHled->SetFocus();
}

void TfRol::eHledKeyDown(int& key, ShiftState shift) {
    int code = key + (shift.ctrl ? kCtrlCode : 0);
    const int f3 = FunctionKey(3);
    if (code != kVkEscape && code != f3 && code != kCtrlCode + f3) return;
    key = 0;
    if (!eHled->Text().empty() && (code == f3 || code == kCtrlCode + f3)) Find();
    SetKeyPreview(true);
    eHled->SetEnabled(false);
    eHled->SetColor(kWindowColour);
    sgRol->SetFocus();
}

void TfRol::Find() {
    CompactSearch = false;
    std::string text = UpperCz(StripDiacritics(eHled->Text()));
    int n = FindNext(text);
    if (n > 0) {
        GoToRow(n, static_cast<int>(RowPlacement::kKeepGridRow));
        return;
    }
    CompactSearch = true;
    text = CompactText(text);
    n = FindNext(text);
    if (n > 0) GoToRow(n, static_cast<int>(RowPlacement::kKeepGridRow));
}

int TfRol::FindNext(const std::string& text) {
    if (RowCount == 0 || text.empty()) return -1;
    const std::string saved_help = lHelp->Text();
    lHelp->SetText("Hledám: "_cp + text);
    // Every row but the current one is examined once; a current row outside
    // the list (none yet) lets every row be examined, so the search always ends.
    bool current_in_list = CurrentRow >= 1 && CurrentRow <= RowCount;
    int left = current_in_list ? RowCount - 1 : RowCount;
    int result = -1;
    int i = CurrentRow + 1;
    if (i > RowCount || i < 1) {
        if (NoWrapSearch && i > RowCount) result = 0;
        i = 1;
    }
    // The status line follows the row examined; it is written whenever the
    // screen is painted and after the last row, which is all anyone sees.
    int examined = 0;
    std::string row_text;
    while (result < 0 && left > 0) {
        if (i % 1000 == 0) {
            // A visible sign that the search is still going.
            lHelp->SetEnabled(!lHelp->Enabled());
            lKolik->SetCaption(StatusLineText(RowCount, i, MarkedCount));
            Repaint();
        }
        SearchText(i, row_text);
        if (CompactSearch) row_text = CompactText(row_text);
        examined = i;
        if (row_text.find(text) != std::string::npos) {
            result = i;
            break;
        }
        --left;
        ++i;
        if (i > RowCount) {
            if (NoWrapSearch) {
                result = 0;
                break;
            }
            i = 1;
        }
    }
    if (examined > 0) lKolik->SetCaption(StatusLineText(RowCount, examined, MarkedCount));
    lHelp->SetEnabled(true);
    lHelp->SetText(saved_help);
    return result;
}

void TfRol::SearchText(int row, std::string& text) {
    RowText(row, text);
    text = UpperCz(StripDiacritics(text));
}

}  // namespace zido
