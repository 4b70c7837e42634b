// The cost-centre window.
#include "registers/Cis30.h"

#include <cstring>

#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/scope_exit.h"

namespace zido {

bool IsHeadingCentre(const tCostCentre& centre) { return centre.headingOnly.view() != " "; }

std::string RotatedCentre(std::string_view centre) {
    if (centre.empty()) return std::string(centre);
    std::string out(centre.substr(1));
    out += centre.front();
    return out;
}

TfCis30::TfCis30() {
    forms::MenuItem& renumber = *PopupItems[10];
    renumber.SetCaption("Změň střediska"_cp);
    renumber.SetVisible(true);
    renumber.OnClick([this] { k1Click(); });
}

int TfCis30::FindCentre(std::string_view centre) {
    int found = SearchKey(centre);
    if (found > 0) {
        // The search may have read another record last.
        ReadRecord(found);
        if (IsHeadingCentre(rec_)) found = -found;
    }
    SetFoundRow(found);
    return found;
}

std::string TfCis30::CentreName(std::string_view centre) {
    const int found = SearchKey(centre);
    if (found < 1) {
        // The callers read the fields afterwards: they see a blank record.
        PrepareDelete();
        return std::string(30, ' ');
    }
    ReadRecord(found);
    return rec_.name.str();
}

void TfCis30::k1Click() {
    const std::string path = FilePath();
    if (!WhoHoldsFile(path).empty()) {
        ShowMessage(std::string(kCentresNotChanged));
        return;
    }
    const LockResult lock = LockDataFile(path, "W");
    if (lock == LockResult::GaveUp) {
        ShowMessage(std::string(kCentresNotChanged));
        return;
    }
    ScopeExit unlock([&path, locked = lock == LockResult::Granted] {
        if (locked) UnlockDataFile(path);
    });
    // Records another station appended meanwhile are changed too.
    ReopenFile();
    std::string content;
    if (int rc = ReadWholeFile(path, content)) {
        ShowMessage(FileError(" cte soubor: ", FileName, rc));
        return;
    }
    const std::string today = ChangeDateToday();
    for (std::size_t at = 0; at + sizeof(tCostCentre) <= content.size(); at += sizeof(tCostCentre)) {
        tCostCentre r;
        std::memcpy(&r, content.data() + at, sizeof r);
        r.centre = RotatedCentre(r.centre.view());
        r.changeDate = today;
        std::memcpy(content.data() + at, &r, sizeof r);
    }
    if (int rc = WriteWholeFile(path, content)) {
        ShowMessage(std::string(kCentresNotWritten) + FileError(" zapisuje soubor: ", FileName, rc));
        return;
    }
    ReopenFile();
    Redraw();
}

void TfCis30::KeyF10(int) {
    PrintList();
    // The key is taken: no popup menu after it.
    KeyCode = 0;
}

std::vector<std::string> TfCis30::ListingHeading() {
    return {"Středisko Název                      Název 2                        "_cp + "T Účet   Čin Pol.Od Pol.Do"_cp,
            std::string(68, '=') + std::string(26, '='), ""};
}

std::vector<std::string> TfCis30::ListingRecord(int) {
    const tCostCentre& r = rec_;
    return {r.centre.str() + " " + r.name.str() + " " + r.name2.str() + " " + r.centreType.str() + " " +
            r.stockAccount.str() + " " + r.activity.str() + " " + r.stockItemFrom.str() + " " + r.stockItemTo.str()};
}

TfCis30& fCis30() {
    static TfCis30 window;
    return window;
}

}  // namespace zido
