// The personal card of an employee ("PR09"): one page listing his fields
// under the captions of the employee list, one or two fields a line, with
// the standing supplements named by their payroll-sheet keys.
#pragma once

#include <string>
#include <vector>

namespace zido {

// The names of the payroll-sheet keys 0 to 400 for the cards: each key's
// name and 6 blanks cut to 21, "NEZNÁMÝ KLÍČ" for a key the code list lacks
// (every key when the list is empty or missing; the flag then says so).
struct CardKeyNames {
    std::vector<std::string> names;
    bool listFound = false;
    const std::string& Of(int key) const;
};
CardKeyNames LoadCardKeyNames();

// Writes one card into the open report (width 80). labels[n] and values[n]
// are field n's caption and its text as the edit window shows it (n from 1
// to 110; index 0 unused).
void WritePersonalCard(const std::vector<std::string>& labels, const std::vector<std::string>& values,
                       const CardKeyNames& keys, int page);

}  // namespace zido
