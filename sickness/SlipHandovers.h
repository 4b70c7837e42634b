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

// The overview of the slips from 2009 for gross wages' "Přehled nemocenských
// lístků", registered by the register of those slips.
inline constexpr Handover<void()> kSlipOverview2009{"TfNl2009op.H1Click"};

}  // namespace zido
