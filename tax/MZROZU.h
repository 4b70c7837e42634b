// The annual tax settlement hub: the window from which the payroll
// accountant runs the employees' annual settlement and the employer's annual
// statements for one chosen year. It keeps no data of its own: it fixes the
// year and that year's files for the program run (services/records/
// ChosenYear.h) and hands each button over to the module of the year's
// generation. The parts of the settlement that later versions bring say so
// with the button's caption.
#pragma once

#include <string>

#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "registers/MzFma.h"
#include "services/common/ProcessingStage.h"
#include "services/cp.h"

namespace zido {

// Shown while a month's transfer into the cumulative record is unfinished.
inline constexpr std::string_view kTransferUnfinished = "Je rozpracován přenos mezd do nárustu. Dokončete jej."_cpv;
// Shown for a year before the first one the settlement programs serve.
inline constexpr std::string_view kYearTooEarly = "Tento program je použitelný počínaje vyúčtováním za rok 2014."_cpv;

class TfMZROZU : public forms::Form {
public:
    TfMZROZU();

    // What the hub does each time it opens: the processing state read, and
    // unless a transfer is unfinished, the year from the payroll's
    // parameters with its files made the year of the run and shown.
    void FormActivate();
    // "Volba roku": asks the year until it is one the programs serve; a year
    // without its archives is asked again or taken as it is.
    void Button3Click();
    // The settlement input of the year's generation.
    void Button1Click();
    // The settlement computation of the year's generation.
    void Button2Click();
    // The supplements for the unified monthly report.
    void bdoplnJMHZClick();
    // The employer's statement of advance tax.
    void Button4Click();
    // The withholding-tax statement.
    void bsrdClick();

    forms::Label& Label2;
    forms::Label& Label1;  // the chosen year
    forms::Label& lZamestnanci;
    forms::Label& lZamestnavatel;
    forms::Button& Button3;
    forms::Button& Button1;
    forms::Button& Button2;
    forms::Button& bdoplnJMHZ;
    forms::Button& bsrd;
    forms::Button& Button4;

    // The processing state read when the hub opened.
    const tProcessingStage& Stage() const { return stage_; }

private:
    // False after the refusal when no year is in force (the hub opened
    // first while a transfer was unfinished).
    bool YearInForce() const;
    void ShowYear();

    tProcessingStage stage_ = DefaultStage();
    // The company record as the computation began.
    tCompany company_{};
};

TfMZROZU& fMZROZU();

// Registers the hub under the main window's hand-over.
void InstallTaxSettlement();

}  // namespace zido
