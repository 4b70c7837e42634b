// What a saved 2008 slip gives its gross-wage line (wage types 30 and 31):
// the days of its first and last date, the working days under key 8, the
// total under key 230 (pair 6), the calendar days under key 7 (pair 8) and
// the slip number; care of a family member writes keys 15, 232 and 14,
// maternity keys 10, 233 and 9.
#pragma once

#include "gross/WageTypes.h"
#include "services/common/Handover.h"
#include "services/records/SickSlips.h"

namespace zido {

void TakeSlipIntoLine(const tSickSlip2008& slip, tLineTexts& line);

// What a saved slip of the rules from 2009 gives its line (wage type 32):
// the days under key 8 (the larger of the shift-plan and the calendar
// working days), the hours under key 30, the statutory compensation under
// key 240 (pair 6), the compensation above it under key 140 (pair 7), the
// calendar days under key 7 (pair 8) and the slip number; quarantine adds
// the isolation supplement under key 241 (pair 4), care of a family member
// and maternity write their own keys, as for the 2008 rules.
void TakeSlip2009IntoLine(const tSickSlip2009& slip, tLineTexts& line);
// The rule gross wages notes in a new slip of the processed year.
std::string SlipRule2009(std::string_view year);

// The overview of the slips from 2009 for gross wages' "Přehled nemocenských
// lístků", registered by the register of those slips.
inline constexpr Handover<void()> kSlipOverview2009{"TfNl2009op.H1Click"};

}  // namespace zido
