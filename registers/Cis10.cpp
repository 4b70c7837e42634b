// The chart-of-accounts window.
#include "registers/Cis10.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "registers/OldCodeList.h"
#include "services/common/locks.h"
#include "services/common/message.h"

namespace zido {

// Both entries are existing slots of the popup menu: an entry taken here gets its caption and
// action and must also be made visible.
TfCis10::TfCis10() {
    forms::MenuItem& sort = *PopupItems[10];
    sort.SetCaption("Třiď"_cp);
    sort.SetVisible(true);
    sort.OnClick([this] { K1Click(); });
    forms::MenuItem& import = *PopupItems[8];
    import.SetCaption("Načti ze starého číseníku"_cp);
    import.SetVisible(true);
    import.OnClick([this] { I1Click(); });
}

// Builds one record per account from consecutive entries of the old list. A change of key closes
// the record in hand, so entries of one account must stand together: keys A, A, B, A would give
// three records.
void TfCis10::I1Click() {
    Result<std::vector<tOldCodeListEntry>> old = ReadOldCodeList();
    if (!old) {
        ShowMessage(old.error());
        return;
    }
    // The template serves as the blank record and is copied byte for byte, hence the size check.
    if (old.value().size() < 2 || TemplateRecord().size() != sizeof(tAccount)) return;
    tAccount blank;
    std::memcpy(&blank, TemplateRecord().data(), sizeof blank);
    tAccount row = blank;
    std::string previous;
    std::vector<std::string> rows;
    const auto keep = [&] { rows.emplace_back(reinterpret_cast<const char*>(&row), sizeof row); };
    for (const tOldCodeListEntry& e : old.value()) {
        if (e.listType.view() != "10" || e.level.view() != "6") continue;
        const std::string k = OldPart(e.key.view(), 1, 6);
        if (previous.empty()) previous = k;
        if (k != previous) {
            keep();
            row = blank;
            previous = k;
        }
        const std::string_view part = e.part.view();
        if (part == "00") {
            row.account = k;
            row.name = OldPart(e.u1.view(), 1, 6) + OldPart(e.u2.view(), 1, 6) + OldPart(e.u3.view(), 1, 6) +
                       OldPart(e.u4.view(), 1, 6) + OldPart(e.u5.view(), 1, 6);
            row.changeDate = OldPart(e.changeDate.view(), 1, 6);
        } else if (part == "10") {
            row.account = k;
            // One six-character part holds two line numbers: "123456" gives 456 for debit and 123
            // for credit.
            row.balanceDebitLine = OldPart(e.u1.view(), 4, 6);
            row.balanceCreditLine = OldPart(e.u1.view(), 1, 3);
            row.result21Line = OldPart(e.u2.view(), 4, 6);
            row.result22Line = OldPart(e.u2.view(), 1, 3);
            row.taxResultMark = OldPart(e.u3.view(), 1, 1);
            row.extraLine = OldPart(e.u3.view(), 4, 6);
            row.correctionMark = OldPart(e.u4.view(), 6, 6);
            row.openItemsMark = OldPart(e.u5.view(), 6, 6);
        } else if (part == "11") {
            row.account = k;
            row.result24Line = OldPart(e.u2.view(), 4, 6);
            row.result25Line = OldPart(e.u2.view(), 1, 3);
        }
    }
    // No change of key follows the last account, so it is kept here; with no matching entry
    // nothing is.
    if (!previous.empty()) keep();
    AppendRecords(rows);
}

// FindAccount also moves FoundRow, which TfCis36::JobName by contrast restores.
std::string TfCis10::AccountName(std::string_view account) {
    if (FindAccount(account) < 1) return std::string(30, ' ');
    return Record().name.str();
}

void TfCis10::K1Click() {
    // The sort rewrites record positions, so it is refused before anything is touched while the
    // file is held.
    if (!WhoHoldsFile(FilePath()).empty()) {
        ShowMessage(std::string(kChartNotSorted));
        return;
    }
    SortFile();
    // The rows after the sort are other records: the last search result
    // points nowhere, and the current row stays within the shorter file.
    SetFoundRow(-1);
    // With 100 rows left, current row 120 becomes 100. An empty list needs its own branch, as
    // clamp requires an upper bound of at least 1.
    if (RowCount > 0) GoToRow(std::clamp(CurrentRow, 1, RowCount), static_cast<int>(RowPlacement::kKeepGridRow));
    else CurrentRow = 0;
    Redraw();
}

TfCis10& fCis10() {
    static TfCis10 window;
    return window;
}

}  // namespace zido
