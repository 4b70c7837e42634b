// A record sheet filled from the employee card: who the insured person is,
// the address, the employment dates, the sheet type and the first period
// rows (the activity of the year, a pension starting in it, the changes of
// activity of the conditions-change text). The periods' amounts and days
// are refined afterwards from the cumulative record (F6).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "employees/Employee.h"
#include "registers/Cis_stat.h"
#include "services/records/EldpRecord.h"

namespace zido {

// The message of a fourth change of activity in the year.
inline constexpr std::string_view kEldpTooManyChanges =
    "Údaje o průběhu pojištění přesahují 3 řádky evidenčního listu.Musíte vytvořit ještě jeden ELDP"_cpv;

// The employee's post office, whole: the item "Pošta" of the card's note,
// else the town. The sheet keeps its first five characters.
std::string CardPostOffice(const tEmployee& employee);

// Empties a period row but for its days of unpaid leave.
void BlankPeriodRow(tEldpPeriod& row);

// Fills `sheet` from the employee of the chosen year (already unscrambled);
// the days of unpaid leave typed into the rows stay. The states give the
// routing code of a foreign address. Returns the messages to be shown.
std::vector<std::string> FillFromEmployee(tEldpRecord& sheet, const tEmployee& employee, int year,
                                          std::span<const tStateCode> states);

}  // namespace zido
