// The list of employees selected for the employer's social-insurance
// discount of a month, "Slevy<YY><MM>.dta": the selection from the employee
// records (the reason of each, the daily hours of the person over all its
// personal numbers) and its listing "PracSoc".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "ui/soub/Soub.h"

namespace zido {

#pragma pack(push, 1)
struct tDiscountListEntry {
    PStr<5> personalNo;     // "Osč."
    PStr<30> name;          // "Jméno"
    PStr<8> birthDate;      // "Datum nar." DDMMYYYY
    PStr<10> birthNumber;   // "RRMMDDxxxx"
    Real48 base;            // "VymZakl"
    Real48 hours;           // "PracDoba"
    PStr<1> reason;         // "Důvod" A to G
    PStr<50> text;          // other personal numbers (1-30), then the drop-out mark
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tDiscountListEntry, 122);

// clang-format off
inline constexpr RecordField kDiscountListFields[] = {
    {.offset = offsetof(tDiscountListEntry, personalNo), .caption = "Osč."_cpv, .mask = "P", .width = 5, .row = 1},
    {.offset = offsetof(tDiscountListEntry, name), .caption = "Jméno"_cpv, .mask = "X", .width = 30, .row = 2},
    {.offset = offsetof(tDiscountListEntry, birthDate), .caption = "Datum nar.", .mask = "X", .width = 8, .row = 3, .dateDigits = 8},
    {.offset = offsetof(tDiscountListEntry, birthNumber), .caption = "RRMMDDxxxx", .mask = "X", .width = 10, .row = 4},
    {.offset = offsetof(tDiscountListEntry, base), .caption = "VymZakl", .mask = "#########.##R", .width = 12, .row = 5},
    {.offset = offsetof(tDiscountListEntry, hours), .caption = "PracDoba", .mask = "#####.##R", .width = 8, .row = 6},
    {.offset = offsetof(tDiscountListEntry, reason), .caption = "Důvod"_cpv, .mask = "X", .width = 1, .row = 7},
    {.offset = offsetof(tDiscountListEntry, text), .caption = "Další os.čísla       Vyřazeno v čistých mzdách "_cpv,
     .mask = "X", .width = 50, .row = 8},
};
// clang-format on
ZIDO_RECORD_FIELDS(tDiscountListEntry, kDiscountListFields);

// "Slevy" + YY + MM + ".dta".
std::string DiscountListName(int year, int month);

// The reference dates of the selection, 'YYYYMMDD': the first and the last
// day of the period's own month (its real length).
struct tDiscountDates {
    std::string start, end;
};
tDiscountDates DiscountReferenceDates(int year, int month);

// The birth number of the list: YYMMDD of the birth date (a woman's month
// from 51) and the suffix; with the suffix "X" the assigned number.
std::string DiscountBirthNumber(const tEmployee& e);

// The employees of the month's selection, in the order of the file: every
// employee with a reason, with the hours of the person between 1.6 and 6
// (reason G without the test).
std::vector<tDiscountListEntry> SelectDiscountEmployees(const std::vector<tEmployee>& employees, int year, int month);

// The listing of the list (mode 0: every row, 1: the drop-outs); the lines
// go to `line`, a page holds `pageLines` lines.
void DiscountListing(const std::vector<tDiscountListEntry>& entries, std::string_view periodMMYY, int mode,
                     int pageLines, const std::string& heading, const std::string& today,
                     const std::function<void(std::string_view)>& line);

// A new selection of the month: the list file of the data folder replaced
// by the employees selected from "pr2000.dta", and its listing printed as
// the report "PracSoc".
Status MakeDiscountSelection(int year, int month);

// The list window over a month's list: F4 a new row, the personal number
// picked from the employee list, the reason from its choice list, F10 the
// listing.
class TfPracSoc : public TfSoub {
public:
    TfPracSoc();
    // Opens the list of the file ("MMRR" is the period of the heading).
    void OpenList(const std::string& file, const std::string& period);
    // The listing "PracSoc" (mode 0: all, 1: the drop-outs), shown.
    void Opis(int mode);
    // "Setřiď": the list sorted by personal number, its empty rows dropped.
    void SortList();

    // The row number ("#### ") before the row.
    void RowText(int row, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void PrepareDelete() override;
    void RecordKey(int row, std::string& key) override;
    void KeyF10(int arg) override;

private:
    tDiscountListEntry rec_{};
    tDiscountListEntry shown_{};
    std::string period_;
};

// The rows of a list by personal number (upper-cased), without the rows
// whose name is blank (deleted rows).
std::vector<tDiscountListEntry> SortedDiscountList(std::vector<tDiscountListEntry> rows);

// The main window's "Pracovníci pro slevu soc.poj.": the period (MMRR), then
// a new selection, or the month's list in its window.
void DiscountEmployeesCommand();
// Registers the command for the main window.
void InstallDiscountList();

}  // namespace zido
