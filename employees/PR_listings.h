// Listings of the employee list's popup menu: the plain listing of the
// file ("PR02"), the holiday still to take ("PR12") and the average
// headcount of a period ("PR15"). The reckoning of the last two stands
// apart from the report so that the listings and the tests share it.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "employees/EmployeeSort.h"

namespace zido {

namespace forms {
class Control;
class Form;
}

// A period of whole months within one year, as typed: "od MMRRRR" and "do MM".
struct HeadcountPeriod {
    int fromMonth = 0;
    int year = 0;
    int toMonth = 0;
};

// The message for a period that the month tables cannot hold (a month
// outside 1 to 12, a year not of four digits), empty for a usable one. A
// period whose first month is after its last is usable but asked again.
std::string HeadcountPeriodError(const HeadcountPeriod& period);
// The calendar days of the period (February 29 days in a year divisible by 4).
int HeadcountPeriodDays(const HeadcountPeriod& period);

// An employee's share of a period: the days employed within it, the share
// of the period's days (0 for a negative daily working time) and whether
// he left within the period.
struct HeadcountShare {
    int days = 0;
    double average = 0;
    bool leaver = false;
};
HeadcountShare EmployeeHeadcountShare(const tEmployee& employee, const HeadcountPeriod& period);
// Whether the employee's activity kind is an employment relation (1 to 6).
bool CountsInHeadcount(const tEmployee& employee);

// The holiday still to take of one employee at his averages, per hour
// (daily hours, 8 when none) or per day.
struct HolidayToTake {
    double oldAverage = 0;
    double oldValue = 0;
    double newValue = 0;
};
HolidayToTake EmployeeHolidayToTake(const tEmployee& employee, bool perHour);

// The numbers of a typed list: the pieces between blanks and commas whose
// first three characters read as a number other than 0, at most 30.
std::vector<int> ParseNumberList(std::string_view text);

// Whether job 2 takes an employee for the month and year of the forms: not
// one of the categories left out, and not gone before the month.
bool PrePrintKept(const tEmployee& employee, const std::vector<int>& excludedCategories, int month, int year);

// ---- the listing with selection ----

// The employee fields a listing addresses by number; 111 is the signature
// column "Podpis".
inline constexpr int kListingFieldCount = 110;
// How a selection tests a field: numbers by value, texts by their
// beginning without diacritics, the rest not at all.
enum class ListingFieldKind { Text, Number, None };
ListingFieldKind KindOfListingField(int field);
// The field's width in the listing (20 for the signature column).
int ListingFieldWidth(int field);
// The field's caption without the ">" of a look-up.
std::string ListingFieldLabel(int field);

// 'DDMMYYYY' as 'YYYYMMDD'.
std::string DateToSortable(std::string_view date);
// The job 1 key of an employee's field texts (fields 1 to 110 at 0 to 109):
// the selected fields upper-cased one after another, the dates turned into
// 'YYYYMMDD' in the texts as well, cut to 70 characters.
std::string ListingSortKey(std::vector<std::string>& texts, const std::vector<int>& fields);

// A selection on one field: the bounds upper-cased and without blanks, a
// text field's cut to the field's width.
struct ListingSelection {
    int field = 0;
    std::string lower, upper;
};
ListingSelection SelectionBounds(int field, std::string_view lower, std::string_view upper);
// Whether the field texts pass every selection; a date field's text is
// turned into 'YYYYMMDD' on the way and stays so. The address labels
// compare the code fields (dates, post code, cost centre) as integers and
// test no free text.
enum class SelectionRule { Listing, Labels };
bool PassesSelection(std::vector<std::string>& texts, const std::vector<ListingSelection>& selection,
                     SelectionRule rule = SelectionRule::Listing);

// The print fields of a typed answer: the numbers while the line has room
// (each field its width and a blank, the signature 21, which also turns
// the empty lines on); tooWide when the last one taken overran 128.
// Nothing for a number outside 1 to 111.
std::optional<std::vector<int>> ListingPrintFields(std::string_view answer, bool& skipLines, bool& tooWide);

// The whole birth number as the listing prints it: 'YYMMDD/suffix', a
// woman's month raised by 50.
std::string ListingBirthNumber(const tEmployee& employee);

// The auxiliary print window under the dialogs of the listing with
// selection and of the labels: the numbered captions of the fields 1 to
// 111, the chosen ones with their colours exchanged. Shown while it exists;
// the control it stands over (the employee list's grid) is hidden
// meanwhile and shown and focused again when it closes.
class FieldChartWindow {
public:
    FieldChartWindow(std::string caption, forms::Control* covered);
    ~FieldChartWindow();
    FieldChartWindow(const FieldChartWindow&) = delete;
    FieldChartWindow& operator=(const FieldChartWindow&) = delete;
    // Draws the chart on the window shown (nothing without one).
    static void Draw(const std::vector<int>& highlighted);
    // The selections entered, in place of the fields, until Draw: for the
    // listing the heading "   Vybírat se bude podle : " in column 5 of row 1
    // and the selections below it, for the labels the heading "Vybírat se
    // bude podle" in column 1 of row 28 and the selections from row 7.
    static void ShowSelection(const std::vector<ListingSelection>& selection, SelectionRule rule);
    // The character cell of a field's caption on the chart (column, row).
    static std::pair<int, int> CellOf(int field);

private:
    std::unique_ptr<forms::Form> form_;
    forms::Control* covered_;
};

// ---- the attendance exports and the birthdays ----

tAttendanceExportItem AttendanceExportItemOf(const tEmployee& employee);
// Whether the attendance month ('MM', 'YY') takes the employee: one with a
// chip when only those are asked for, and not gone before the month.
bool AttendanceMonthKept(const tEmployee& employee, bool chipOnly, std::string_view month, std::string_view year);
// The employee's first day of the month from his attendance data: arrival,
// departure, the hours of the shift less its break (the daily time when
// either time is missing), the correction, OIČ and shift group.
tAttendanceDay AttendanceDayOf(const tEmployee& employee);
tBirthdayItem BirthdayItemOf(const tEmployee& employee);
// The line of the birthday list for the year: the weekday of the birthday
// (blank when the day does not exist that year), the dates and the age.
std::string BirthdayLine(const tBirthdayItem& item, int year);

// ---- the address labels ----

// The texts of one label: the salutation ("Pan ", "Paní") or on control
// labels "Osč: " and the personal number (25), the name (30), the street
// (25), the post code and town (25), the cost centre.
struct AddressLabel {
    std::string title, name, street, town, centre;
};
AddressLabel AddressLabelOf(const tEmployee& employee, bool control);

// The layouts of the labels, as the user chooses them.
enum class LabelLayout { Normal = 1, Condensed = 2, Sheet = 3 };

// Lays labels out into the open report row by row: two across (normal,
// with a form feed after every 8th row; condensed, framed), or four across
// on sheets of 10 rows with the top lines and the indent of the station.
// A row is printed when it is full, or by Flush at the end.
class AddressLabelLayout {
public:
    AddressLabelLayout(LabelLayout layout, bool control, std::string month, std::string year, int topLines, int indent)
        : layout_(layout), control_(control), month_(std::move(month)), year_(std::move(year)),
          top_lines_(topLines), indent_(indent) {}
    void Add(const AddressLabel& label);
    void Flush();

private:
    void NormalRow();
    void CondensedRow();
    void SheetRow();
    void Line(const std::string& text);
    std::string Period() const;
    LabelLayout layout_;
    bool control_;
    std::string month_, year_;
    int top_lines_, indent_;
    std::vector<AddressLabel> held_;
    int page_rows_ = 0, sheet_rows_ = 0;
};

}  // namespace zido
