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

// The main window's "Pracovníci pro slevu soc.poj.": the period (MMRR), then
// a new selection or the listing of the month's list.
void DiscountEmployeesCommand();
// Registers the command for the main window.
void InstallDiscountList();

}  // namespace zido
