// The settings of the working-time account (window TfnastaveniKPD, "Počáteční
// nastavení pro konto pracovní doby"): the account period, first and last
// month with their years, and the three accounts that replace the usual
// ones in the account's postings, kept in the data folder's key file
// "MZKPD_PAR.DTA".
//
// Closing the window (Esc) asks "Přepsat parametry ?". No leaves the file
// as it was. Yes checks the period and the accounts and writes the seven
// values; a period the rest of the account cannot use (see KpdPeriodFault)
// is refused with its message and the window stays open. An account the
// chart does not hold is replaced by one chosen from the chart when the
// focus leaves its edit and again before the values are written.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/combo_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"

namespace zido {

// The period as the four texts of the window, blanks around them ignored.
struct tKpdPeriodTexts {
    std::string startMonth, startYear, endMonth, endYear;
};

// Empty when the period can be stored: all four values empty (no period
// set), or months "01" to "12", four-digit years, an end not before the
// start and at most twelve months. Otherwise the message that refuses it:
// the year table holds one year of months, so a longer period would write
// its later months over the first ones, and an end before the start would
// mark no month at all.
std::string KpdPeriodFault(const tKpdPeriodTexts &period);

class TfnastaveniKPD : public forms::Form {
public:
    TfnastaveniKPD();

    forms::ComboBox &ComboBox1;  // first month
    forms::ComboBox &ComboBox2;  // its year
    forms::ComboBox &ComboBox3;  // last month
    forms::ComboBox &ComboBox4;  // its year
    forms::Edit &epracovnici;    // replaces the accounts 331xxx
    forms::Edit &esoc;           // the social insurance's 336xxx
    forms::Edit &ezdr;           // the health insurance's 336xxx

    void FormActivate();
    void epracovniciExit();
    void esocExit();
    void ezdrExit();

private:
    // Asks "Přepsat parametry ?"; false keeps the window open.
    bool FormCloseQuery();
    // The account check of one edit; false when no account could be chosen.
    bool CheckEditAccount(forms::Edit &edit, std::string_view notFound);
    void AddLabel(std::string name, std::string_view caption, int column, int row);
};

TfnastaveniKPD &fnastaveniKPD();

// Registers the settings window for the working-time account's menu.
void InstallWorkingTimeSettings();

}  // namespace zido
