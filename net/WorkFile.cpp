#include "net/WorkFile.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "employees/MzPS.h"
#include "gross/WageLine.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/recfile.h"
#include "services/common/sort.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr int kLastSheetKey = 400;
constexpr std::string_view kCountIndent = "               ";  // 15 blanks

void WorkCountLine(std::string_view what, std::int64_t count) {
    WriteProtocol(std::string(kCountIndent) + std::string(what) + IntToStrWidth(count, 10));
}

// The sort records of one month's input, each sheet line as it enters the
// sort.
class MergeInput {
public:
    explicit MergeInput(tSrtRecord& sort) : sort_(sort) {}

    void Add(std::string_view personalNo, std::uint32_t key, std::uint32_t sequence, Real48 amount,
             std::string_view costCentre, std::string_view text) {
        if (key > kLastSheetKey) {
            // A key the payroll sheets cannot hold; the gross-wage checks
            // never let one in, so a damaged file is the only source.
            WriteProtocol(std::string(kCountIndent) + "Vynechán klíč "_cp + std::to_string(key) + ", os.č. "_cp +
                          std::string(personalNo));
            return;
        }
        tMergeRecord r{};
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03u%03u", key, sequence % 1000);
        r.sortKey = FitText(UpperCz(personalNo), 5) + digits;
        r.amount = amount;
        r.costCentre = FitText(costCentre, 5);
        r.text = FitText(text, 20);
        sort_.Add(&r);
    }

    // The sheet lines of a gross-wage line (ForEachSheetAmount).
    void AddWageLine(const tWageLine& w) {
        if (IsDeletedLine(w)) return;
        ForEachSheetAmount(w, [&](int key, Real48 amount) {
            Add(w.personalNo.view(), static_cast<std::uint32_t>(key), 0, amount, w.costCentre.view(), w.jobOrder.view());
        });
    }

private:
    tSrtRecord& sort_;
};

// Feeds every gross-wage line of the file into the sort; the number of
// records read.
std::int64_t FeedWageLines(std::string_view file, MergeInput& input) {
    tRecFile f;
    if (!RecFileOpen(f, file, 'I', sizeof(tWageLine))) return 0;
    std::int64_t n = 0;
    tWageLine w;
    while (!RecFileEof(f)) {
        RecFileRead(f, &w);
        ++n;
        input.AddWageLine(w);
    }
    RecFileClose(f);
    return n;
}

}  // namespace

Status SyncCostCentres(int runYear) {
    tRecFile employees;
    // A file that cannot be opened has been reported by the open.
    if (!RecFileOpen(employees, kCurrentEmployeeFile, 'I', sizeof(tEmployee))) return Status::Failed("");
    tRecFile items;
    if (!RecFileOpen(items, kStandingItemsFile, 'U', sizeof(tStandingItem))) {
        RecFileClose(employees);
        return Status::Failed("");
    }
    const std::int32_t employeeCount = employees.count();
    tEmployee e;
    const ItemText employeeNo = [&](std::int32_t n) {
        RecFileSeek(employees, n);
        RecFileRead(employees, &e);
        return UpperCz(e.personalNo.view());
    };

    bool remembered = false;
    std::string rememberedNo, rememberedCentre;
    const std::int32_t count = items.count();
    tStandingItem item;
    for (std::int32_t n = 1; n <= count; ++n) {
        RecFileSeek(items, n);
        RecFileRead(items, &item);
        // A deleted item keeps its mark: writing a cost centre over it would
        // bring it back.
        if (item.costCentre.view() == kDeletedItemCentre) continue;
        bool changed = false;
        if (item.key == 282 && runYear >= 2005 && IsNonZero(item.amount)) {
            item.amount = 0;
            changed = true;
        }
        if (item.key < 380) {
            const std::string no = UpperCz(item.personalNo.view());
            if (!remembered || no != rememberedNo) {
                remembered = true;
                rememberedNo = no;
                rememberedCentre = "00000";
                if (BinarySearchCb(no, 1, employeeCount, employeeNo, 0) > 0) rememberedCentre = e.costCentre.str();
            }
            if (item.key != 64 && item.costCentre.view() != rememberedCentre) {
                item.costCentre = rememberedCentre;
                changed = true;
            }
        }
        if (changed) {
            RecFileSeek(items, n);
            RecFileWrite(items, &item);
        }
    }
    RecFileClose(items);
    RecFileClose(employees);
    return {};
}

bool EntersWorkFile(const tStandingItem& item) {
    if (item.costCentre.view() == kDeletedItemCentre) return false;
    return IsNonZero(item.amount) || item.key == 57 || item.key == 66;
}

SortParams MergeSortParams() {
    SortParams p;
    p.recordSize = sizeof(tMergeRecord);
    p.equalKeys = EqualKeys::FirstAddedFirst;
    return p;
}

Status MergeWagesToWork(const SortParams& params) {
    const std::string target = DataPath(kWorkFile);
    ScopedDataLock workLock(target, "W");
    // The inputs stay locked together until the work file is complete, so
    // that it is made of one state of them.
    ScopedDataLock itemsLock(DataPath(kStandingItemsFile), "R");
    ScopedDataLock linesLock(DataPath(kWageLineFile), "R");
    ScopedDataLock secondLinesLock(DataPath(kSecondWageLineFile), "R");
    WorkCountLine("Open VSE.WRK ", 0);
    std::int64_t wageLines = 0, standing = 0;
    const SortProducer produce = [&](tSrtRecord& sort) {
        MergeInput input(sort);
        tRecFile items;
        if (RecFileOpen(items, kStandingItemsFile, 'I', sizeof(tStandingItem))) {
            tStandingItem item;
            while (!RecFileEof(items)) {
                RecFileRead(items, &item);
                ++standing;
                if (EntersWorkFile(item))
                    input.Add(item.personalNo.view(), item.key, item.sequence, item.amount, item.costCentre.view(),
                              item.costCentre.view());
            }
            RecFileClose(items);
        }
        wageLines += FeedWageLines(kWageLineFile, input);
        wageLines += FeedWageLines(kSecondWageLineFile, input);
    };
    const SortOutputRecord output = [](const char* record, std::string& out) {
        tMergeRecord r;
        std::memcpy(&r, record, sizeof r);
        const std::string key = FitText(r.sortKey.view(), 11);
        tSheetLine line{};
        line.personalNo = CutBlanksRight(key.substr(0, 5));
        line.key = static_cast<std::uint16_t>(StrToIntLoose(key.substr(5, 3)));
        line.sequence = static_cast<std::uint8_t>(StrToIntLoose(key.substr(8, 3)));
        line.amount = r.amount;
        line.costCentre = r.costCentre;
        line.text = r.text;
        out.append(reinterpret_cast<const char*>(&line), sizeof line);
    };
    const SortResult result = SortIntoFile(params, produce, LessByText(0, 11), target, output);
    WorkCountLine("Close MZHM.DTA ", wageLines);
    WorkCountLine("Close PS.DTA ", standing);
    WorkCountLine("Close VSE.WRK ", result.records);
    if (!result.ok()) return Status::Failed(result.message, result.status);
    return {};
}

}  // namespace zido
