// Changes of one field in many employee records at once, made by the
// employee list over its open file record by record (so that scrambling
// stays in force): the gross-wage method, and the note on the payroll sheet
// of the employees on the working-time account.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "employees/Employee.h"

namespace zido {

// The items of the choice "Přepiš v pracovnících údaj ZPŮSOB VÝPOČTU hrubé mzdy".
enum class GrossMethodRewrite : std::uint8_t { AllToZero = 1, ZeroToAttendance = 2, Nothing = 3 };

// Applies the choice to one record; true when the record is to be written
// back. AllToZero writes every record (deleted ones too); ZeroToAttendance
// gives an employee of method 0 who is not on an agreement to complete a
// job ("11" in the activity kind) method 11 with a base pay of at least 500,
// else 12.
bool RewriteGrossMethod(tEmployee& e, GrossMethodRewrite choice);

// The period of the working-time account from its settings "MZKPD_PAR.DTA"
// of the data folder: 'MM/YYYY-MM/YYYY' as stored ('/-/' without them).
std::string WorkAccountPeriod();
// An employee on the working-time account (method 6) gets the note
// "Konto prac.doby: " + period in place of his whole note; true when the
// record is to be written back.
bool NoteWorkAccountPeriod(tEmployee& e, std::string_view period);

}  // namespace zido
