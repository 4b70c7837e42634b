// The union dues: the window and the import from the old code list.
#include "registers/Cis51.h"

#include <cstring>

#include "registers/OldCodeList.h"
#include "services/common/message.h"
#include "services/common/numbers.h"

namespace zido {

TfCis51& fCis51() {
    static TfCis51 window;
    return window;
}

void TfCis51::OpenList() {
    TfCodeList::OpenList();
    forms::MenuItem* item = PopupMenu1.Find("I1");
    if (!item) item = &PopupMenu1.Add("I1", "");
    item->SetCaption("Načti z číselníků"_cp);
    item->SetVisible(true);
    item->OnClick([this] { ImportOldList(); });
}

void TfCis51::ImportOldList() {
    Result<std::vector<tOldCodeListEntry>> old = ReadOldCodeList();
    if (!old) {
        ShowMessage(old.error());
        return;
    }
    std::vector<std::string> rows;
    tUnionDues row{};
    std::string previous;
    const auto keep = [&] { rows.emplace_back(reinterpret_cast<const char*>(&row), sizeof row); };
    for (const tOldCodeListEntry& e : old.value()) {
        if (e.listType.view() != "51" || e.level.view() == "0") continue;
        const std::string key = e.key.str();
        if (previous.empty()) previous = key;
        if (key != previous) {
            keep();
            previous = key;
        }
        row = tUnionDues{};
        row.amount = key;
        row.dues = static_cast<std::int32_t>(StrToIntLoose(e.u1.view()));
        row.changed = e.changeDate.str();
    }
    if (!previous.empty()) keep();
    // Every write of the list dates its record: the rows appended carry
    // today's date, not the old list's.
    AppendRecords(rows);
}

}  // namespace zido
