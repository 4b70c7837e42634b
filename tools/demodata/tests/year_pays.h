// The demo year's pays computed by hand from the law of the year, one row an
// employee and month. The rows are kept in three lists: the plain months of
// all ten employees (year_pays_plain.inc), and the months that the year's
// events change: the staff's (a hire, a leaver, a birth, a court-ordered
// deduction, the agreement worker; year_pays_staff.inc) and the absences'
// (holiday, overtime, a sick leave; year_pays_absences.inc). A row of the
// events' lists stands in place of the plain row of its employee and month;
// the two events' lists have no employee in common.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace zido::testing {

struct ExpectedPay {
    const char* personalNo;
    int month;      // 1 to 12 of the demo's first year, 13 for January of the next
    double gross;   // the gross wage (key 180)
    double base;    // the social-insurance assessment base (key 301); 0: not insured
    double social;  // the employee's social-insurance premium (keys 310 and 338)
    double health;  // the employee's health-insurance premium (keys 312, 313 and 374)
    double tax;     // the tax advance after the credits (334), or the withholding tax (321)
    double bonus;   // the tax bonus (336)
    double net;     // the net wage: gross - social - health - tax + bonus
    double paid;    // paid out: the net wage less the deductions (keys 385, 390 and 400)
};

inline constexpr ExpectedPay kPlainPays[] = {
#include "tools/demodata/tests/year_pays_plain.inc"
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr ExpectedPay kStaffPays[] = {
#include "tools/demodata/tests/year_pays_staff.inc"
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr ExpectedPay kAbsencePays[] = {
#include "tools/demodata/tests/year_pays_absences.inc"
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

// The rows by personal number and month, the events' rows in place of the
// plain ones.
inline std::map<std::pair<std::string, int>, ExpectedPay> ExpectedPays() {
    std::map<std::pair<std::string, int>, ExpectedPay> pays;
    for (const ExpectedPay* list : {kPlainPays, kStaffPays, kAbsencePays})
        for (const ExpectedPay* row = list; row->personalNo; ++row) pays[{row->personalNo, row->month}] = *row;
    return pays;
}

}  // namespace zido::testing
