// The window of the employer's two annual statements filed through the tax
// administration's portal, opened from the settlement hub for the chosen
// year: the withholding-tax statement's file from the year's cumulative
// sheets (keys 321 and 325), the advance-tax statement's file in one go
// (the monthly data filled, the sheets prefilled, the file written, no
// sheet shown), and the portal.
#pragma once

#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "tax/EpoFiles.h"

namespace zido {

class Tfmzrvsrd : public forms::Form {
public:
    Tfmzrvsrd();

    // "Příprava XML - srážková daň".
    void Button1Click();
    // "Příprava XML - zálohová daň".
    void Button3Click();

    forms::Label& Label1;
    forms::Button& Button1;
    forms::Button& Button3;
    forms::Button& Button2;
};

Tfmzrvsrd& fmzrvsrd();

// The months of keys 321 and 325 of the month totals (records 321 and 325
// of "mzrvzd.wrk").
EpoWithholdingMonths WithholdingMonthsOf(const std::vector<tMonthTotalsRow>& totals);

}  // namespace zido
