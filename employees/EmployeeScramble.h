// The personal fields of the employee record that are stored scrambled
// while the data folder's scrambling switch is on: names, dates of birth,
// the street, the birth numbers of the spouse and the children. The key,
// the numbers and every other field stay plain, so a scrambled file keeps
// its order and its key searches.
#pragma once

#include "employees/Employee.h"

namespace zido {

// Scrambles or unscrambles the 15 fields in place with the program's key
// (each field's stored text, its padding blanks included; lengths stay).
void ScrambleEmployee(tEmployee& e);
void UnscrambleEmployee(tEmployee& e);

// Whether a record as stored is a deleted one: its name, unscrambled while
// the switch is on, is 30 full stops.
bool StoredEmployeeIsDeleted(const tEmployee& stored);

}  // namespace zido
