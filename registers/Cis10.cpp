// The chart-of-accounts window.
#include "registers/Cis10.h"

#include <algorithm>

#include "services/common/locks.h"
#include "services/common/message.h"

namespace zido {

TfCis10::TfCis10() {
    forms::MenuItem& sort = *PopupItems[10];
    sort.SetCaption("Třiď"_cp);
    sort.SetVisible(true);
    sort.OnClick([this] { K1Click(); });
}

std::string TfCis10::AccountName(std::string_view account) {
    if (FindAccount(account) < 1) return std::string(30, ' ');
    return Record().name.str();
}

void TfCis10::K1Click() {
    if (!WhoHoldsFile(FilePath()).empty()) {
        ShowMessage(std::string(kChartNotSorted));
        return;
    }
    SortFile();
    // The rows after the sort are other records: the last search result
    // points nowhere, and the current row stays within the shorter file.
    SetFoundRow(-1);
    if (RowCount > 0) GoToRow(std::clamp(CurrentRow, 1, RowCount), static_cast<int>(RowPlacement::kKeepGridRow));
    else CurrentRow = 0;
    Redraw();
}

TfCis10& fCis10() {
    static TfCis10 window;
    return window;
}

}  // namespace zido
