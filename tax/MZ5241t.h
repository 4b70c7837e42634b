// The request for remittance of the tax bonus (§ 35d odst. 5 of the income
// tax act): when the tax bonuses paid in a month exceed the advance tax
// withheld from all employees, the month closing says so and prefills the
// request in the key file "mf5241.dta" of the data folder. The page shows
// the official form with the values over it, keeps what the user completes
// in the same key file, prints in the older way (the calibration asked
// before every print) and writes the tax portal's file DPZMB1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/common/printing.h"
#include "tax/EpoFiles.h"
#include "ui/base/FormPage.h"
#include "ui/dialogs/Rozmery.h"

namespace zido {

// The station's calibration file of the page and its older word.
inline constexpr std::string_view kBonusRequestCalibrationFile = "MZ5241T.dta";

// The boxes the page keeps in "mf5241.dta", in their order.
const std::vector<std::string>& BonusRequestKeys();

// The two computed amounts, from the boxes' texts ("1 500" is 1500), as the
// boxes show them: whole crowns without blanks, empty for zero.
// The shortfall: the bonuses paid less the advance tax.
std::string BonusShortfall(std::string_view bonuses, std::string_view advanceTax);
// What is to be remitted: the shortfall less the three arrears settled from
// it and the amount left on the employer's tax account.
std::string BonusToRemit(std::string_view shortfall, std::string_view arrears1, std::string_view arrears2,
                         std::string_view arrears3, std::string_view kept);

class TfMF5241 : public TfFormPage {
public:
    TfMF5241();

    // The main window's "Žádost o poukázání ...": the picture, the values,
    // the page shown.
    void Open();
    // The firm's parameters checked, then the boxes from "mf5241.dta" and
    // from the firm's parameters (the tax office addressed among them).
    void LoadValues();
    // The boxes into "mf5241.dta", written to disk.
    void SaveValues();
    // The older print; the picture goes with it once "Tisk" was pressed in
    // the run, the pop-up's "Tisk" prints as last time.
    PrintOutcome PrintPage(bool withPicture);
    // "Vytvoř XML": the file DPZMB1.
    void bxmlClick();
    // The texts of the boxes by their names.
    BonusRequestTexts Texts() const;

    forms::Button& bxml;
    forms::Button& bvstuppvs;

private:
    void Activate();
    void eML336Change();
    void eKC1Change();

    bool withPicture_ = false;
    PrintCalibration held_;
};

TfMF5241& fMF5241();

// Registers the request under the main window's hand-over.
void InstallTaxBonusRequest();

}  // namespace zido
