// The reports the program has made: every report put in place with lines
// by CloseReport (reports.h), by its name as opened, in the order they were
// closed since the program started. A run that makes several takes the
// count before it starts and names afterwards what it made.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zido {

std::size_t ReportsMadeCount();
std::vector<std::string> ReportsMadeSince(std::size_t count);

}  // namespace zido
