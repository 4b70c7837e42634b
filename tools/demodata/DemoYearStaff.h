// The staff events of the demo company's first year, as presses from the
// main window: the cards and standing items changed before a month's gross
// wages, and the lines typed into the gross-wage window after its
// automatic lines.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/demodata/DemoYear.h"

namespace zido {

// The presses of month `month` of the first year that change the staff's
// cards, standing items and accounts; they come before the month's gross
// wages are opened.
void AddDemoStaffCardPresses(std::vector<DemoPress>& presses, int month);

// Queues the save of the tax declaration of March's new hire, which his
// card's press makes after the card; saved again, its keys stay as they are.
void QueueDemoHireDeclaration(forms::ScriptFrontEnd& script);

// The presses of month `month` of the first year that type the staff's
// lines into the gross-wage window; they come after its automatic lines.
void AddDemoStaffWagePresses(std::vector<DemoPress>& presses, int month);

// Queues the lines of the leave paid out to the leaver of September on the
// gross-wage window's list, the first `from` left out (stored already);
// the list stays open.
void QueueDemoLeavePaidOut(forms::ScriptFrontEnd& script, std::size_t from = 0);

}  // namespace zido
