// The holiday calendar: one bit per day from Monday 2 January 1995 on, set
// for Saturdays, Sundays and public holidays, kept in "KALENDAR.DTA" of the
// data folder, with the working-day arithmetic every payroll module asks
// (svatky, pracovni, DejDen) and the calendar window TfKalendar ("Kalendář"),
// the date picker of the whole program, where F5 marks or unmarks a day off.
//
// The file: 2000 bytes, no header, 16,000 days; the bit of day index i is
// bit (i mod 8) of byte (i div 8), bit 0 the least significant; a set bit is
// a day off. An older file of 1000 bytes (8000 days) is widened on loading.
// In memory the bitmap has one byte more (index 16,000 can be marked but is
// never saved); any other index reads as a working day.
//
// Seeding at the first use of a data folder: weekends for a missing file,
// then the Czech public holidays of every year from 2000 that the bitmap
// holds: Easter Monday, Good Friday from 2016 (both computed, never from a
// table), and the fixed days (1 January, 1 May, 8 May, 5 and 6 July,
// 28 September, 28 October, 17 November, 24 to 26 December). The fixed days
// are seeded only while 1 January 2016 is a working day in the file, so a
// file that has them keeps the days a user unmarked.
//
// Saving: several stations share the file. A station remembers the days it
// changed with F5; when the window closes after a change it locks the file
// for writing, reads it as it is then, puts only its own changed days onto
// it and writes it whole through a temporary file renamed into place. The
// other stations' changes survive, and the station takes them over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/forms/button.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "ui/dialogs/MzKalk.h"

namespace zido {

inline constexpr std::string_view kCalendarFile = "KALENDAR.DTA";
inline constexpr int kCalendarDays = 16000;                 // days of the file
inline constexpr std::size_t kCalendarFileBytes = 2000;
inline constexpr std::size_t kOldCalendarFileBytes = 1000;  // 8000 days
// Weekends are seeded up to this index (14 October 2038).
inline constexpr int kLastSeededWeekend = 15991;
// Public holidays are seeded from this year on (the first year of the
// bitmap), each year with the holidays of the law then in force.
inline constexpr int kFirstHolidayYear = 1995;
// The year from which 28 September and 17 November are public holidays
// (law 245/2000 Sb., in force from 9 August 2000; until then law 204/1990
// Sb. knew neither).
inline constexpr int kHolidayLaw2000Year = 2000;
// Good Friday is a public holiday from this year on.
inline constexpr int kFirstGoodFridayYear = 2016;

// Easter Sunday of a Gregorian year as its day number (Gauss's rule with
// the century terms, so for any year the day numbers hold).
long EasterSundayDays(int year);
// Easter Monday of a year as 'DDMMYYYY'.
std::string EasterMonday(int year);

// The bitmap and its arithmetic, without a window.
class tHolidayCalendar {
public:
    // The day number of Monday 2 January 1995 (index 0).
    static long Base();

    // The bitmap of the file (a full path) by its size, then the seeded
    // holidays; a missing or empty file gives the weekends. Any other size
    // than 1000 or 2000 bytes is not read (no weekends then). Returns 0 or
    // the error code of a file that exists and cannot be read.
    int Load(std::string_view path);
    // Writes the days changed since the last load or save onto the file as
    // it is now, under the file's write lock and through a temporary file;
    // the bitmap then is the file's. 0 or the error code; nothing changed
    // writes nothing.
    int Save(std::string_view path);

    // The bit of a day given by its day number: true for a day off.
    bool IfBit(long days) const { return IndexBit(days - Base()); }
    void SetBit(long days) { SetIndex(days - Base(), true); }
    void DelBit(long days) { SetIndex(days - Base(), false); }
    // Turns a day over and remembers it as this station's change.
    void Toggle(long days);
    bool Changed() const { return !changes_.empty(); }

