// The gross-wage window's sort of the month's lines for the listings and
// the automats, run by the program's file-backed sort.
#include <cstring>

#include "gross/MzHM.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/text.h"

namespace zido {

SortParams WageSortParams(int itemSize) {
    SortParams p;
    p.recordSize = itemSize;
    p.memoryBudget = kSortMemoryBudget;
    p.recordLimit = kSortRecordLimit;
    // The merge takes the item of the later run first: lines with equal
    // keys do not keep their file order.
    p.equalKeys = EqualKeys::LastAddedFirst;
    return p;
}

// Upper-cases the personal number as WageListingKey does, so that a search text can match the
// personal number in a key that starts with it.
std::string LineSearchKey(const tWageLine& line) { return UpperCz(line.personalNo.view()); }

bool TopUpCountsType(int wageType) {
    switch (wageType) {
        case 8: case 9: case 17: case 18: case 19: case 89: case 90: return true;
        default: return false;
    }
}

// Builds the listing's sort text by joining the fields without separators, the most significant
// first. An empty result means that the line does not belong in the listing, and SortLines drops
// it. Mode 5 therefore keeps a line of type 22 under number and days, but drops one of type 14.
std::string WageListingKey(const tWageLine& line, int sortMode, std::string_view nameKey) {
    const int type = line.wageType;
    const std::string pno = UpperCz(line.personalNo.view());
    const std::string days(line.fromToDays.view());
    std::string key;
    switch (sortMode) {
        case 1: key = pno + days; break;
        case 2: key = line.costCentre.str() + pno + days; break;
        case 3: key = std::string(nameKey) + pno + days; break;
        case 4: key = line.costCentre.str() + std::string(nameKey) + days; break;
        case 5:
            if (type != 15 && type != 22) return {};
            key = pno + days;
            break;
        case 6:
            if (!((type >= 1 && type <= 12) || type == 14 || (type >= 17 && type <= 19) || type == 39 || type == 40))
                return {};
            key = line.jobOrder.str() + days + line.personalNo.str();
            break;
        default: return {};
    }
    // 50 characters is also the length SortLines compares for a listing, so anything past it could
    // not affect the order.
    return key.substr(0, 50);
}

int TfMzHM::SortWageLines(int itemSize) { return SortLines(itemSize).status; }

// A listing run writes items of key plus line to the sort file; other runs write bare wage lines
// to the work file and ignore itemSize.
SortResult TfMzHM::SortLines(int itemSize) {
    const tGrossMonthValues& v = GrossMonth();
    const bool listing = v.sortPurpose == WageSortPurpose::Listing;
    const std::string target = DataPath(listing ? kWageSortFile : kWageWorkFile);
    ReopenFile();
    auto produce = [&](tSrtRecord& s) {
        std::string lastPersonalNo;
        std::string nameKey;
        for (int r = 1; r <= RowCount && !s.Failed(); ++r) {
            ReadRecord(r);
            const tWageLine& line = rec_;
            // Top-up runs choose by wage type alone and go on to the next record before the
            // deleted-line test below.
            if (v.sortPurpose == WageSortPurpose::TopUpLines) {
                if (TopUpCountsType(line.wageType)) s.Add(&line);
                continue;
            }
            if (IsDeletedLine(line)) continue;
            if (!listing) {
                s.Add(&line);
                continue;
            }
            if (v.sortMode == 3 || v.sortMode == 4) {
                // The name is looked up only when the personal number changes, so consecutive
                // lines of one person share a lookup.
                if (line.personalNo.view() != lastPersonalNo) nameKey = NameKeyOf(line.personalNo.view());
                lastPersonalNo = std::string(line.personalNo.view());
            }
            const std::string key = WageListingKey(line, v.sortMode, nameKey);
            if (key.empty()) continue;
            std::string item(static_cast<std::size_t>(itemSize), '\0');
            tWageListingItem built{};
            built.key = key;
            built.line = line;
            // The smaller size limits the copy: a short itemSize cuts the end of the line, a
            // longer one leaves zero bytes behind it.
            std::memcpy(item.data(), &built, std::min(item.size(), sizeof built));
            s.Add(item.data());
        }
    };
    // The sorted file is the caller's until it releases the lock.
    LockDataFile(target, "W");
    return SortIntoFile(WageSortParams(listing ? itemSize : static_cast<int>(sizeof(tWageLine))), produce,
                        listing ? LessByText(0, 50) : LessByText(0, 5), target);
}

}  // namespace zido
