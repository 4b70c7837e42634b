#include "app/shell/SetRecordFiles.h"

#include <string>

#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "employees/MzPS.h"
#include "employees/MZsoudyakt.h"
#include "employees/MzKonta.h"
#include "employees/MzPraxe.h"
#include "gross/WageLine.h"
#include "net/SheetLine.h"
#include "payments/LevyAccount.h"
#include "registers/Cis60.h"
#include "services/common/ProcessingStage.h"
#include "services/records/CumulativeItem.h"
#include "services/records/EmploymentNotice.h"
#include "services/records/JmhzItem.h"
#include "services/records/ShiftPlan.h"
#include "services/records/SickSlips.h"
#include "services/records/WorkingTimeAccount.h"

namespace zido {

namespace {

// A file of records: its name, where '#' stands for one digit (the year's
// and the month's files), and the size of its records.
struct RecordFile {
    std::string_view name;
    std::size_t recordSize;
};

constexpr RecordFile kRecordFiles[] = {
    {kStageFile, sizeof(tProcessingStage)},
    {kCurrentEmployeeFile, sizeof(tEmployee)},
    {"Mzpr####.dta", sizeof(tEmployee)},  // the employees at the closing of a year's month
    {kWageLineFile, sizeof(tWageLine)},
    {kSecondWageLineFile, sizeof(tWageLine)},
    {kSheetFile, sizeof(tSheetLine)},
    {kCumulativeFile, sizeof(tCumulativeItem)},
    {"Mlnr####.dta", sizeof(tCumulativeItem)},  // the cumulative record of a year
    {kStandingItemsFile, sizeof(tStandingItem)},
    {"mz64.dta", sizeof(tStandingItem)},
    {kDeductionAccountsFile, sizeof(tDeductionAccount)},
    {kCourtPaymentsFile, sizeof(tDeductionAccount)},
    {kPayoutAccountsFile, sizeof(tPayoutAccount)},
    {kLevyFile, sizeof(tLevyAccount)},
    {kSlip2007File, sizeof(tSickSlip2007)},
    {kSlip2008File, sizeof(tSickSlip2008)},
    {kSlip2009File, sizeof(tSickSlip2009)},
    {kSheetKeyList.file, sizeof(tSheetKey)},
    {kWorkPeriodFile, sizeof(tWorkPeriod)},
    {kShiftPlanFile, sizeof(tShiftPlan)},
    {kEmploymentNoticeFile, sizeof(tEmploymentNotice)},
    {kEmployeeAddendumFile, sizeof(tEmployeeAddendum)},
    {"JHVyk####.DTA", sizeof(tJmhzItem)},  // the unified report's items of a month
    {"JHRZD####.DTA", sizeof(tJmhzItem)},  // and of a year
    {kKpdYearFile, sizeof(tKpdYear)},
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool Matches(std::string_view name, std::string_view pattern) {
    if (name.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (pattern[i] == '#' ? name[i] < '0' || name[i] > '9' : Upper(name[i]) != Upper(pattern[i])) return false;
    }
    return true;
}

}  // namespace

std::size_t SetRecordSizeOf(std::string_view name) {
    for (const RecordFile& f : kRecordFiles)
        if (Matches(name, f.name)) return f.recordSize;
    return 0;
}

}  // namespace zido
