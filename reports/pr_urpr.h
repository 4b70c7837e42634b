// The employer's confirmation for the labour office, which assesses a
// former employee's claim to unemployment support: a form page over the
// scanned official form ("\Mz8\urad_prace.bmp") whose boxes the main
// window's command "Potvrzení pro úřad práce" prepares in the key file
// "urprace.dta" of the data folder, box by box under the boxes' names. The
// user checks, corrects and completes the page and prints it with the
// picture or into a preprinted form; what is typed on the page is printed
// and not kept. The calibration of the print is the station's "MZurpr.dta"
// (the older corrections of that file taken over into it once), the font
// the station's "par\mzurpr.par"; the office addressed is the station's
// among the company's parameters for the statutory forms, which the page's
// button "Parametry firmy" opens.
#pragma once

#include <string>
#include <string_view>

#include "services/common/printing.h"
#include "services/cp.h"
#include "ui/base/FormPage.h"
#include "ui/dialogs/Rozmery.h"

namespace zido {

inline constexpr std::string_view kLabourOfficeKeys = "urprace.dta";
inline constexpr std::string_view kLabourOfficeImage = "\\Mz8\\urad_prace.bmp";
inline constexpr std::string_view kLabourOfficeCalibration = "MZurpr.dta";
inline constexpr std::string_view kLabourOfficeFontFile = "par\\mzurpr.par";
// The word of the older corrections kept in the calibration file.
inline constexpr std::string_view kLabourOfficeOlderWord = "ÚrPráce"_cpv;
inline constexpr std::string_view kLabourOfficeHint = "Pravý klik nebo F10 - Tisk"_cpv;

class Tfpr_urpr : public TfFormPage {
public:
    Tfpr_urpr();

    // Every box from its key of "urprace.dta" (a missing key empties it).
    void LoadValues();
    // The text of the control of that name; nothing for a name the page lacks.
    void SetFieldText(std::string_view name, std::string_view text);
    std::string FieldText(std::string_view name) const;
    // What the page does at its first activation in the run: the older
    // calibration taken over, the picture, the station's font, the values.
    void FormActivate();
    // The page printed with its picture or into a preprinted form.
    PrintOutcome PrintPage(bool withImage);
    // A new run (the tests): the first activation comes again.
    void ForgetRun();

    forms::Label& Label1;
    forms::Button& Button2;
    // "Parametry firmy": the company's parameters for the statutory forms,
    // the office that the confirmations go to among them; the office set
    // there is the page's at once.
    forms::Button& bfirma;
    forms::Label& lKeys;

private:
    void UpdateMarks();
    PrintCalibration held_;
};

Tfpr_urpr& fpr_urpr();

// Registers the page under the main window's hand-over.
void InstallLabourOfficePage();

}  // namespace zido
