// Dates and times as text.
//
// Records hold dates as 'DDMMYY', 'DDMMYYYY' or 'YYMMDD', screens and reports
// show 'DD.MM.YY' or 'DD.MM.YYYY', XML files want 'YYYY-MM-DD', and users type
// dates in many ways ('5.3.24', '05-03-2024', '050324'). These routines
// convert between the forms, read typed dates and times, check them, and give
// a day number for date arithmetic. None of them throws: an unusable input
// gives blanks.
//
// Century window: a two-digit year below 40 means 20YY, from 40 on 19YY.
// Every routine that widens a two-digit year applies it.
//
// Day number: days counted from 30 December 1899 as day 0 (1 January 1901 is
// day 367), valid for the years 1901 to 2099, where every fourth year is a
// leap year.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace zido {

namespace os {
struct DateTime;
}

// The lengths of the months January to December in a common year.
inline constexpr std::array<std::uint8_t, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The program-wide table of month lengths (MonthDays): the modules read the
// days of a month from it and set its February for the year they work in
// (the calendar window for the year it shows, the gross-wage set-ups for the
// processing year, the month closing, the reports of a year). It starts as
// kMonthLengths. The date routines below count February by the year of each
// date themselves and never change the table, so a module's February stays
// as the module set it.
class tMonthDays {
public:
    // The days of month 1 to 12; 0 for any other month.
    int operator[](int month) const;
    // February: 29 or 28 days (any other number is held to 28 .. 29).
    void SetFebruary(int days);
    // February for a year: 29 days when the year (two or four digits) is
    // divisible by 4, otherwise 28, as for every year from 1901 to 2099.
    void SetFebruaryFor(long year);

private:
    std::array<std::uint8_t, 12> days_ = kMonthLengths;
};

// The one table of the program.
tMonthDays& MonthDays();

// Today as 'DD.MM.YY' from the program's clock, or of the moment given.
std::string TodayText();
std::string TodayText(const os::DateTime& now);
// The time of day as 'HH:MM:SS' on the 24-hour clock from the program's
// clock, or of the moment given.
std::string TimeNowText();
std::string TimeNowText(const os::DateTime& now);
// The 24-hour 'HH:MM:SS' of a system time text such as '9:05:00',
// '12:05:00 AM' or '1:05:07 PM': an AM/PM marker and the character before it
// are cut off and the hour is turned into the 24-hour clock.
std::string TimeText24(std::string_view systemTime);

// 'AABBCC' -> 'CCBBAA': turns 'YYMMDD' into 'DDMMYY' and back.
std::string SwapDate6(std::string_view date);
// 'DDMMYY' -> 'DD.MM.YY' after RepairDate6; no date gives 8 blanks.
std::string DateWithDots(std::string_view date);
// A lower-case 'l' in place 1 or 5 becomes '1', a capital 'O' there '0';
// '000000' becomes 6 blanks.
std::string RepairDate6(std::string_view date);
// 'DD.MM.YY' -> 'DDMMYY': dots removed from the first 8 characters, 6 kept.
std::string DateWithoutDots(std::string_view date);
// 'DD.MM.YY' -> 'DDMMYY', 'HH:MM:SS' -> 'HHMMSS' (characters 1-2, 4-5, 7-8).
std::string Compact8To6(std::string_view text);
// 'HHMMSS' -> 'HH:MM:SS'.
std::string TimeWithColons(std::string_view time);
// 'YYYYMMDD' -> 'DD.MM.YYYY'.
std::string YyyymmddToDotted(std::string_view date);
// 'DDMMYY' -> 'DD.MM.YYYY' by the century window; no date gives 10 blanks.
std::string DdmmyyToDotted(std::string_view date);
// 'DDMMYYYY' -> 'DD.MM.YYYY'; no date (blank or zeros) gives 10 blanks.
std::string DdmmyyyyToDotted(std::string_view date);
// 'YYMMDD' -> 'YYYYMMDD' by the century window; a blank date gives 8 blanks,
// '000000' gives '00000000'; other lengths are returned unchanged.
std::string YymmddToYyyymmdd(std::string_view date);
// 'DDMMYY' -> 'DDMMYYYY' by the century window; a blank date gives 8 blanks,
// '000000' gives '00000000'; other lengths are returned unchanged.
std::string DdmmyyToDdmmyyyy(std::string_view date);
// 'DDMMYYYY' -> 'DDMMYY'; other lengths are returned unchanged.
std::string DdmmyyyyToDdmmyy(std::string_view date);
// 'YYMMDD' -> 'YYYY' sep 'MM' sep 'DD' by the century window; a blank or
// '000000' date gives an empty text.
std::string YymmddToIso(std::string_view date, std::string_view sep);
// 'DDMMYYYY' -> 'YYYYMMDD'.
std::string DdmmyyyyToYyyymmdd(std::string_view date);
// 'YYYYMMDD' -> 'DDMMYYYY'.
std::string YyyymmddToDdmmyyyy(std::string_view date);
// Days of the month (1 to 12) in the year, February 29 days in the leap
// years of the Gregorian calendar; 0 for another month.
int DaysOfMonth(int month, int year);
// A typed date -> 'YYYY-MM-DD'; an empty or unusable date gives an empty text,
// and so does a text with a sign that is neither a digit nor one of the
// separators ", - . /" ('0101xx99' is no date). A caller tells the two apart
// by the text: what holds more than blanks and gives nothing is refused.
std::string DateToIso(std::string_view typed);
// A date of the records, 'DDMMYYYY' with its four-digit year (blanks, dots
// or other signs between the digits passed over, as in 'DD.MM.YYYY'), ->
// 'YYYY-MM-DD' for a filing. The records keep "no date" as blanks or zeros;
// that, and any text that is no day of the calendar, gives an empty text,
// so that a filing never carries a date that is none.
std::string StoredDateToIso(std::string_view date);
// The words of a refusal of a date that is none, naming the fields of the
// record it comes from with their stored values ("prázdné" for blanks):
// "chybí platné datum narození (Dat.nar. 00000000)".
std::string MissingDateText(std::string_view what,
                            std::initializer_list<std::pair<std::string_view, std::string_view>> fields);
