// The monthly premium overview ("Přehled o výši pojistného a vyplacených
// dávkách") on its paper form: a page for each generation of the form
// (from 6/2020, 3/2021, 2/2023 and 2/2025) that shows the month's values
// file "mzsp<MM><YY>.dta" over the scanned form, recomputes the totals of
// its generation, keeps what the user corrects and prints it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/common/printing.h"
#include "ui/base/FormPage.h"

namespace zido {

// The period of the premium overview, 'MMRR': set by the main window's
// command from the asked month and year, read by the pages. At most 4
// characters are kept.
const std::string& OverviewPeriod();
void SetOverviewPeriod(std::string_view period);

// The date of filling of a values file as its box takes it: DD.MM.YY of
// the closing becomes DD.MM.20YY; a date of another shape (none at all when
// the month has no values, or blanks) is left as it is.
std::string FillingDateWithCentury(const std::string& date);

enum class OverviewGeneration { k2020, k2021, k2023, k2025 };

// What a generation of the form differs in.
struct OverviewForm {
    OverviewGeneration generation;
    const char* window;       // "fmzsp2025"
    const char* captionEnd;   // "od 1.2.2025"
    const char* image;        // below the program folder
    const char* calibration;  // the page's calibration file (working folder)
    std::vector<const char*> extraBoxes;
    std::vector<const char*> labels;
    // Stored on Esc: key and box (the same name).
    std::vector<const char*> saved;
    bool infoButton;  // "Co s vytvořeným XML ?"
};
const OverviewForm& OverviewFormOf(OverviewGeneration g);

class Tfmzsp : public TfFormPage {
public:
    explicit Tfmzsp(const OverviewForm& form);

    // Shows the page modally for OverviewPeriod.
    void Open();

    void LoadValues();
    // The values of the named file (in the data folder), as the month
    // closing fills its invisible page of the latest generation.
    void LoadValuesOf(std::string_view file);
    void RecomputeTotals();
    void SaveValues();
    PrintOutcome PrintPage();

    // The text of a box or label of the page.
    std::string Value(std::string_view name) const;
    const std::string& ValuesFile() const { return valuesFile_; }
    const OverviewForm& Form() const { return form_; }

private:
    void FormActivate();
    void SetValue(std::string_view name, std::string_view text);
    long double Number(std::string_view name) const;
    void SetTotal(std::string_view name, long double value);

    const OverviewForm& form_;
    std::string valuesFile_;
    bool opening_ = false;
    bool loading_ = false;
};

Tfmzsp& fmzsp2020();
Tfmzsp& fmzsp2021();
Tfmzsp& fmzsp2023();
Tfmzsp& fmzsp2025();

// Registers the four pages under their hand-overs.
void InstallPremiumOverviews();

}  // namespace zido
