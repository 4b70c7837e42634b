#include "tools/demodata/DemoYearWindows.h"

#include "app/shell/Prog_backup.h"
#include "app/shell/Prog_employees.h"
#include "closing/HolidayAveragesRun.h"
#include "closing/HolidayEntitlements.h"
#include "closing/MonthClosing.h"
#include "employees/Install.h"
#include "gross/MzHM.h"
#include "net/NetRunWindow.h"
#include "net/ProvisionalPayslip.h"
#include "payments/BankFiles.h"
#include "payments/LevyList.h"
#include "payments/SplitPayments.h"
#include "payments/WageOrder.h"
#include "registers/CodeListLookup.h"
#include "registers/Lookups.h"
#include "registers/MzFma.h"
#include "sickness/Nl2008op.h"
#include "social/PremiumOverviewItems.h"
#include "social/SocialInsuranceList.h"
#include "ui/base/StandardDialogs.h"
#include "ui/pozri/Pozri_.h"
#include "worktime/MzHM_KPD.h"

namespace zido {

void InstallNetRunWindows() {
    InstallCodeListLookups();
    InstallLookups();
    InstallCompany();
    InstallStandardDialogs();
    InstallReportViewer();
    InstallNetWageRun();
    // Step D's month totals of the working-time account.
    InstallWorkingTimeGross();
}

void InstallDemoYearWindows() {
    InstallNetRunWindows();
    InstallEmployees();
    InstallEmployeeCommands();
    InstallHolidayEntitlements();
    InstallGrossWages();
    InstallSickness();
    InstallProvisionalPayslip();
    InstallMonthClosing();
    // The backup the closing makes before its first step.
    InstallBackupCommands();
    InstallHolidayAverages();
    // Steps C and L of the closing: the social-insurance list and the
    // premium overview's items of the month.
    InstallSocialInsuranceList();
    InstallPremiumOverviewItems();
    InstallWagePaymentOrder();
    InstallBankFiles();
    InstallLevyAccounts();
    InstallSplitPayments();
}

}  // namespace zido
