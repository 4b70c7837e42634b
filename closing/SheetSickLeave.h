// The sick-leave details under every employee's cumulative sheet (the
// sheets with the sick-leave details, report "MZ82N"): for the year 2008 each
// slip of "mznl2008.dta" with its benefit bands; from 2009 the periods of
// incapacity of both slip files with their days and the employer's wage
// compensation, in one list by first day.
#pragma once

#include <string_view>

#include "closing/CumulativeSheets.h"
#include "services/common/Result.h"

namespace zido {

// Reads the slips of the year (the 2008 slips sorted by personal number
// and first day through a work file of this run's own name).
Status PrepareSheetSickLeave(int year);
void PrintSheetSickLeave(std::string_view personalNo, int year, SheetPage& page);
void FinishSheetSickLeave();

// Registers the three under the sheets' hand-overs.
void InstallSheetSickLeave();

}  // namespace zido
