// The earnings survey's windows: the employer's record "mi16.dta"
// (Tfiscpmi16, "Údaje o firmě (struktura dat od roku 2016) ") and the
// output run (TfISCPMP09), which asks the year and the period, checks the
// holidays of the calendar and writes the survey's files.
#pragma once

#include <string>
#include <string_view>

#include "jmhz/EarningsSurvey.h"
#include "ui/soub/Soub.h"

namespace zido {

class Tfiscpmi16 : public TfSoub {
public:
    Tfiscpmi16();
    // Declares the 21 fields and opens "mi16.dta".
    void OpenCompanyData();
    // Fields 7 to 21 shown and never typed; an empty file first gets its
    // record from the company record of the payroll.
    void EditRecord() override;
    const tSurveyCompany& Record() const { return rec_; }

private:
    tSurveyCompany rec_{}, shown_{}, blank_{};
};
Tfiscpmi16& fiscpmi16();

// The output run: everything is asked first (Esc anywhere ends the run and
// nothing is written), then the files are written together.
bool EarningsSurveyOutput();

void InstallEarningsSurvey();

}  // namespace zido
