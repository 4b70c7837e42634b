// The employer's bulk notice to a health insurer ("Hromadné oznámení pro
// ZP" of the main window): for one insurer and month the employees hired
// and leaving, those of small-scale work or activity kind 11 with an income
// of the month and those with an absence mark, four lines a sheet, each
// sheet shown on its page (health/BulkNoticePages.h) from the notice's key
// file. The notice can also be picked by hand from the employee list, shown
// as last stored, or printed empty.
#pragma once

#include <string>
#include <string_view>

namespace zido {

// The heading of the general page for an insurer's name: the three lines
// of the addressee and the code, found by a word of the name without
// diacritics in capitals; nothing found: all empty. "OBOR" is the branch
// insurer, whose notice goes on its own page.
struct InsurerHeading {
    std::string line1, line2, line3, code;
    bool branch = false;
    bool found = false;
};
InsurerHeading InsurerHeadingOf(std::string_view insurerName);

// The whole notice, as the main window's command runs it.
void RunBulkNotice();

// Registers the notice under its hand-over.
void InstallBulkNotice();

}  // namespace zido
