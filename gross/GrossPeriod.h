// The processed period of the gross-wage month: how the opening treats the
// stored stage record, the lengths of the months, the protocol line of the
// period and the legal values of the processed year.
#pragma once

#include <optional>
#include <string>

#include "gross/GrossMonth.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/legalyears.h"

namespace zido {

// The first year the gross wages accept.
inline constexpr int kFirstGrossYear = 2008;

// What the opening makes of the stored record.
enum class StageOpening : std::uint8_t {
    AsStored,           // "HM", "CM" (or a stage nobody writes): the month again
    Created,            // no record: the default record, written at once
    MovedOn,            // a finished closing ("NR"/'P'): the next month
    ClosingUnfinished,  // "NR" with another step: opened as it is, nothing written
};
struct tOpenedStage {
    tProcessingStage stage;
    StageOpening how = StageOpening::AsStored;
};
// The record the opening works with: the stored one, moved on to the next
// month after a finished month closing (December to January of the next
// year), or the default record when the file holds none.
tOpenedStage OpenStage(const std::optional<tProcessingStage>& stored);

// "Období : MM/YYYY, prac.d.=###, sv.=##".
std::string PeriodProtocolLine(std::string_view month, std::string_view year, int workingDays, int holidays);

// The legal values of the month from the table. The employer's social rate
// is the higher rate of a company that pays the higher sickness insurance
// ("% odv.nem.poj." above 3) where the table has one for the month.
tGrossYearConstants GrossYearConstants(const LegalYears& table, int year, int month, long double companySicknessRate);

}  // namespace zido
