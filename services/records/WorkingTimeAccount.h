// The records of the working-time account that the net-wage run and the
// account share:
// - `tKpdMonthTotals` (31 bytes), one per employee in "mzkpd.wrk" of the
//   working folder, in ascending personal-number order: the month's worked
//   hours, earned wage, public-holiday hours and their compensation, as the
//   account's sorted listing totals them for the payslips;
// - `tKpdYear` (505 bytes), one per employee in the year table
//   "mzkpdnar.dta" of the data folder: six groups of the calendar months
//   1 to 12 and their sum (worked hours, earned wage, holiday hours,
//   holiday compensation, the hours and the fixed wage paid by the payroll
//   sheet's keys 2 and 112).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "services/common/Result.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

inline constexpr std::string_view kKpdYearFile = "mzkpdnar.dta";
// The account's settings in the data folder: its period ("mesz", "rokz",
// "mesk", "rokk") and the accounts of its postings.
inline constexpr std::string_view kKpdSettingsFile = "MZKPD_PAR.DTA";
inline constexpr int kKpdGroups = 6;
inline constexpr int kKpdSum = 13;  // the thirteenth value of a group

#pragma pack(push, 1)
struct tKpdMonthTotals {
    PStr<6> personalNo;
    Real48 workedHours;
    Real48 earnedWage;
    Real48 holidayHours;
    Real48 holidayCompensation;
};

struct tKpdYear {
    PStr<5> personalNo;
    PStr<30> name;
    // [group][month - 1], [group][12] the sum of the twelve months.
    Real48 values[kKpdGroups][kKpdSum];
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tKpdMonthTotals, 31);
ZIDO_RECORD_SIZE(tKpdYear, 505);

// The groups of a year record, in the order in which they lie.
enum class KpdGroup { WorkedHours, EarnedWage, HolidayHours, HolidayCompensation, FixedHours, FixedWage };

// The fields of the year table's record window: the personal number, the
// name, then each group's months 01 to 12 on rows 4 to 15 and its sum on
// row 17, the groups side by side.
inline constexpr auto kKpdYearFields = [] {
    constexpr std::string_view kMonthLabels[kKpdSum] = {" 01 ", " 02 ", " 03 ", " 04 ", " 05 ", " 06 ", " 07 ",
                                                        " 08 ", " 09 ", " 10 ", " 11 ", " 12 ", "SUMA"};
    constexpr int kColumns[kKpdGroups] = {2, 12, 22, 26, 43, 52};
    constexpr std::string_view kMasks[kKpdGroups] = {"###.##R", "#######R", "#.##R", "######R", "###.##R", "#######R"};
    // The headings above the groups: each column's on row 3, each pair's
    // on row 2, kept as the remarks of the first group's months 01 to 09.
    struct Heading {
        int column, row;
        std::string_view text;
    };
    constexpr Heading kHeadings[] = {{7, 3, "Hodiny"},        {17, 3, "Mzda"},           {25, 3, "Hod."},
                                     {29, 3, "Náhrada"_cpv},  {46, 3, "Hodiny"},         {55, 3, "Fixní mzda"_cpv},
                                     {10, 2, "Konto prac.d."}, {26, 2, "Svátky"_cpv},    {47, 2, "FIX (vyplacený)"_cpv}};
    std::array<RecordField, 2 + kKpdGroups * kKpdSum> fields{};
    fields[0] = {.offset = offsetof(tKpdYear, personalNo), .caption = "Osobní číslo   "_cpv, .mask = "P", .width = 5,
                 .row = 1, .helpColumn = 2, .helpRow = 3, .helpText = "Měs"_cpv};
    fields[1] = {.offset = offsetof(tKpdYear, name), .caption = "", .mask = "X", .width = 30, .column = 23, .row = 1};
    std::size_t at = 2;
    for (int g = 0; g < kKpdGroups; ++g)
        for (int m = 0; m < kKpdSum; ++m)
            fields[at++] = {.offset = offsetof(tKpdYear, values) + static_cast<std::size_t>(g * kKpdSum + m) * 6,
                            .caption = g == 0 ? kMonthLabels[m] : std::string_view(),
                            .mask = kMasks[g],
                            // The digits and the point of the mask, without its rounding mark.
                            .width = static_cast<int>(kMasks[g].size()) - 1,
                            .column = kColumns[g],
                            .row = m < 12 ? 4 + m : 17};
    for (std::size_t h = 0; h < std::size(kHeadings); ++h) {
        RecordField& f = fields[2 + h];
        f.helpColumn = kHeadings[h].column;
        f.helpRow = kHeadings[h].row;
        f.helpText = kHeadings[h].text;
    }
    return fields;
}();
ZIDO_RECORD_FIELDS(tKpdYear, kKpdYearFields);

// The values of month m (1 to 12) of a year record, by group.
using tKpdMonthValues = std::array<long double, kKpdGroups>;

// A new year record: the personal number and the name, every value 0.
tKpdYear NewKpdYear(std::string_view personalNo, std::string_view name);
// Month m (1 to 12) takes the six values; each group's sum becomes the sum
// of its twelve months.
void SetKpdMonth(tKpdYear& record, int month, const tKpdMonthValues& values);

// Writes month m of the employee's record of the year table `file` (a file
// of the data folder), found by the personal number (capitals or not);
// an employee without a record gets one appended. Another station's
// change of the same record meanwhile is read again and the month written
// into it, so that no other month is lost.
Status WriteKpdYearMonth(std::string_view file, std::string_view personalNo, std::string_view name, int month,
                         const tKpdMonthValues& values);

}  // namespace zido
