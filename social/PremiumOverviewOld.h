// The premium overview in the older layout of its paper form ("Přehled o
// výši pojistného a vyplacených dávkách"): thirty values of the month's
// overview values file over the scanned form (the date of filling with its
// century, as its date box takes it), with the half of the compensation
// deducted, the benefits and the amount to pay computed from the whole
// numbers shown.
#pragma once

#include <string>

#include "ui/dialogs/OlderFormPage.h"

namespace zido {

class Tfmzsocpoj : public TfOlderFormPage {
public:
    Tfmzsocpoj();
    // The thirty boxes from the values file of the overview's period.
    void LoadValues();
    // Esc: the thirty boxes into the values file.
    void SaveValues();
    void LoadPage() override { LoadValues(); }
    void SavePage() override { SaveValues(); }
    void SetField(std::string_view name, std::string_view text) { SetTextByName(name, text); }
    // lnahrpul, lrozdil, lcelkem, lodvod in this order, each later one from
    // the numbers the earlier ones show.
    void UpdateTotals();
    const std::string& ValuesFile() const { return valuesFile_; }

private:
    std::string valuesFile_;
};

Tfmzsocpoj& fmzsocpoj();

}  // namespace zido
