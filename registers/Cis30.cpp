// The cost-centre window.
#include "registers/Cis30.h"

#include <cstring>

#include "registers/OldCodeList.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/scope_exit.h"

namespace zido {

// An empty field differs from one blank too, so it also marks a heading.
bool IsHeadingCentre(const tCostCentre& centre) { return centre.headingOnly.view() != " "; }

// The empty code returns early because front() needs a character. Rotating a five-character code
// five times restores it.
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
    forms::MenuItem& import = *PopupItems[7];
    import.SetCaption("Načti z číselníku"_cp);
    import.SetVisible(true);
    import.OnClick([this] { H1Click(); });
}

// Works like TfCis10::I1Click: consecutive entries with the same resulting code fill one record,
// and a change of code closes it. The comparison uses the code after its last places were replaced
// by '.', not the raw key.
void TfCis30::H1Click() {
    Result<std::vector<tOldCodeListEntry>> old = ReadOldCodeList();
    if (!old) {
        ShowMessage(old.error());
        return;
    }
    if (old.value().size() < 2 || TemplateRecord().size() != sizeof(tCostCentre)) return;
    tCostCentre blank;
    std::memcpy(&blank, TemplateRecord().data(), sizeof blank);
    tCostCentre row = blank;
    std::string previous;
    std::vector<std::string> rows;
    const auto keep = [&] { rows.emplace_back(reinterpret_cast<const char*>(&row), sizeof row); };
    // Five parts of six characters fill the 30 characters of a name.
    const auto joined = [](const tOldCodeListEntry& e) {
        return OldPart(e.u1.view(), 1, 6) + OldPart(e.u2.view(), 1, 6) + OldPart(e.u3.view(), 1, 6) +
               OldPart(e.u4.view(), 1, 6) + OldPart(e.u5.view(), 1, 6);
    };
    for (const tOldCodeListEntry& e : old.value()) {
        if (e.listType.view() != "30") continue;
        // Key "012345" gives centre "12345"; at level "3" places 5 and 4 are then replaced,
        // leaving "123..".
        std::string c = OldPart(e.key.view(), 2, 6);
        const std::string level(e.level.view());
        // Below level 5 the last place is a '.', below 4 also the one before ...
        for (int place = 5; place >= 1; --place)
            if (level < std::to_string(place)) c[static_cast<std::size_t>(place - 1)] = '.';
        if (previous.empty()) previous = c;
        if (c != previous) {
            keep();
            row = blank;
            previous = c;
        }
        const std::string_view part = e.part.view();
        row.headingOnly = part == "00" && level < "5" ? "A" : " ";
        if (part == "00") {
            row.centre = c;
            row.name = joined(e);
            row.changeDate = OldPart(e.changeDate.view(), 1, 6);
        } else if (part == "01") {
            row.centre = c;
            row.name2 = joined(e);
            row.changeDate = OldPart(e.changeDate.view(), 1, 6);
        } else if (part == "10") {
            row.centre = c;
            row.activity = OldPart(e.u2.view(), 4, 6);
            row.stockAccount = OldPart(e.u5.view(), 1, 6);
            row.stockItemFrom = OldPart(e.u3.view(), 1, 6);
            row.stockItemTo = OldPart(e.u4.view(), 1, 6);
            row.centreType = OldPart(e.u1.view(), 6, 6);
        } else if (part == "11") {
            row.centre = c;
            // The prefix and six characters of the part make ten, padded to the field's 30. This
            // replaces a second name taken from an earlier part 01 of the same centre.
            std::string name2 = ("STR:" + std::string(e.u1.view())).substr(0, 10);
            name2.resize(30, ' ');
            row.name2 = name2;
        }
    }
    // The last centre has no successor to close it.
    if (!previous.empty()) keep();
    AppendRecords(rows);
}

// A caller needs only one test, a result above 0, to know that the centre exists and may be
// assigned: a heading in record 7 comes back as -7.
int TfCis30::FindCentre(std::string_view centre) {
    int found = SearchKey(centre);
    if (found > 0) {
        // The search may have read another record last.
        ReadRecord(found);
        if (IsHeadingCentre(rec_)) found = -found;
    }
    // Stored again because the sign may have changed since the search.
    SetFoundRow(found);
    return found;
}

// Searches directly instead of through FindCentre, whose negative result for a heading would hide
// its name.
std::string TfCis30::CentreName(std::string_view centre) {
    const int found = SearchKey(centre);
    if (found < 1) {
        // The callers read the fields afterwards: they see a blank record.
        PrepareDelete();
        return std::string(30, ' ');
    }
    // The name comes from the buffer, so the found record has to be read into it first.
    ReadRecord(found);
    return rec_.name.str();
}

// Changes a copy of the file in memory and writes it back in one go. The order matters: lock,
// reopen, read, change, write, reopen, and only then unlock.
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
    // Runs on every later return, including the error paths. Only a granted lock is given back;
    // any other outcome that is not GaveUp goes on with nothing to release.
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
    // Only whole records are changed: of 250 bytes, two records of 104 are rotated and the last 42
    // bytes go back as they were.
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
    // The window still works from the state before the write, so the file is opened anew before
    // drawing.
    ReopenFile();
    Redraw();
}

void TfCis30::KeyF10(int) {
    PrintList();
    // The key is taken: no popup menu after it.
    KeyCode = 0;
}

// The rule is 68 + 26 = 94 characters, the width of a line from ListingRecord: 87 of fields and 7
// blanks. A changed column has to be changed in both methods.
std::vector<std::string> TfCis30::ListingHeading() {
    return {"Středisko Název                      Název 2                        "_cp + "T Účet   Čin Pol.Od Pol.Do"_cp,
            std::string(68, '=') + std::string(26, '='), ""};
}

// The row number is ignored: the record to print must already be in the buffer.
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
