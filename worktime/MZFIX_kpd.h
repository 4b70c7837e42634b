// The fixed wage of the working-time account (window TfMZFIX_kpd, "Výpočet
// fixní mzdy při kontu pracovní doby"): for every employee paid on the
// account (gross-wage method 6) the average earnings of the twelve calendar
// months before the account starts (labour code § 354(4)), per hour worked
// (key 2) over the income of the keys 35 to 400 that count for the holiday
// average (code list 60), turned into a month by the daily hours, five days
// a week and the weeks of a month of the legal table (§ 356(2)), and the
// percentage of it that the fixed wage is, at least the legal table's floor
// (80 %, § 120(1)), rounded up to whole crowns. Printed as "mzkpd_fix" with
// its CSV copy; with "ANO" each result goes into the employee's "HM-konto
// p.d." (tEmployee::wtaBalance), where the account's gross wages read it.
//
// An employee whose average cannot be found (no hours worked, or no income
// counted) is listed as not computed and keeps the fixed wage he has: the
// user settles it (the probable earnings, § 355).
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/radio_button.h"
#include "services/common/Result.h"

namespace zido {

inline constexpr std::string_view kFixedWageReport = "mzkpd_fix";

// One employee's figures.
struct tFixedWageFigures {
    long double gross = 0, hours = 0, perHour = 0, perDay = 0, perMonth = 0, fixed = 0;
    // False when there is no average to take the fixed wage from.
    bool computed = false;
};
// gross and hours of the period; daily hours 0 count as 8; percent as
// typed (at least the floor, see FixedWagePercent).
tFixedWageFigures ComputeFixedWage(long double gross, long double hours, long double dailyHours, long double percent,
                                   long double weeksPerMonth);

// What a run takes from the window.
struct tFixedWageChoice {
    std::string month, year, percent;  // the three edits as typed
    bool write = true;                 // "ANO"
};

// The whole computation: the checks of the restore and the processing
// stage, the two ranges of months, the report and, with "ANO", the fixed
// wages written. The failure carries the message (empty when told);
// `reported` tells whether the report "mzkpd_fix" was written (the caller
// shows it then, also after a failure of writing an employee).
Status RunFixedWage(const tFixedWageChoice& choice, bool* reported = nullptr);

class TfMZFIX_kpd : public forms::Form {
public:
    TfMZFIX_kpd();

    forms::Edit& Edit1;  // start month of the account
    forms::Edit& Edit2;  // its year
    forms::Edit& Edit3;  // the percentage
    forms::RadioButton& RadioButton1;  // "ANO": write into the employees
    forms::RadioButton& RadioButton2;  // "NE"
    forms::Button& bpocitej;

    // The edits as the account's menu fills them.
    void Fill(std::string_view month, std::string_view year, std::string_view percent);
    void bpocitejClick();
};

TfMZFIX_kpd& fMZFIX_kpd();

// Registers the window for the working-time account's menu.
void InstallFixedWage();

}  // namespace zido
