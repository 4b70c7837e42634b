#include "closing/ClosingInputs.h"

#include <cstddef>
#include <string_view>

#include "closing/ClosingFiles.h"
#include "employees/Employee.h"
#include "net/SheetLine.h"
#include "payments/LevyAccount.h"
#include "registers/Cis60.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "services/records/CumulativeItem.h"
#include "services/records/JmhzItem.h"
#include "services/records/SickSlips.h"

namespace zido {

namespace {

bool Deleted(const tStandingItem& i) { return i.costCentre.view() == kDeletedItemCentre; }
bool Deleted(const tDeductionAccount& a) { return a.bankAccount.view() == kDeletedAccount; }
bool Deleted(const tSheetLine&) { return false; }

// Key 0 is no payroll-sheet key (a standing item of key 0 holds the limit
// of the key-67 deductions); keys above 400 are none the closing knows, and
// none the net-wage run writes.
template <class Record>
Status FirstUnknownKey(const std::string& path, const std::vector<Record>& records, const ClosingKeySet& known) {
    for (const Record& r : records) {
        const std::size_t key = r.key;
        if (Deleted(r) || key == 0 || (key < known.size() && known.test(key))) continue;
        const std::string head = "Klíč "_cp + std::to_string(key) + " (osč "_cp + r.personalNo.str() + ") souboru "_cp +
                                 FileNameOf(path);
        if (key >= known.size()) return Status::Failed(head + " není klíčem ML 1 až 400."_cp);
        return Status::Failed(head + " není v číselníku 60 ("_cp + std::string(kSheetKeyList.file) + ").");
    }
    return Status{};
}

}  // namespace

Status CheckKeysKnown(const std::string& path, const std::vector<tStandingItem>& items, const ClosingKeySet& known) {
    return FirstUnknownKey(path, items, known);
}

Status CheckClosingInputs(int month, int year, const ClosingKeySet& known) {
    // Every file first, so that a damaged file is named as damaged and not
    // by a key its broken records seem to hold.
    ClosingInputList inputs = {
        {std::string(kSheetFile), sizeof(tSheetLine)},
        {std::string(kCurrentEmployeeFile), sizeof(tEmployee)},
        {std::string(kCumulativeFile), sizeof(tCumulativeItem)},
        {std::string(kSlip2008File), sizeof(tSickSlip2008)},
        {std::string(kSlip2009File), sizeof(tSickSlip2009)},
        {std::string(kLevyFile), sizeof(tLevyAccount)},
        {"ps.dta", sizeof(tStandingItem)},
        {"psk.dta", sizeof(tDeductionAccount)},
        {"mz64.dta", sizeof(tStandingItem)},
        // The year before's items of the unified report, which the transfer
        // takes for the employees of an annual settlement.
        {JmhzYearFileName(year - 1), sizeof(tJmhzItem)},
    };
    for (const auto later : {handover::kPostingsClosingInputs, handover::kTimeAccountClosingInputs})
        if (const auto* files = Modules().Find(later); files && *files)
            for (ClosingInput& f : (*files)(month, year)) inputs.push_back(std::move(f));
    for (const ClosingInput& f : inputs) {
        const std::string path = DataPath(f.name);
        if (Status s = f.recordSize > 0 ? CheckWholeRecords(path, f.recordSize) : CheckWholeLines(path); !s) return s;
    }

    std::vector<tStandingItem> items;
    std::vector<tDeductionAccount> accounts;
    std::vector<tSheetLine> lines;
    const std::string itemsPath = DataPath("ps.dta"), accountsPath = DataPath("psk.dta");
    const std::string linesPath = DataPath(std::string(kSheetFile));
    if (Status s = ReadRecords(itemsPath, items); !s) return s;
    if (Status s = CheckKeysKnown(itemsPath, items, known); !s) return s;
    if (Status s = ReadRecords(accountsPath, accounts); !s) return s;
    if (Status s = FirstUnknownKey(accountsPath, accounts, known); !s) return s;
    if (Status s = ReadRecords(linesPath, lines); !s) return s;
    return FirstUnknownKey(linesPath, lines, known);
}

}  // namespace zido
