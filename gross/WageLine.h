// One gross-wage line of the processed month (171 bytes): one employee, one
// wage type, the days and hours it covers, the inputs of its computation and
// up to eight payroll-sheet keys with their amounts. The records of
// "MzHM.dta", "mzhm_a.dta", the month archives "Mzhm<yyyy>.0<mm>", "mzdy.wrk"
// and the working-time account's "MZ<mm><yyyy>.dta".
//
// A deleted line is the empty line with the personal number "ZRUŠ.": deleting
// never shortens a file, and readers skip it because no employee has that
// number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

#pragma pack(push, 1)
struct tWagePair {
    std::uint16_t key;  // payroll-sheet key 1 to 400; 0 with amount 0: empty
    Real48 amount;
};
struct tWageLine {
    PStr<5> personalNo;      // "ZRUŠ.": a deleted line
    std::uint16_t wageType;  // 1 to 96
    PStr<5> costCentre;
    PStr<4> fromToDays;      // 'DDDD', first and last day; blanks when not given
    std::uint16_t daysKey;
    Real48 days;
    std::uint16_t hoursKey;
    Real48 hours;
    Real48 rate;
    Real48 quantity;
    Real48 percent;
    // basic wage, bonus, personal evaluation, supplement, holiday pay,
    // social benefits, compensation, other (the usual content of each pair)
    tWagePair pairs[8];
    Real48 sickSlipNo;       // the slip of a sick-leave line (wage types 30 to 32)
    Real48 spareAmount;      // always written as 0, read by nobody
    PStr<20> jobOrder;
    PStr<20> reserve;        // type 16: health top-up; attendance lines: absence code
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tWageLine, 171);

