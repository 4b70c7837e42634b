// The cash advances of the month (standing items of keys 340 and 341 in
// "ps.dta"): the window "ZÁLOHY MEZD" pays them either all in cash, by the
// advance list "MZ65" with the notes and coins of every employee, or by
// payment order: the list of the employees paid in cash, then the wage
// payment order of key 340 for those paid to an account.
#pragma once

#include <string>
#include <vector>

#include "services/common/Result.h"

namespace zido {

inline constexpr int kAdvanceListWidth = 132;

// The advance list "Zálohová listina": mode 1 lists all advances, mode 2
// only those of the employees paid in cash (an unknown employee counts as
// paid in cash).
class TfMZZAL65 {
public:
    int mode = 1;
    // Prints the list of the mode into "MZ65" and shows it. The personal
    // numbers of the advances it leaves out because neither the list nor the
    // payment order pays them (mode 2: employees paid by postal order) are
    // given back.
    std::vector<std::string> FormActivate();
};
TfMZZAL65& fMZZAL65();

// The window "ZÁLOHY MEZD": the choice of the way of paying.
class TfMZZAL {
public:
    void FormActivate();
};
TfMZZAL& fMZZAL();

// Registers the window as the main window's "Zálohy mezd".
void InstallCashAdvances();

}  // namespace zido
