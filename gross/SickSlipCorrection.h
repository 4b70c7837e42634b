// Free-key lines (wage type 19) that correct a sick-leave amount or day
// count keep the sick-leave slips in step: the slip of the line is corrected
// or a correction slip of kind "OPRAV" is prepared. The slip is written to
// the slip file of the year's rules ("mznl2008.dta" before 2009,
// "mznl2009.dta" from 2009) when the line is stored or its correction
// confirmed; a line left with Esc leaves the file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "services/common/Handover.h"
#include "services/records/SickSlips.h"

namespace zido {

class tLineTexts;

inline constexpr int kSlip2008Size = sizeof(tSickSlip2008);
inline constexpr int kSlip2009Size = sizeof(tSickSlip2009);

// Whether a correction of the key touches the slips under the rules of the
// processed year.
bool SickLeaveKey(int key, int year);

// The start of a new slip as the slip editor of the rules keeps it (its
// `newSlipTemplate`); without an editor a new correction slip starts empty.
inline constexpr Handover<std::vector<char>(bool rules2008)> kNewSlipTemplate{"Gross.NewSlipTemplate"};

// The birth number of a slip: YYMMDD of the birth date (the month raised by
// 50 for a woman), "/" and the suffix, at most 11 characters.
std::string SlipBirthNo(const tEmployee& employee);

struct tPreparedSlip {
    bool rules2008 = false;
    std::int32_t record = 0;  // the slip's record; 0: a new slip appended
    std::vector<char> slip;
};

// The slip step of a confirmed type-19 dialog: `key` and the line's texts of
// pair 8 (already holding key and value), `storedSlipNo` and
// `storedPersonalNo` of the line as it was stored (0 and "" for a new line).
// Prepares the slip and puts its number into the line's sick-slip number;
// nothing for a key that is not a sick-leave key of the year.
void CorrectSickSlip(int key, long double value, tLineTexts& line, bool existing, double storedSlipNo,
                     std::string_view storedPersonalNo, const tEmployee& employee, std::string_view month,
                     std::string_view year);

// The slip the last type-19 dispatch prepared (empty slip: none).
const tPreparedSlip& PreparedSlip();
// Writes it to its file (appended, or over its record) and forgets it;
// false when there was none or it could not be written (the user is told).
bool WritePreparedSlip();
void DropPreparedSlip();

}  // namespace zido
