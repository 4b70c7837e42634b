// Meal vouchers, the meal allowance and the employer's contribution to
// meals: paid per worked day at the value the employee's supplement of the
// kind's key holds, written as the employee's standing items of the month
// (F6 of the gross-wage window) and set to 0 again (Ctrl+F6). The keys of
// the three kinds are settings of the station.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "gross/GrossMonth.h"
#include "gross/WageLine.h"
#include "services/records/RecordTable.h"

namespace zido {

inline constexpr std::string_view kVoucherKeySetting = "MZSTRAV";
inline constexpr std::string_view kAllowanceKeySetting = "MZSPAUS";
inline constexpr std::string_view kContributionKeySetting = "MZPRISTR";
// The logical lock of the standing items between stations.
inline constexpr std::string_view kStandingItemsUpdateLock = "GLOB_PS";

// The payroll-sheet keys of the three kinds, in that order.
struct tMealKeys {
    int keys[3] = {372, 220, 246};
};
// The keys from the settings' texts; a blank text takes the default when
// `defaults` is on (generation), else stays 0 (cancellation).
tMealKeys MealKeysOf(const std::string (&texts)[3], bool defaults);

// What a run wrote or cancelled of each kind: items and their sum.
struct tMealTally {
    int count[3] = {};
    long double sum[3] = {};
};

// The value per day of a kind: the amount of the employee's supplement of
// the key (the later one when two have it).
long double MealValuePerDay(const tEmployee& e, int key);

// The worked days that are paid: the days of his lines under days key 1
// or 31, and of the second file's lines under key 1 (not for method 0),
// less the weekday holidays for a monthly salary (base pay above 2000), at
// most the working days of the month, rounded to whole days.
// The working-time account (`month.wageTable`) counts the lines under days
// key 1 alone and caps the days of a monthly salary at the working days
// without taking the holidays off.
int MealDays(const tEmployee& e, std::span<const tWageLine> lines, std::span<const tWageLine> secondLines,
             const tGrossMonthValues& month);

// Writes the month's items of every employee (the items of a kind whose
// amount is above 0; the contribution also under its key + 100); leavers
// of earlier months are skipped. A kind of key 0 is not written (the
// working-time account writes the vouchers alone).
Result<tMealTally> GenerateMealItems(tRecordTable& items, const std::vector<tEmployee>& employees,
                                     std::span<const tWageLine> lines, std::span<const tWageLine> secondLines,
                                     const tMealKeys& keys, const tGrossMonthValues& month);
// Sets every item of the three keys (and of the contribution key + 100) to 0.
Result<tMealTally> CancelMealItems(tRecordTable& items, const tMealKeys& keys);

std::string MealGenerationText(const tMealTally& t);
std::string MealCancellationText(const tMealTally& t);
// The texts of the vouchers alone: "Počet zápisů :" or "Počet zrušených
// zápisů :", the count and the sum.
std::string VoucherGenerationText(const tMealTally& t);
std::string VoucherCancellationText(const tMealTally& t);

}  // namespace zido
