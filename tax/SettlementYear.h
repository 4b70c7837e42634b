// How the settlement hub finds the year it works on: from the payroll's
// parameters when it opens, or by the user's choice. Plain rules over the
// stored text, the processing year and whether a file of the data folder
// holds anything; the hub window asks and shows.
#pragma once

#include <functional>
#include <string_view>

#include "services/records/ChosenYear.h"

namespace zido {

// The key of "MZ.PAR" that keeps the last chosen year between runs.
inline constexpr std::string_view kChosenYearKey = "MZRZROK";
// The first year the settlement programs serve.
inline constexpr int kFirstSettlementYear = 2014;

// Whether a file of the data folder exists and holds at least a byte.
using FileHasData = std::function<bool(std::string_view file)>;

// The year when the hub opens: the stored year when its first four
// characters are four characters without blanks that make a year,
// otherwise the processing year; the year's archives, or the current year's files when an archive
// is missing and the year is the processing year.
tYearContext OpeningYearContext(std::string_view stored, int processingYear, const FileHasData& has);

// The year chosen by the user (from kFirstSettlementYear on): its context
// and whether both archives of the year are there. With both archives the
// processing year works on the current year's files (they hold what the
// archives will hold and more); without them the context follows the
// opening rule, so that the year stored and the year in force agree.
struct tYearChoice {
    tYearContext context;
    bool archivesThere = false;
};
tYearChoice ChosenYearOf(int year, int processingYear, const FileHasData& has);

}  // namespace zido
