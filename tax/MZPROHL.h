// The taxpayer's declaration ("Prohlášení poplatníka daně z příjmů fyz.os.
// ze závislé činnosti"): the two pages of the official form, prefilled for
// one employee after another from the company and the employee records,
// completed on screen over the scanned form, printed, and kept per employee
// in the key file "prohl<personal number>.dta" of the data folder, whose
// keys the month closing and the settlement supplements read.
//
// Esc on the first page brings the second one up beside it; Esc on the
// second ends the employee's pair. Only the second page's "Ulož data z
// tiskopisu" stores the values, both pages' together.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "employees/Employee.h"
#include "registers/MzFma.h"
#include "services/common/printing.h"
#include "ui/base/FormPage.h"

namespace zido {

// The station's calibration file of the first page (TfRozmery); the second
// page keeps the older words "PRILOHA" in the same file.
inline constexpr std::string_view kDeclarationCalibrationFile = "MZprohlkdani.par";

// Which page a stored value belongs to.
enum class DeclarationPage { kFirst, kSecond };
struct DeclarationKey {
    DeclarationPage page;
    std::string field;  // the box of the page
    std::string key;    // its key in "prohl<personal number>.dta"
};
// The 99 keys of a declaration: the first page's boxes under their own
// names, the second page's under "p2" names.
const std::vector<DeclarationKey>& DeclarationKeys();

// The employee's birth number as the form takes it, 'YYMMDD/SSSS' from the
// birth date and the suffix (a woman's month + 50); a suffix beginning with
// "X" (no birth number of his own): the assigned number's first 11
// characters.
std::string DeclarationBirthNo(const tEmployee& e);
// The first address line: the street, or for a street that is a house
// number only, the town and the number ("Lhota 17").
std::string DeclarationAddressLine(const tEmployee& e);

// The meanings of the boxes of the declaration's first page; the request
// for the annual settlement names its boxes alike and takes them too.
void ExplainDeclarationFirstPage(TfFormPage& page);

// What the employees' tax forms (the declaration, the request for the
// annual settlement, the certificate for the other spouse) share:
// The buttons of a page: the print, the printer, the calibration and the
// print without the picture, close together, each as wide as its caption.
void TaxFormButtons(TfFormPage& page, std::string print);
// The year asked ("VOLBA ROKU", the processing year offered; one the form
// cannot carry asked again) and made the chosen year; false when the
// module is to end.
bool AskTaxFormYear(std::string_view prompt);
// The company record loaded and shown in its edit window for checking.
tCompany CheckTaxFormCompany();
// The employer's address line: street, PSČ and town.
std::string TaxFormCompanyAddress(const tCompany& c);
// A page printed over its picture on the station's calibration as stored in
// the file; the page's calibration button shows that file's dialog.
PrintOutcome PrintTaxFormPage(const TfFormPage& page, std::string_view calibrationFile);
void TaxFormCalibrationButton(TfFormPage& page, std::string_view calibrationFile);
// The pair of pages: Esc on the first brings the second up beside it (and
// unmarks it); Esc on the second ends the pair while the first is the modal
// page, else brings the first back. The second page prints over its
// picture on the older words "PRILOHA" of the tax forms' word file.
// The other page is named by its accessor: the pages are made at their
// first use, each without the other.
void TaxFormFirstPageEscape(TfFormPage& first, bool& secondMarked, TfFormPage& (*secondPage)());
void TaxFormSecondPage(TfFormPage& second, TfFormPage& (*firstPage)());

class Tfmzprohl2;

class TfMZPROHL : public TfFormPage {
public:
    TfMZPROHL();

    // The whole module: the year, the company checked, then the employees
    // picked one after another, each with his pair of pages.
    void delej();
    // Both pages filled from the employee (and the company kept by delej)
    // and shown.
    void FillFromEmployee(const tEmployee& e);
    // "Načti uložená data": the values stored for the employee.
    void bnactiulozeneClick();
    // The page printed over its picture on the station's calibration.
    PrintOutcome PrintPage();

    // The employee whose pages are shown (his key file's name).
    const std::string& PersonalNo() const { return personalNo_; }
    void SetCompany(const tCompany& c) { company_ = c; }
    // Whether the second page is still to be shown when this one ends.
    bool SecondPageMarked() const { return page2Marked_; }
    void UnmarkSecondPage() { page2Marked_ = false; }

    forms::Button& bnactiulozene;

private:
    void LayOut();
    void FillCompany();

    tCompany company_{};
    std::string personalNo_;
    bool page2Marked_ = false;
};

class Tfmzprohl2 : public TfFormPage {
public:
    Tfmzprohl2();

    // "Ulož data z tiskopisu": both pages into the employee's key file.
    void bulozClick();
    // Printed over its picture on the older calibration words.
    PrintOutcome PrintPage();

    forms::Button& buloz;

private:
    void LayOut();
};

TfMZPROHL& fMZPROHL();
Tfmzprohl2& fmzprohl2();

// Registers the declaration under the main window's hand-over.
void InstallTaxDeclaration();

}  // namespace zido
