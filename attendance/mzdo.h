// The attendance recapitulation of a month ("MZDO<MM><RR>.dta", one
// tAttendanceRecap per employee, services/records/AttendanceRecap.h): the
// window Tdomz through which the attendance processing writes the file and
// the recapitulation window shows and corrects it.
//
//     Tdomz& recap = fdomz();
//     recap.OpenRecap("MZDO0326.dta");   // the data folder's file, read-locked
//     int row = recap.FindKey("00015");  // by the personal number
//     if (row >= 1) { recap.ReadRecord(row); ... recap.Record() ... }
//     recap.CloseRecap();
//
// The file is always the data folder's: a folder in front of the name is
// dropped. Its period gives the two headers above the four day maps of the
// edit window: the weekdays and the day numbers of the month.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/records/AttendanceRecap.h"
#include "ui/soub/Soub.h"

namespace zido {

class Tdomz : public TfSoub {
public:
    Tdomz();

    // Opens the recap of the month the name gives (its last 12 characters:
    // month characters 5-6, year "20" + 7-8); nothing is shown. A missing
    // file is made empty.
    void OpenRecap(std::string_view name);
    // Closes the file and lets go of its lock; nothing is written.
    void CloseRecap();

    const tAttendanceRecap& Record() const { return rec_; }
    tAttendanceRecap& Buffer() { return rec_; }
    // The record of every field's empty value.
    const tAttendanceRecap& Blank() const { return blank_; }
    const std::string& Month() const { return month_; }  // 'MM'
    const std::string& Year() const { return year_; }    // 'YYYY'
    // " po út st ..." and " 1  2  3 ... 10 11 ...", three characters a day.
    const std::string& WeekdayHeader() const { return weekdays_; }
    const std::string& DayHeader() const { return day_numbers_; }

    // The three prints of the recap (Ctrl+O, Ctrl+P, Ctrl+K): the day
    // listing "Doch_mz", the overview "mzdopreh", the short listing
    // "Dochmzkr", each written and shown.
    void A1Click();
    void b1Click();
    void c1Click();

    void RecordKey(int row, std::string& key) override;
    // A record whose texts were stored shorter than their fields reads as
    // if filled up with blanks.
    void ReadRecord(int n) override;

private:
    std::vector<tAttendanceRecap> AllRecaps();
    void PrintLines(std::string_view report, const std::vector<std::string>& lines);

    tAttendanceRecap rec_{};
    tAttendanceRecap shown_{};
    tAttendanceRecap blank_{};
    std::string month_, year_, weekdays_, day_numbers_;
};

// The one recapitulation window of the program.
Tdomz& fdomz();

// The weekday header of a month ('MM', 'YYYY'): for each day a blank and
// the first two letters of its weekday.
std::string RecapWeekdayHeader(std::string_view month, std::string_view year, int days);
// The day-number header: for each day a blank and the number, then a blank
// for days 1 to 9; a blank and the two digits from day 10 on.
std::string RecapDayHeader(int days);

}  // namespace zido
