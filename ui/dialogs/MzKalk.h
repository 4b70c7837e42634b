// The date calculator of the payroll accountant ("Kalkulačka mzdové
// účetní", window TfMzKalk, the main menu's planning calendar): from two of
// start date, number of calendar days and end date it computes the third,
// and for the range it shows the weekday names of both ends and the counts
// of days off, working days and holidays from the holiday calendar.
//
// Which value is computed depends on the field being left and on whether
// it was left with Up:
//
//   field left       with Up                   otherwise
//   start date       end from start and count  count from start and end
//   number of days   start from end and count  end from start and count
//   end date         count from start and end  start from end and count
//
// Both ends count: 01.03.2026 to 31.03.2026 is 31 days. A range that runs
// backwards counts negatively, both ends again included (10.03.2026 to
// 01.03.2026 is -10 days); a count n of 0 or less gives the end at
// d(start) + n + 1, so a count of 0 ends on the day after the start.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "platform/forms/panel.h"
#include "services/common/Handover.h"

namespace zido {

// ---------------------------------------------------------------------------
// What the date calculator takes from the holiday calendar, a window of the
// company-data subsystem. That subsystem registers its hand-overs; until
// then the calendar opens nothing, and no weekday names and day counts are
// shown.

struct DayCounts {
    int days_off = 0;              // weekend days and holidays
    int working_days = 0;
    int holidays_on_weekdays = 0;  // holidays that are neither Saturday nor Sunday
};

namespace handover {
// The calendar window shown modally at a date ('DDMMYY', empty: none); the
// day the user confirmed as "day.month.year", empty when none.
inline constexpr Handover<std::string(std::string_view ddmmyy)> kCalendarPickDate{"TfKalendar.PickDate"};
// The Czech weekday name of a date 'DDMMYYYY'.
inline constexpr Handover<std::string(std::string_view ddmmyyyy)> kCalendarDayName{"TfKalendar.DayName"};
// The days of the range from..to ('DDMMYYYY', both ends included).
inline constexpr Handover<DayCounts(std::string_view from, std::string_view to)> kCalendarCountDays{
    "TfKalendar.CountDays"};
}  // namespace handover

// ---------------------------------------------------------------------------
// The computations, on the texts of the three fields.

// The day number of a typed date (a four-digit year as typed, a two-digit
// one by the century window); nothing when it cannot be read.
std::optional<long> TypedDateDays(std::string_view typed);
// The typed date as 'DDMMYYYY'; nothing when it cannot be read.
std::optional<std::string> TypedDate8(std::string_view typed);
// The date of a day number written 'DD.MM.YYYY'; empty outside 1901..2099.
std::string DottedDateOfDays(long days);

// Each returns the new text of the field it computes, or nothing when the
// field stays as it is (a date that cannot be read).
// The count of days from start to end, both ends counted (an empty end
// date counts as the start date).
std::optional<std::string> CountFromRange(std::string_view start, std::string_view end);
// The end date from the start and the count (an empty count is 1).
std::optional<std::string> EndFromStart(std::string_view start, std::string_view count);
// The start date from the end and the count (an empty count is 1).
std::optional<std::string> StartFromEnd(std::string_view end, std::string_view count);

// The day-count line: "Soboty a Neděle:" days off "  Všední:" working
// days " Svatky:" holidays, each number with the mask "###@".
std::string DayCountText(const DayCounts& counts);

// ---------------------------------------------------------------------------

class TfMzKalk : public forms::Form {
public:
    TfMzKalk();

    // Shows the window modally with the focus in the start date; the three
    // fields keep what they held at the last closing.
    void Run();

    forms::Label& Label1;
    forms::Edit& odedne;  // "Počáteční den (DDMMRRRR) : "
    forms::Label& lOd;    // the weekday of the start date
    forms::Label& Label2;
    forms::Edit& pocetkd;  // "Počet kal.dní : "
    forms::Label& lPocKD;  // the day counts
    forms::Label& Label3;
    forms::Edit& doDne;  // "Konečný den (DDMMRRRR):"
    forms::Label& lDo;   // the weekday of the end date
    forms::Panel& Panel1;
    forms::Memo& Memo1;  // the key help

private:
    enum class Field { kStart, kCount, kEnd };
    forms::Edit& EditOf(Field field);
    void FieldKeyDown(Field field, int& key, forms::ShiftState shift);
    void FieldExit(Field field);
    void PickDate(forms::Edit& field);
    void Calculator();
    // The weekday names and the day counts of the range.
    void RefreshLabels();

    // The last key pressed in one of the three fields.
    int last_key_ = 0;
    // What the start and the end held when the cursor came into them: a
    // date refused when the field is left is put back.
    std::string heldStart_, heldEnd_;
    bool opening_ = false;
};

// The one date calculator of the program.
TfMzKalk& fMzKalk();

// Gives the main menu its planning calendar (the date calculator shown
// modally).
void InstallDateCalculator();

}  // namespace zido
