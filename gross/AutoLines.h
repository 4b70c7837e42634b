// The automatic lines of the month: the lines made from the attendance
// recap (wage types 63 to 69) and from the employees' settings (61, 62, 91
// to 96), made in one action (F7 of the gross-wage window) and cancelled in
// one action (F9), which leaves the lines typed by hand and the top-up
// lines (90) as they are.
//
// The computation works on the month's data in memory: the lines of the
// month file in file order (the new lines appended behind them, as the
// file gets them), the employee file in record order (the holiday
// balances taken and given back in place) and the recap. The window reads
// the files into it, runs the passes and writes back what changed.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "employees/Employee.h"
#include "gross/GrossMonth.h"
#include "gross/WageLine.h"
#include "registers/Kalendar.h"
#include "services/records/AttendanceRecap.h"

namespace zido {

// What the passes read besides the data: the opened month and the
// holiday calendar.
struct tAutomatContext {
    const tGrossMonthValues& month;
    const tHolidayCalendar& calendar;
    // The minimum wage of the employee, which the unpaid-leave and absence
    // lines are valued by (as the line entry derives it).
    std::function<long double(const tEmployee&)> minimumWageOf;
};

struct tAutomatData {
    std::vector<tWageLine> lines;
    std::vector<tEmployee> employees;
    std::vector<bool> employeeChanged;  // beside employees
    std::vector<tAttendanceRecap> recap;
    std::vector<std::string> messages;
};

// The lines a pass makes carry these wage types.
bool IsAutomaticType(int wageType);
// The lines of the recap pass (63 to 69) and of the employee pass (61, 62,
// 91 to 96). A pass leaves out an employee who has lines of its own kind
// already: the month has been made for him, and a second F7 adds nothing
// twice (a holiday compensation or a supplement paid in full would
// otherwise be paid again). F9 cancels them, and F7 then makes them anew.
bool IsRecapType(int wageType);
bool IsEmployeePassType(int wageType);

// The days keys (and eighth keys) whose days a monthly wage does not pay:
// the days worked on lines of their own and the days away.
bool IsUnpaidDaysKey(int key);

// An employee whose monthly wage the automat made (methods 1, 2 and 6: the
// main line of wage type 91, 92 or 96) before a line of days that the wage
// should leave out was entered: the wage is not reduced by them. Only a
// line that holds days (or hours) under a key of those days counts, never
// a key alone (a bonus on a line whose days key stands at its default).
// The first such line is named. The gross-wage window and the net-wage
// run warn by this one rule.
struct tStaleAutomatWage {
    tWageLine wage;
    tWageLine later;
};
// In the order of the wages in the file; deleted lines count for nothing.
std::vector<tStaleAutomatWage> StaleAutomatWages(std::span<const tWageLine> lines);
// The wages named, one a line ("os.č. 00001  TM 91  21.0 dne, po něm TM 23
// 2.0 dne", a later line of hours alone by its hours: "4.0 hod"), the
// first ten of them, under the line that says what is wrong.
std::string StaleAutomatWagesText(std::span<const tStaleAutomatWage> stale);

// The weekday holidays of the month that the employee is paid as holiday
// compensation.
int HolidayCompensationDays(const tEmployee& e, const tAutomatContext& c);

// The days of the month that a monthly wage does not pay (methods 1, 2 and
// 6): before the hire date, after the leaving date and the days already
// entered under an absence key; stopped when a line of military exercise
// or unpaid leave asks for the wage to be entered by hand (with a message).
struct tUnpaidDays {
    long double days = 0;
    bool stopped = false;
};
tUnpaidDays CountUnpaidDays(const tEmployee& e, std::span<const tWageLine> employeeLines, const tAutomatContext& c,
                            std::vector<std::string>& messages);

// The days, hours and eighth amounts entered under the key in the lines.
long double QuantityUnderKey(std::span<const tWageLine> employeeLines, int key);

// Appends a generated line to the month's lines; an absence line with
// benefit (65) is left out when the month has the employee's sick-leave
// line (32) of the same days key and days already.
void AppendGeneratedLine(std::vector<tWageLine>& lines, const tWageLine& line);

// The lines of the recap: holiday, unpaid leave, absence, parental
// allowance, incapacity, the holiday compensation of method 12, paid
// obstacles and compensation hours. Holiday and absence days are taken off
// the employee's balances.
void RunRecapPass(tAutomatData& d, const tAutomatContext& c);

// The lines of the employees' settings. `work` holds the month's lines
// (without the deleted ones) as they stood when the pass began, in order of
// personal numbers.
void RunEmployeePass(tAutomatData& d, std::span<const tWageLine> work, const tAutomatContext& c);

// Overwrites every automatic line as deleted (only those of the given
// personal numbers when any are given), first giving the days of the
// holiday and absence lines back to the employee's balances; the number of
// lines cancelled.
int CancelAutomaticLines(tAutomatData& d, std::span<const std::string> personalNos = {});

}  // namespace zido
