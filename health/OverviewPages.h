// The health insurers' payment-overview pages: the insurer's paper form on
// screen with the month's values over it, as the main window's "Přehled pro
// ZP (grafický)" shows them for the insurers chosen. VZP, OZP and ČPZP fill
// themselves at every opening from the company and the keys the closing
// left in "ZDRP.WRK"; what is typed on them lasts until the next opening.
// The page of the interior ministry's insurer keeps its values in
// "pzpmv.dta" (set by the closing, saved by the page). The pages print over
// their pictures on their own calibration (ui/dialogs/Rozmery.h); OZP and
// ČPZP also write the data of the insurers' electronic form.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "health/OverviewPageRules.h"
#include "services/common/printing.h"
#include "ui/base/FormPage.h"
#include "ui/dialogs/Rozmery.h"

namespace zido {

// What the VZP, OZP and ČPZP pages differ in.
struct InsurerPageForm {
    const char* window;
    std::string_view caption;
    const char* image;        // below the program folder
    const char* calibration;  // the page's calibration file (working folder)
    const char* word;         // its older calibration word in MZpar.dta
    bool olderReadOnly;       // the older words are read, no file is written
    InsurerForm form;
    const char* keys;         // of "ZDRP.WRK": "VZP", "OBOR", "HUT"
    const char* dataset;      // prefix of the electronic form's output; none on VZP
    std::string_view insurer;  // as the notice of an earlier month names it
};

class TfInsurerOverviewPage : public TfFormPage {
public:
    explicit TfInsurerOverviewPage(const InsurerPageForm& form);

    // The page as "Přehled pro ZP (grafický)" shows it: filled, modal; a
    // page of an earlier month than the last closing's says so first.
    void ShowFilled();
    void FillFromOverview();
    // The month of the page when it is not the last closing's ("MMYYYY"),
    // as the last filling found it; empty otherwise.
    const std::string& EarlierMonth() const { return earlier_.month; }
    // "Tisk": the VZP page puts the closing's count, bases and premium into
    // its boxes first.
    PrintOutcome PrintPage();
    // "Vytvoř XML": the place asked, the electronic form's data written.
    void WriteDataset();
    std::map<std::string, std::string> Texts() const;

private:
    void Activate();
    void LayOut();
    const InsurerPageForm& form_;
    PrintCalibration held_;
    EarlierOverview earlier_;
};

// The page of the interior ministry's insurer.
class TfMZPZPMV : public TfFormPage {
public:
    TfMZPZPMV();

    void ShowFilled();
    void LoadSavedValues();
    void SaveValues();
    // The print on the older way, the calibration asked before every
    // print; the picture goes with it once "Tisk" was pressed in the run.
    PrintOutcome PrintPage(bool pressedTisk);

private:
    void Activate();
    bool tiskPressed_ = false;
    PrintCalibration held_;
};

TfInsurerOverviewPage& fMZZPVZP();
TfInsurerOverviewPage& fMZZOBOR();
TfInsurerOverviewPage& fMZZPCN();
TfMZPZPMV& fMZPZPMV();

// Registers the four pages under their hand-overs.
void InstallOverviewPages();

}  // namespace zido
