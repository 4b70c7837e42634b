// The shift plans of the attendance side ("Doplany.dta" in the data folder,
// 165-byte records): for one year, month and shift group the start and end
// of the morning, afternoon and night shifts (hours.minutes, 7.30 is 7:30),
// the break and the correction in minutes, and which shift each day of the
// month has ("R" morning, "O" afternoon, "N" night, blank a free day).
//
// The record is read by the employee list when it creates the attendance
// file of a month, and kept by the shift-plan window of the attendance
// side, so it is declared here, below both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/common/text.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

#pragma pack(push, 1)
struct tShiftPlan {
    PStr<7> key;  // year (4 digits), month (2 digits), group letter: "202603A"
    Real48 morningFrom, morningTo;
    Real48 afternoonFrom, afternoonTo;
    Real48 nightFrom, nightTo;
    std::int32_t breakMinutes;
    std::int32_t correction;  // minutes
    PStr<1> days[31];         // "R", "O", "N" or a blank (a free day)
    PStr<50> note;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tShiftPlan, 165);

inline constexpr std::string_view kShiftPlanFile = "Doplany.dta";
// The window that keeps the file, by whose name the readers open it
// (OpenCodeList of registers/CodeListLookup.h).
inline constexpr std::string_view kShiftPlanWindow = "fDoPlanSm";
// The key of a deleted plan; such records stay until the next sort.
inline constexpr std::string_view kDeletedShiftPlan = ".......";

// The room of a day's label (its weekday in the plan's month, shown once
// the morning start is left), over the blanks of the day's caption.
inline constexpr std::string_view kShiftPlanDayLabelRoom = "       ";

