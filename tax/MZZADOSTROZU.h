// The employee's request for the annual settlement of advance tax and tax
// credits ("Žádost o roční zúčtování záloh a daňového zvýhodnění"): the two
// pages of the official form (from 2024 the form 5457), prefilled with the
// employer's and the employee's identification, for one employee after
// another, shown and printed like the taxpayer's declaration. Nothing is
// saved.
#pragma once

#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "registers/MzFma.h"
#include "services/common/printing.h"
#include "ui/base/FormPage.h"

namespace zido {

// The pictures of the two pages for a year: the form 5457 from 2024.
std::string SettlementRequestPicture(int page, int year);

class TfMZZADOSTROZU : public TfFormPage {
public:
    TfMZZADOSTROZU();

    // The whole module: the year, the company checked, then the employees
    // picked one after another, each with his two pages.
    void delej();
    // The first page filled from the employee and both pages shown.
    void FillFromEmployee(const tEmployee& e);
    // Printed over its picture on the station's calibration, the one the
    // declaration's first page has.
    PrintOutcome PrintPage();

    void SetCompany(const tCompany& c) { company_ = c; }
    bool SecondPageMarked() const { return page2Marked_; }

private:
    tCompany company_{};
    bool page2Marked_ = false;
};

class Tfmzzadostrozu2 : public TfFormPage {
public:
    Tfmzzadostrozu2();

    // Printed over its picture on the older calibration words, shared with
    // the declaration's second page.
    PrintOutcome PrintPage();
};

TfMZZADOSTROZU& fMZZADOSTROZU();
Tfmzzadostrozu2& fmzzadostrozu2();

// Registers the request under the main window's hand-over.
void InstallSettlementRequest();

}  // namespace zido
