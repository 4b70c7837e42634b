// The certificate for the other spouse ("Potvrzení druhého z manželů"): the
// official form naming the employer, the employee and the employee's
// children, printed over its scanned picture for one employee of a chosen
// year after another. The employer's part and the employee's identification
// and children are filled; the user completes the rest before printing.
// Nothing is saved.
#pragma once

#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "registers/MzFma.h"
#include "services/common/printing.h"
#include "ui/base/FormPage.h"

namespace zido {

// The station's calibration file of the page.
inline constexpr std::string_view kSpouseCertificateCalibrationFile = "MZopis25.dta";

// The employee's birth number as the form's boxes take it: 'YYMMDDSSSS'.
std::string CertificateBirthNo(const tEmployee& e);

class TfMZOPIS25 : public TfFormPage {
public:
    TfMZOPIS25();

    // The whole module: the year whose employees are there, the company
    // checked, then the employees picked one after another.
    void delej();
    // The employer's boxes from the company record and the year.
    void FillCompany(const tCompany& c, std::string_view year);
    // The employee's boxes and children, the page shown. The children's
    // rows start empty unless the same employee was shown last, whose
    // typed rows and columns stay.
    void FillFromEmployee(const tEmployee& e);
    // Printed over its picture on the station's calibration.
    PrintOutcome PrintPage();

    // A new run of the module: no employee shown yet.
    void ForgetLastShown() { lastShown_.clear(); }

private:
    std::string lastShown_;
};

TfMZOPIS25& fMZOPIS25();

// Registers the certificate under the main window's hand-over.
void InstallSpouseCertificate();

}  // namespace zido
