// Meal vouchers as standing items of the month.
#include "gross/MealVouchers.h"

#include <algorithm>
#include <cmath>

#include "employees/EmployeeItems.h"
#include "employees/MzPS.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// A leaving date earlier than the processed month.
bool LeftBefore(const tEmployee& e, const tGrossMonthValues& month) {
    return LeftBeforeMonth(e, StrToIntLoose(month.month), StrToIntLoose(month.year));
}

// Whole crowns, halves up.
long double HalfUp(long double x) { return std::floor(x + 0.5L); }

}  // namespace

tMealKeys MealKeysOf(const std::string (&texts)[3], bool defaults) {
    tMealKeys k;
    const tMealKeys standard;
    for (int i = 0; i < 3; ++i) {
        const bool blank = RemoveBlanks(texts[i]).empty();
        k.keys[i] = blank ? (defaults ? standard.keys[i] : 0) : StrToIntLoose(texts[i]);
    }
    return k;
}

long double MealValuePerDay(const tEmployee& e, int key) {
    long double value = 0;
    const std::pair<int, long double> supplements[3] = {{e.supplement1Key, e.supplement1},
                                                        {e.supplement2Key, e.supplement2},
                                                        {e.supplement3Key, e.supplement3}};
    for (const auto& [k, amount] : supplements)
        if (k == key && amount != 0) value = amount;
    return value;
}

int MealDays(const tEmployee& e, std::span<const tWageLine> lines, std::span<const tWageLine> secondLines,
             const tGrossMonthValues& month) {
    const bool account = month.wageTable == WageTypeTable::WorkingTime;
    const std::string pno = UpperCz(e.personalNo.view());
    long double days = 0;
    for (const tWageLine& l : lines)
        if ((l.daysKey == 1 || (l.daysKey == 31 && !account)) && UpperCz(l.personalNo.view()) == pno) days += l.days;
    if (e.grossMethod != 0)
        for (const tWageLine& l : secondLines)
            if (l.daysKey == 1 && UpperCz(l.personalNo.view()) == pno) days += l.days;
    if (e.basePay > 2000 && !account) days -= month.periodHolidays;
    if (e.basePay > 2000 || !account) days = std::min<long double>(days, month.periodWorkingDays);
    return static_cast<int>(std::floor(days + 0.5L));
}

Result<tMealTally> GenerateMealItems(tRecordTable& items, const std::vector<tEmployee>& employees,
                                     std::span<const tWageLine> lines, std::span<const tWageLine> secondLines,
                                     const tMealKeys& keys, const tGrossMonthValues& month) {
    tMealTally t;
    for (const tEmployee& e : employees) {
        if (LeftBefore(e, month)) continue;
        long double perDay[3];
        for (int i = 0; i < 3; ++i) perDay[i] = keys.keys[i] != 0 ? MealValuePerDay(e, keys.keys[i]) : 0;
        if (perDay[0] == 0 && perDay[1] == 0 && perDay[2] == 0) continue;
        const int n = MealDays(e, lines, secondLines, month);
        // Vouchers are paid as they are; the allowance and the contribution
        // in whole crowns.
        const long double amounts[3] = {n * perDay[0], HalfUp(n * perDay[1]), HalfUp(n * perDay[2])};
        for (int i = 0; i < 3; ++i) {
            if (amounts[i] <= 0) continue;
            if (Status s = UpsertStandingItem(items, e, static_cast<std::uint16_t>(keys.keys[i]), amounts[i]); !s)
                return s;
            ++t.count[i];
            t.sum[i] += amounts[i];
        }
        // The contribution's counterpart under its key + 100.
        if (amounts[2] > 0)
            if (Status s = UpsertStandingItem(items, e, static_cast<std::uint16_t>(keys.keys[2] + 100), amounts[2]); !s)
                return s;
    }
    return t;
}

Result<tMealTally> CancelMealItems(tRecordTable& items, const tMealKeys& keys) {
    tMealTally t;
    items.Reopen();
    for (std::int32_t row = 1; row <= items.Count(); ++row) {
        tStandingItem item;
        if (Status s = items.Read(row, RecordBytes(item)); !s) return s;
        if (item.costCentre.view() == kDeletedItemCentre) continue;
        const int key = item.key;
        int kind = -1;
        for (int i = 0; i < 3; ++i)
            if (keys.keys[i] != 0 && key == keys.keys[i]) kind = i;
        const bool counterpart = keys.keys[2] != 0 && key == keys.keys[2] + 100;
        if (kind < 0 && !counterpart) continue;
        if (kind >= 0) {
            ++t.count[kind];
            t.sum[kind] += item.amount;
        }
        item.amount = Real48();
        if (Status s = items.Write(row, RecordBytes(item)); !s) return s;
    }
    return t;
}

std::string MealGenerationText(const tMealTally& t) {
    auto part = [&](int i) { return FormatNumZero("####", t.count[i]) + " za " + FormatNumZero("#####.##", t.sum[i]) + " Kč"_cp; };
    return "Počet zápisů : STRAVENKY - "_cp + part(0) + "   PAUŠÁL - "_cp + part(1) + "     PŘÍSP.NA OBĚDY OD FIRMY - "_cp +
           part(2);
}

std::string MealCancellationText(const tMealTally& t) {
    auto part = [&](int i) {
        return FormatNumZero("####", t.count[i]) + "  s celkovou hodnotou " + FormatNumZero("#####.##", t.sum[i]) + " Kč"_cp;
    };
    return "Počet zrušených zápisů : STRAVENKY"_cp + part(0) + "   PAUŠÁL"_cp + part(1) + "   PŘÍPL.NA STRAV.OD FIRMY"_cp +
           part(2);
}

namespace {

std::string VoucherTally(const tMealTally& t) {
    return FormatNumZero("####", t.count[0]) + "  s celkovou hodnotou " + FormatNumZero("#####.##", t.sum[0]) + " Kč"_cp;
}

}  // namespace

std::string VoucherGenerationText(const tMealTally& t) { return "Počet zápisů :"_cp + VoucherTally(t); }

std::string VoucherCancellationText(const tMealTally& t) { return "Počet zrušených zápisů :"_cp + VoucherTally(t); }

}  // namespace zido
