// The year-to-date month sheets "mzso<MM><YY>.dta" (data folder): one record
// per employee with the sums over the months of the cumulative record up to
// and including a closed month, for every payroll-sheet key 1 to 400. The
// month closing writes the file of the month it closes; the next month's
// gross wages and net-wage run read it instead of the cumulative record, so
// the record is declared here, below all three.
//
// The file has no header; the records follow the cumulative record's order
// (by personal number), one per employee. The name and birth date are kept
// in plain text even when the employee file holds them scrambled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

inline constexpr int kMonthSheetKeys = 400;  // keys 1 to 400

#pragma pack(push, 1)
struct tMonthSheet {
    PStr<5> personalNo;       // upper-cased as in the cumulative record
    PStr<5> primaryRelation;  // the employee's first personal number of a second relation
    PStr<30> name;
    PStr<8> birthDate;  // 'DDMMYYYY'
    PStr<4> birthNoSuffix;
    std::array<Real48, kMonthSheetKeys> amount;  // key k at amount[k - 1]

    // The amount of key 1 to 400; any other key is 0.
    long double Amount(int key) const {
        return key >= 1 && key <= kMonthSheetKeys ? static_cast<long double>(amount[static_cast<std::size_t>(key - 1)])
                                                  : 0.0L;
    }
    void SetAmount(int key, long double value) {
        if (key >= 1 && key <= kMonthSheetKeys) amount[static_cast<std::size_t>(key - 1)] = value;
    }
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tMonthSheet, 2457);

inline constexpr std::int32_t kMonthSheetSize = sizeof(tMonthSheet);

namespace month_sheet_detail {
// The labels of the amounts, "ML   1" to "ML 400", six characters each.
inline constexpr std::array<char, 6 * kMonthSheetKeys> kAmountCaptions = [] {
    std::array<char, 6 * kMonthSheetKeys> t{};
    for (int k = 1; k <= kMonthSheetKeys; ++k) {
        char* at = t.data() + 6 * (k - 1);
        at[0] = 'M';
        at[1] = 'L';
        at[2] = k >= 100 ? static_cast<char>('0' + k / 100) : ' ';
        at[3] = k >= 10 ? static_cast<char>('0' + k / 10 % 10) : ' ';
        at[4] = static_cast<char>('0' + k % 10);
        at[5] = ' ';
    }
    return t;
}();
inline constexpr int kHeaderFields = 5;
}  // namespace month_sheet_detail

inline constexpr std::array<RecordField, month_sheet_detail::kHeaderFields + kMonthSheetKeys> kMonthSheetFields = [] {
    std::array<RecordField, month_sheet_detail::kHeaderFields + kMonthSheetKeys> f{};
    f[0] = {.offset = offsetof(tMonthSheet, personalNo), .caption = "Osobní číslo"_cpv, .mask = "P", .width = 5, .row = 1};
    f[1] = {.offset = offsetof(tMonthSheet, primaryRelation), .caption = "Prvotní poměr"_cpv, .mask = "P", .width = 5, .row = 2};
    f[2] = {.offset = offsetof(tMonthSheet, name), .caption = "Jméno"_cpv, .mask = "X", .width = 30, .row = 3};
    f[3] = {.offset = offsetof(tMonthSheet, birthDate), .caption = "Datum narození"_cpv, .mask = "X", .width = 8, .row = 4, .dateDigits = 8};
    f[4] = {.offset = offsetof(tMonthSheet, birthNoSuffix), .caption = "Rodné číslo za lomítkem"_cpv, .mask = "X", .width = 4,
            .row = 5};
    for (int k = 1; k <= kMonthSheetKeys; ++k)
        f[static_cast<std::size_t>(month_sheet_detail::kHeaderFields + k - 1)] = {
            .offset = offsetof(tMonthSheet, amount) + 6 * static_cast<std::size_t>(k - 1),
            .caption = std::string_view(month_sheet_detail::kAmountCaptions.data() + 6 * (k - 1), 6),
            .mask = "########.##-R",
            .width = 12,
            .row = 5 + k};
    return f;
}();
ZIDO_RECORD_FIELDS(tMonthSheet, kMonthSheetFields);

// The file of a closed month: "mzso" + the month in two digits + the last
// two digits of the year + ".dta" (March 2026: "mzso0326.dta").
std::string MonthSheetFileName(int month, int year);

}  // namespace zido