inline constexpr RecordField kShiftPlanFields[] = {
    {.offset = offsetof(tShiftPlan, key), .caption = "Plán RRRRMMS   "_cpv, .mask = "P", .width = 7, .row = 1,
     .helpColumn = 65, .helpRow = 38, .helpText = "F10-opis plánu"_cpv},
    {.offset = offsetof(tShiftPlan, morningFrom), .caption = "Ranní od HH.MM "_cpv, .mask = "##.##R", .width = 5, .row = 2},
    {.offset = offsetof(tShiftPlan, morningTo), .caption = "do HH.MM ", .mask = "##.##R", .width = 5, .column = 40, .row = 2},
    {.offset = offsetof(tShiftPlan, afternoonFrom), .caption = "Odpol.od HH.MM ", .mask = "##.##R", .width = 5, .row = 3},
    {.offset = offsetof(tShiftPlan, afternoonTo), .caption = "do HH.MM ", .mask = "##.##R", .width = 5, .column = 40, .row = 3},
    {.offset = offsetof(tShiftPlan, nightFrom), .caption = "Noční od HH.MM "_cpv, .mask = "##.##R", .width = 5, .row = 4},
    {.offset = offsetof(tShiftPlan, nightTo), .caption = "do HH.MM ", .mask = "##.##R", .width = 5, .column = 40, .row = 4},
    {.offset = offsetof(tShiftPlan, breakMinutes), .caption = "Přest.v min.   "_cpv, .mask = "##I", .width = 2, .row = 5},
    {.offset = offsetof(tShiftPlan, correction), .caption = "Korekce min.   ", .mask = "##I", .width = 2, .row = 6},
    {.offset = offsetof(tShiftPlan, days) + 0, .caption = " 1          ", .mask = "X", .width = 1, .row = 7,
     .helpColumn = 6, .helpRow = 7, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 2, .caption = " 2          ", .mask = "X", .width = 1, .row = 8,
     .helpColumn = 6, .helpRow = 8, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 4, .caption = " 3          ", .mask = "X", .width = 1, .row = 9,
     .helpColumn = 6, .helpRow = 9, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 6, .caption = " 4          ", .mask = "X", .width = 1, .row = 10,
     .helpColumn = 6, .helpRow = 10, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 8, .caption = " 5          ", .mask = "X", .width = 1, .row = 11,
     .helpColumn = 6, .helpRow = 11, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 10, .caption = " 6          ", .mask = "X", .width = 1, .row = 12,
     .helpColumn = 6, .helpRow = 12, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 12, .caption = " 7          ", .mask = "X", .width = 1, .row = 13,
     .helpColumn = 6, .helpRow = 13, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 14, .caption = " 8          ", .mask = "X", .width = 1, .row = 14,
     .helpColumn = 6, .helpRow = 14, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 16, .caption = " 9          ", .mask = "X", .width = 1, .row = 15,
     .helpColumn = 6, .helpRow = 15, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 18, .caption = "10          ", .mask = "X", .width = 1, .row = 16,
     .helpColumn = 6, .helpRow = 16, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 20, .caption = "11          ", .mask = "X", .width = 1, .row = 17,
     .helpColumn = 6, .helpRow = 17, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 22, .caption = "12          ", .mask = "X", .width = 1, .row = 18,
     .helpColumn = 6, .helpRow = 18, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 24, .caption = "13          ", .mask = "X", .width = 1, .row = 19,
     .helpColumn = 6, .helpRow = 19, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 26, .caption = "14          ", .mask = "X", .width = 1, .row = 20,
     .helpColumn = 6, .helpRow = 20, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 28, .caption = "15          ", .mask = "X", .width = 1, .row = 21,
     .helpColumn = 6, .helpRow = 21, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 30, .caption = "16          ", .mask = "X", .width = 1, .row = 22,
     .helpColumn = 6, .helpRow = 22, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 32, .caption = "17          ", .mask = "X", .width = 1, .row = 23,
     .helpColumn = 6, .helpRow = 23, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 34, .caption = "18          ", .mask = "X", .width = 1, .row = 24,
     .helpColumn = 6, .helpRow = 24, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 36, .caption = "19          ", .mask = "X", .width = 1, .row = 25,
     .helpColumn = 6, .helpRow = 25, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 38, .caption = "20          ", .mask = "X", .width = 1, .row = 26,
     .helpColumn = 6, .helpRow = 26, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 40, .caption = "21          ", .mask = "X", .width = 1, .row = 27,
     .helpColumn = 6, .helpRow = 27, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 42, .caption = "22          ", .mask = "X", .width = 1, .row = 28,
     .helpColumn = 6, .helpRow = 28, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 44, .caption = "23          ", .mask = "X", .width = 1, .row = 29,
     .helpColumn = 6, .helpRow = 29, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 46, .caption = "24          ", .mask = "X", .width = 1, .row = 30,
     .helpColumn = 6, .helpRow = 30, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 48, .caption = "25          ", .mask = "X", .width = 1, .row = 31,
     .helpColumn = 6, .helpRow = 31, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 50, .caption = "26          ", .mask = "X", .width = 1, .row = 32,
     .helpColumn = 6, .helpRow = 32, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 52, .caption = "27          ", .mask = "X", .width = 1, .row = 33,
     .helpColumn = 6, .helpRow = 33, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 54, .caption = "28          ", .mask = "X", .width = 1, .row = 34,
     .helpColumn = 6, .helpRow = 34, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 56, .caption = "29          ", .mask = "X", .width = 1, .row = 35,
     .helpColumn = 6, .helpRow = 35, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 58, .caption = "30          ", .mask = "X", .width = 1, .row = 36,
     .helpColumn = 6, .helpRow = 36, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, days) + 60, .caption = "31          ", .mask = "X", .width = 1, .row = 37,
     .helpColumn = 6, .helpRow = 37, .helpText = kShiftPlanDayLabelRoom},
    {.offset = offsetof(tShiftPlan, note), .caption = "Pozn. ", .mask = "X", .width = 50, .row = 38},
};
ZIDO_RECORD_FIELDS(tShiftPlan, kShiftPlanFields);

// The key of the plan of a group in a month ('YYYY', 'MM' and the group's
// letter). The keys are searched upper-cased, so the letter is too: a
// group typed in lower case finds its plan.
inline std::string ShiftPlanKey(std::string_view year, std::string_view month, char group) {
    return std::string(year) + std::string(month) + UpperCz(std::string(1, group));
}

}  // namespace zido