// The 31 fields of a line as the gross-wage window declares them: caption,
// mask, place in the edit window, and the place of the text the window
// shows beside a field (the employee's name, the wage type's name, the key
// names, the employee's summary).
inline constexpr RecordField kWageLineFields[] = {
    {.offset = offsetof(tWageLine, personalNo), .caption = "Os.číslo "_cpv, .mask = "P", .width = 5, .row = 1, .helpColumn = 20, .helpRow = 1},
    {.offset = offsetof(tWageLine, wageType), .caption = "TM ", .mask = "@@W", .width = 2, .row = 6, .helpColumn = 10, .helpRow = 6},
    // The centre and the days stand right of the wage type's whole name.
    {.offset = offsetof(tWageLine, costCentre), .caption = "Střed."_cpv, .mask = "P", .width = 5, .column = 43, .row = 6, .helpColumn = 57, .helpRow = 6},
    {.offset = offsetof(tWageLine, fromToDays), .caption = "Od dne do dne  DDDD", .mask = "X", .width = 4, .column = 82, .row = 6},
    {.offset = offsetof(tWageLine, daysKey), .caption = "KL dny   ", .mask = "@@@W", .width = 3, .row = 10},
    {.offset = offsetof(tWageLine, days), .caption = "Dny          ", .mask = "####.#R", .width = 6, .column = 16, .row = 10, .helpColumn = 2, .helpRow = 2},
    {.offset = offsetof(tWageLine, hoursKey), .caption = "KL hod.  ", .mask = "@@@W", .width = 3, .row = 11, .helpColumn = 13, .helpRow = 7},
    {.offset = offsetof(tWageLine, hours), .caption = "Hodiny       ", .mask = "####.##R", .width = 7, .column = 16, .row = 11, .helpColumn = 2, .helpRow = 3},
    {.offset = offsetof(tWageLine, rate), .caption = "Sazba        ", .mask = "#####.##R", .width = 8, .row = 12, .helpColumn = 13, .helpRow = 4},
    {.offset = offsetof(tWageLine, quantity), .caption = "Množství     "_cpv, .mask = "######.##R", .width = 9, .row = 13, .helpColumn = 72, .helpRow = 3},
    {.offset = offsetof(tWageLine, percent), .caption = "%            ", .mask = "###.##R", .width = 6, .row = 14, .helpColumn = 73, .helpRow = 4},
    {.offset = offsetof(tWageLine, pairs[0].key), .caption = "KL z.mz. ", .mask = "@@@W", .width = 3, .row = 15, .helpColumn = 28, .helpRow = 24},
    {.offset = offsetof(tWageLine, pairs[0].amount), .caption = "Základ.mzda  "_cpv, .mask = "#######.##R", .width = 10, .column = 16, .row = 15, .helpColumn = 73, .helpRow = 5},
    {.offset = offsetof(tWageLine, pairs[1].key), .caption = "KL prém. "_cpv, .mask = "@@@W", .width = 3, .row = 16, .helpColumn = 28, .helpRow = 13},
    {.offset = offsetof(tWageLine, pairs[1].amount), .caption = "Prémie       "_cpv, .mask = "#######.##R", .width = 10, .column = 16, .row = 16},
    {.offset = offsetof(tWageLine, pairs[2].key), .caption = "KL os.oh.", .mask = "@@@W", .width = 3, .row = 17, .helpColumn = 28, .helpRow = 14},
    {.offset = offsetof(tWageLine, pairs[2].amount), .caption = "Osobní ohod. "_cpv, .mask = "#######.##R", .width = 10, .column = 16, .row = 17},
    {.offset = offsetof(tWageLine, pairs[3].key), .caption = "KL přípl."_cpv, .mask = "@@@W", .width = 3, .row = 18, .helpColumn = 28, .helpRow = 15},
    {.offset = offsetof(tWageLine, pairs[3].amount), .caption = "Příplatek    "_cpv, .mask = "#######.##R", .width = 10, .column = 16, .row = 18},
    {.offset = offsetof(tWageLine, pairs[4].key), .caption = "KL dovol.", .mask = "@@@W", .width = 3, .row = 19, .helpColumn = 28, .helpRow = 16},
    {.offset = offsetof(tWageLine, pairs[4].amount), .caption = "Dovolená     "_cpv, .mask = "#######.##R", .width = 10, .column = 16, .row = 19},
    {.offset = offsetof(tWageLine, pairs[5].key), .caption = "KL soc.d.", .mask = "@@@W", .width = 3, .row = 20, .helpColumn = 28, .helpRow = 17},
    {.offset = offsetof(tWageLine, pairs[5].amount), .caption = "Soc.dávky    "_cpv, .mask = "#######.##R", .width = 10, .column = 16, .row = 20},
    {.offset = offsetof(tWageLine, pairs[6].key), .caption = "KL náhr. "_cpv, .mask = "@@@W", .width = 3, .row = 21, .helpColumn = 28, .helpRow = 18},
    {.offset = offsetof(tWageLine, pairs[6].amount), .caption = "Náhrady      "_cpv, .mask = "#######.##R", .width = 10, .column = 16, .row = 21},
    {.offset = offsetof(tWageLine, pairs[7].key), .caption = "KL ost.  ", .mask = "@@@W", .width = 3, .row = 22, .helpColumn = 28, .helpRow = 19},
    {.offset = offsetof(tWageLine, pairs[7].amount), .caption = "Ostatní      "_cpv, .mask = "#######.##R", .width = 10, .column = 16, .row = 22},
    {.offset = offsetof(tWageLine, sickSlipNo), .caption = "Nemoc.lístek "_cpv, .mask = "@@@@@@R", .width = 6, .row = 23},
    {.offset = offsetof(tWageLine, spareAmount), .caption = "xxx          ", .mask = "@@@@@@@R", .width = 7, .column = 16, .row = 9, .access = FieldAccess::Hidden},
    {.offset = offsetof(tWageLine, jobOrder), .caption = "Zakáz."_cpv, .mask = "X", .width = 20, .column = 35, .row = 7},
    {.offset = offsetof(tWageLine, reserve), .caption = "Rez          ", .mask = "X", .width = 20, .column = 16, .row = 12, .access = FieldAccess::Hidden},
};
ZIDO_RECORD_FIELDS(tWageLine, kWageLineFields);
inline constexpr int kWageLineFieldCount = static_cast<int>(std::size(kWageLineFields));

inline constexpr std::string_view kDeletedLineMark = "ZRUŠ."_cpv;
inline constexpr std::string_view kWageLineFile = "MzHM.dta";
inline constexpr std::string_view kWageSortFile = "Mzhm.srt";
inline constexpr std::string_view kWageWorkFile = "mzdy.wrk";

// The empty line: its texts blanks to their full width, its numbers 0.
tWageLine EmptyWageLine();
// The deleted line: the empty line with the personal number "ZRUŠ.".
tWageLine DeletedWageLine();
bool IsDeletedLine(const tWageLine& line);
// The payroll-sheet amounts of a line as the net-wage run takes them: the
// days and the hours under their keys, the eight pairs, and of wage type 16
// the amounts of its reserve text (characters 5 to 9 under key 339, 15 to
// 19 under key 239, each only when not 0); a key 0 gives nothing.
void ForEachSheetAmount(const tWageLine& line, const std::function<void(int key, Real48 amount)>& each);
// The second file of gross-wage lines, written by no part of this program:
// the net-wage run merges it after "MzHM.dta", and the meal vouchers and a
// new hire's average count its lines of the employees whose gross method is
// not 0. One file for all three, so that the days counted are those of the
// lines paid. (The program's older name of the gross-wage file, "mzdy",
// still stands in the run's protocol line "mzdy.dta+ps.dta->vse.wrk".)
inline constexpr std::string_view kSecondWageLineFile = "mzhm_a.dta";

}  // namespace zido
