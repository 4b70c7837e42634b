// The certificate of income taxed by the withholding tax (menu item 7,
// window "Potvrzení příjmů zdaněných srážkovou daní"): a form page over the
// scanned form of the year. For chosen months of a chosen year the user
// picks employee after employee from the year's employee list; each gets
// the page filled with his name, birth number, address, residence mark,
// the income taxed by the withholding tax (payroll-sheet key 317) and the
// tax withheld (keys 321 and 325), the company's data and the period, to
// be checked, completed and printed. The second action only prepares the
// year's two items of the unified monthly report in "JHSRD" + year +
// ".DTA" for viewing.
//
// The print calibration is the run's: offsets 0 and scales 1 until the
// calibration dialog ("MZopis22.dta") is used in the run, then what it
// gives, for the rest of the run.
#pragma once

#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "registers/MzFma.h"
#include "reports/ReportSteps.h"
#include "services/common/Result.h"
#include "services/common/printing.h"
#include "services/cp.h"
#include "services/real48.h"
#include "ui/base/FormPage.h"

namespace zido {

inline constexpr std::string_view kWithholdingCalibration = "MZopis22.dta";
inline constexpr std::string_view kWithholdingCaption = "Potvrzení příjmů zdaněných srážkovou daní"_cpv;
inline constexpr int kWithholdingPageWidth = 961, kWithholdingPageHeight = 994;
// The character-cell print of the tax number: one character a box, 21
// hundredths of an inch apart.
inline constexpr int kWithholdingBoxTag = 2100010;

// The scanned form of a year in the program folder: the form of 2015 to
// 2020 of its own year, the form of 2022 from 2022 on; a year between
// takes the form of the nearest earlier year of these (2021 that of 2020).
// Before 2015 there is none (empty).
std::string WithholdingImageFile(int year);

// The period as the certificate states it: "1-12/" + year for the whole
// year, else the month numbers with commas and "/" + year ("1,2,3/2025",
// "5/2025"); empty without a month.
std::string WithholdingPeriodText(const tMonthMarks& months, bool wholeYear, int year);

// "JHSRD" + yyyy + ".DTA".
std::string WithholdingPreviewFile(int year);

// The preview's items of the year: per employee of the employee file with
// an amount of key 317 or 321 over the twelve months, the items "10311"
// (key 317) and "10312" (key 321), "########", in the item file begun
// anew. A file that cannot be read or written is the failure, the item
// file then left as it was.
Status WriteWithholdingPreview(int year, std::string_view cumulativeFile, std::string_view employeeFile);

class TfMZOPIS22 : public TfFormPage {
public:
    TfMZOPIS22();

    // The dialogs, the employees' pages or the preview.
    void delej();

    // The page of the employee (the record as read) shown modally.
    void ShowWithholdingCertificate(const tEmployee& e);
    // Fills the employee's fields without showing the page; the year's
    // amounts from the cumulative record over the chosen months. A record
    // that cannot be read is the failure.
    Status FillEmployee(const tEmployee& e);
    // The company's fields and the date of issue.
    void FillCompany(const tCompany& company);
    // The form of the report year into Image1 (blank paper without one).
    void LoadWithholdingImage();
    // The page printed over its picture with the run's calibration.
    PrintOutcome PrintPage();

    // What a run chose: the year, its cumulative record and the months.
    void SetRun(int year, std::string cumulativeFile, const tMonthMarks& months) {
        year_ = year;
        cumulativeFile_ = std::move(cumulativeFile);
        months_ = months;
    }
    const tMonthMarks& Months() const { return months_; }
    // The calibration of the run (offsets 0, scales 0 until calibrated).
    int OffsetX() const { return x_; }
    int OffsetY() const { return y_; }
    // A new program run (the tests): no calibration, no picture.
    void ForgetRun();

    std::string FieldText(std::string_view name) const { return PageText(*this, name); }
    void SetFieldText(std::string_view name, std::string_view text) { SetPageText(*this, name, text); }

    forms::Edit& eobdobi;
    forms::Edit& eprijm;
    forms::Edit& ejmeno;
    forms::Edit& erc;
    forms::Edit& eadr1;
    forms::Edit& eadr2;
    forms::Edit& edanrez;
    forms::Edit& edaneu;
    forms::Edit& eprijem;
    forms::Edit& evyplaceno;
    forms::Edit& edan;
    forms::Edit& enahrazuje;
    forms::Edit& evyhotovil;
    forms::Edit& etelefon;
    forms::Edit& edatum;
    forms::Edit& efirma;
    forms::Edit& efirma_ulice;
    forms::Edit& efirma_misto;
    forms::Edit& edic;
    forms::Button& btiskarna;
    forms::Button& btisk;
    forms::Button& brozmery;

private:
    int year_ = 0;
    std::string cumulativeFile_;
    tMonthMarks months_{};
    int x_ = 0, y_ = 0;
    Real48 fx_ = 0.0L, fy_ = 0.0L;
    // A year without a form has been told in this run of the dialog.
    bool noImageSaid_ = false;
};

TfMZOPIS22& fMZOPIS22();

}  // namespace zido