    // The days from..to, both included ('DDMMYY' or 'DDMMYYYY'): days off,
    // working days, days off that are neither Saturday nor Sunday. All 0
    // when `to` lies before `from` or a date cannot be read.
    DayCounts Svatky(std::string_view from, std::string_view to) const;
    // The date n working days from `date` (n != 0); 'DDMMYY' from 2000 on,
    // 'DDMMYYYY' before, and 'DDMMYYYY' whenever the input was longer than
    // six characters.
    std::string Pracovni(std::string_view date, int n) const;
    // The Czech weekday name of a date; empty when it cannot be read.
    static std::string DejDen(std::string_view date);

    // The bytes the file gets.
    std::string FileBytes() const;

private:
    bool IndexBit(long i) const;
    void SetIndex(long i, bool on);
    void SeedWeekends(long from);
    void SeedHolidays();
    // Widens or takes the bytes of a file as Load reads them; false for a
    // size that is not read.
    bool TakeFileBytes(std::string_view bytes);

    std::array<std::uint8_t, kCalendarFileBytes + 1> bits_{};
    std::map<long, bool> changes_;  // index -> the value this station set
};

// The calendar window (form "fKalendar"), one for the whole run.
class TfKalendar : public forms::Form {
public:
    TfKalendar();

    // ---- what the other modules call ----
    void svatky(std::string_view from, std::string_view to, std::int32_t& daysOff, std::int32_t& workingDays,
                std::int32_t& weekdayHolidays);
    void pracovni(std::string_view date, int n, std::string& result);
    // The picker: an empty date is today; the result is 'DD.MM.YY', empty
    // after Esc.
    void DejDatum(std::string_view date, std::string& result);
    void DejDen(std::string_view date, std::string& name);
    // Saves the days changed with F5 (see tHolidayCalendar::Save).
    void done();
    void set_bit(long days);
    void del_bit(long days);
    bool if_bit(long days);
    // Draws the month of currentDate into the grid.
    void Vykresli();
    // The bitmap of the data folder, loaded at its first use.
    tHolidayCalendar& Calendar();

    // ---- state the callers read and set ----
    std::string currentDate;
    std::string chosenDate;      // 'DD.MM.YY'
    std::string chosenDateLong;  // the three boxes joined with "."

    // ---- controls ----
    forms::Label& Label1;  // "Den:"
    forms::Label& Label2;  // "Měsíc:"
    forms::Label& Label3;  // "Rok:"
    forms::Label& lMes;    // the month's name
    forms::ComboBox& CB1;  // day
    forms::ComboBox& CB2;  // month
    forms::ComboBox& CB3;  // year
    forms::Button& BitBtn1;
    forms::Memo& Memo1;
    // The cell of a column (weekday 0..6) and a row (0: the names, 1..6).
    forms::Edit& Cell(int column, int row) { return *cells_[static_cast<std::size_t>(column * kRows + row)]; }

private:
    static constexpr int kColumns = 7, kRows = 7;

    void CellKeyDown(int tag, int& key, forms::ShiftState shift);
    void DatClick(int tag);
    void CellEnter(int tag);
    void CellExit(int tag);
    void ComboKeyDown(int& key, forms::ShiftState shift);
    void CB1Change();
    void CB2Change();
    void CB3Change();
    // Takes the date of the three boxes and closes.
    void ok();
    // The day a cell shows (0: none).
    int DayOfCell(int tag);
    // Moves to another month by an arrow key that leaves the month.
    void ChangeMonth(bool forward);
    int ShownDay() const;
    int ShownMonth() const;
    int ShownYear() const;
    void FillDayItems(int month, int year);

    std::array<forms::Edit*, kColumns * kRows> cells_{};
    tHolidayCalendar calendar_;
    std::string loaded_from_;  // the file the bitmap was loaded from
    bool loaded_ = false;
    bool changed_ = false;
};

// The one calendar window of the program.
TfKalendar& fKalendar();

// Gives the program the calendar: the date calculator's weekday names, day
// counts and date picker.
void InstallCalendar();

}  // namespace zido
