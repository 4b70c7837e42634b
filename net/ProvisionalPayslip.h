// The provisional payslip of the gross-wage window (F5): the month's
// gross-wage lines and standing items of the employee become his work lines
// and go through the net computation exactly as the net-wage run would take
// them (ComputeWithoutWriting), without touching any data file; the result
// is the report "mzvypll" with the estimated amount to be paid out.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gross/GrossMonth.h"
#include "services/common/Result.h"

namespace zido {

struct tProvisionalPayslip {
    // Insured abroad: no payslip, only the message.
    bool foreign = false;
    std::map<int, double> keys;      // the employee's payroll-sheet keys as computed
    double deductions = 0;           // key 380
    double netPay = 0;               // key 385, 390 or 400 by the payment method
    double healthBase = 0;           // AssessedHealthBase: keys 302, 303, 305
    double minimumDaysOut = 0;       // the days of the keys IsMinimumBaseDayKey
    std::vector<std::string> lines;  // the report
    std::vector<std::string> messages;
};

// The payslip of the month's current employee (`month.currentEmployee`)
// with the month's period and key names; a file that cannot be read is
// returned in the program's words.
Result<tProvisionalPayslip> ComputeProvisionalPayslip(const tGrossMonthValues& month);

// Computes the payslip of GrossMonth(), shows its messages and the report,
// and leaves the health-insurance base and the days the minimum base takes
// out in GrossMonth().previewHealthBase and previewDaysOut.
void PreviewPayslip();

// Registers PreviewPayslip for the gross-wage window.
void InstallProvisionalPayslip();

}  // namespace zido