// 'DDMMYYYY' (or 'DDMMYY', by the century window) plus n days (n may be
// negative) -> 'DDMMYYYY'. No date, an unusable date or a result outside
// 1901..2099 gives 8 blanks.
std::string AddDays(std::string_view date, long n);

// The day number of 'DDMMYY' (century window) or 'DDMMYYYY'; for years before
// 1901 only the day of the year. Any other text gives 0.
long DateToDays(std::string_view date);
// The date of a day number: 'DDMMYY' for the years 2000 to 2039, which the
// century window reads back the same, and 'DDMMYYYY' for every other year.
// A number outside 1 .. 73050 (31 December 2099) gives 8 blanks.
std::string DaysToDate(long days);

// True when the date ('DDMMYY' or 'DDMMYYYY', blanks ignored) is invalid;
// blank, empty, '000000' and '00000000' are valid: there is no date. A
// four-digit year is checked whole (29 February only in a leap year of the
// calendar, no year 0000); a six-digit date's year is its last two digits.
// Sets the date-error flag on every failure and clears it otherwise.
bool DateInvalid(std::string_view date);
// A date typed into a date box: true unless it is blank, all zeros, or the
// box's digits and nothing else ('DDMMYYYY' in an eight-character box,
// 'DDMMYY' in a six-character one) of a day that DateInvalid takes. A typed
// date is digits: the readings DateInvalid keeps for odd stored dates (a
// year of letters and digits, as in '011219AB') are not typed ones. Sets the
// date-error flag as DateInvalid does.
bool TypedDate8Invalid(std::string_view text);
bool TypedDate6Invalid(std::string_view text);
// The day a typed date of eight digits holds, as TypedDate8Invalid takes
// it, without its blanks; empty for no date (blanks, zeros) and for a text
// the check refuses.
std::string TypedDay8(std::string_view text);
// The flag of the last DateInvalid call, for the few callers that tell an
// invalid date from an empty one.
bool DateErrorFlag();
// True when the time ('HHMMSS' or 'HH:MM:SS') is invalid; blank and '000000'
// are valid: there is no time. 24 hours and 60 minutes or seconds pass.
bool TimeInvalid(std::string_view time);

// A date typed into a box that shows it with dots ('DD.MM.YY' or
// 'DD.MM.YYYY'), read as ParseDate6 and ParseDate8 read it but nothing
// checked, filled in or dropped: the day and the month (separators passed
// over, one-digit parts with a '0' in front), then the year as typed; for a
// box of 6 digits a four-digit year gives its last two where the century
// window reads them back as that year, and a one-digit year a '0' in
// front. What TypedDate6Invalid or TypedDate8Invalid then judges: "0101xx99"
// keeps its letters, "31.2.2025" gives "31022025".
std::string TypedDateDigits(std::string_view typed, int digits);
// A date typed in three boxes, the day, the month and the year, as
// TypedDate8Invalid then judges it: 'DDMMYYYY' from a day and a month of
// one or two digits (one digit with a '0' in front) and a year of four;
// empty when all three are blank. Any other parts (one missing, too long,
// not digits) stay as typed, joined by dots, which the check refuses:
// "xx.02.2025", "31..".
std::string TypedDateOfParts(std::string_view day, std::string_view month, std::string_view year);

// A typed date -> 'DDMMYY' (two-digit year), or 6 blanks when empty or invalid.
std::string ParseDate6(std::string_view typed);
// A typed date -> 'DDMMYYYY', the year as typed filled with zeros to four
// ('5.3.24' gives '05030024'); 8 blanks when all zero. Not checked.
std::string ParseDate8(std::string_view typed);
// A typed date split into day, month and year as typed, nothing normalised
// or checked; a two-digit year gives 'DDMMYY'.
std::string ParseDate8Raw(std::string_view typed);
// A typed time -> 'HHMMSS', or 6 blanks when invalid.
std::string ParseTime6(std::string_view typed);

// The date-range prompt keeps its two dates as 'YYMMDD' and offers them as
// the typed date 'DDMMYY'; these are its two conversions.
// A stored 'YYMMDD' value -> 'DDMMYY' (6 blanks when there is no date).
std::string RangeDateShown(std::string_view stored);
// A typed answer (one the typed-date check took) -> 'YYMMDD' to store (6
// blanks when empty or invalid).
std::string RangeDateStored(std::string_view typed);

}  // namespace zido
