// The working-time account's year table "mzkpdnar.dta": its overview
// report "MZKPD" of the months the user marks, per employee the hours and
// wages worked (with the public holidays) against those paid by the fixed
// wage, and their differences.
#pragma once

#include <array>

namespace zido {

// The months 1 to 12 that the overview shows.
using tKpdMonthMarks = std::array<bool, 12>;

// Writes the report "MZKPD" (width 132) from the year table of the data
// folder: "Nejsou data" when the table is missing or empty; pages of
// `pageLines` lines.
void WriteKpdYearOverview(const tKpdMonthMarks& months, int pageLines);

// Asks the months ("Vyberte měsíce-označ myší nebo kl.Mezera"; a cancelled
// choice marks none, unless the table is empty, when nothing is asked),
// writes the overview and shows it.
void PrintKpdYearOverview();

}  // namespace zido
