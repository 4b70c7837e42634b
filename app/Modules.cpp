#include "app/Modules.h"

#include "accounting/InsuranceApportioning.h"
#include "accounting/InvoiceSeries.h"
#include "accounting/MonthPostings.h"
#include "accounting/PayrollPostings.h"
#include "accounting/UnattachedEntries.h"
#include "app/shell/ParamSys.h"
#include "app/shell/Prog_backup.h"
#include "app/shell/Prog_employees.h"
#include "app/shell/Prog_entry.h"
#include "app/shell/Prog_labour.h"
#include "app/shell/Prog_outputs.h"
#include "app/shell/Prog_params.h"
#include "app/shell/Prog_submenus.h"
#include "app/shell/info_odkazy.h"
#include "attendance/DoPlanSm.h"
#include "attendance/do_akt.h"
#include "closing/CumulativeCorrections.h"
#include "closing/HolidayAveragesRun.h"
#include "closing/HolidayEntitlements.h"
#include "closing/MonthClosing.h"
#include "closing/MzNar.h"
#include "closing/SheetSickLeave.h"
#include "eldp/MzEL9.h"
#include "employees/Install.h"
#include "gross/MzHM.h"
#include "health/BulkNotice.h"
#include "health/HealthOverview.h"
#include "health/OverviewPages.h"
#include "jmhz/Install.h"
#include "net/NetRunWindow.h"
#include "net/PracSoc.h"
#include "net/ProvisionalPayslip.h"
#include "payments/BankFiles.h"
#include "payments/CashAdvances.h"
#include "payments/InsuranceOverview.h"
#include "payments/LevyList.h"
#include "payments/SavingsExport.h"
#include "payments/SplitPayments.h"
#include "payments/WageOrder.h"
#include "registers/CodeListLookup.h"
#include "registers/Kalendar.h"
#include "registers/Lookups.h"
#include "registers/MzFma.h"
#include "registers/Org.h"
#include "registers/PayrollLists.h"
#include "reports/MZOPIS.h"
#include "reports/pr_urpr.h"
#include "sickness/ClaimPages.h"
#include "sickness/Nl2008op.h"
#include "social/DppIncomeReport.h"
#include "social/MzSocP09.h"
#include "social/PremiumOverview.h"
#include "social/PremiumOverviewItems.h"
#include "social/SocialInsuranceList.h"
#include "tax/MZ5241t.h"
#include "tax/MZOPIS25.h"
#include "tax/MZPROHL.h"
#include "tax/MZROZU.h"
#include "tax/MZZADOSTROZU.h"
#include "tax/Mzzaldan.h"
#include "ui/base/StandardDialogs.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Kalkul.h"
#include "ui/dialogs/MzKalk.h"
#include "ui/pozri/Pozri_.h"
#include "ui/pozri/Pozri_extras.h"
#include "ui/pozri/Pozri_stamp.h"
#include "ui/spool/Spool.h"
#include "worktime/KpdPostings.h"
#include "worktime/MZKPDNAR.h"
#include "worktime/MZFIX_kpd.h"
#include "worktime/MZkpdvyh.h"
#include "worktime/MzHM_KPD.h"
#include "worktime/NastaveniKPD.h"

namespace zido {

// The modules plug into the main menu and into each other here: each built
// unit adds the call of its registration function (see ui/base/Handovers.h).
void RegisterBuiltModules() {
    InstallReportViewer();
    InstallStoredReports();
    InstallHelp();
    InstallCalculator();
    InstallDateCalculator();
    InstallCalendar();
    InstallCompany();
    InstallViewerExtras();
    InstallStampAndReceipt();
    InstallSystemParameters();
    InstallPayrollParametersCommand();
    InstallEmployeeCommands();
    InstallOutputCommands();
    InstallLabourOfficeCommand();
    InstallSubmenuCommands();
    InstallInfoWindows();
    InstallBackupCommands();
    InstallLookups();
    InstallPayrollLists();
    InstallDiscountList();
    InstallCodeListLookups();
    InstallPartners();
    InstallStandardDialogs();
    InstallEmployees();
    InstallShiftPlans();
    InstallAttendance();
    InstallGrossWages();
    InstallWorkingTimeGross();
    InstallWorkingTimeRecords();
    InstallWorkingTimeSettings();
    InstallWorkingTimeEvaluation();
    InstallFixedWage();
    InstallNetWageRun();
    InstallProvisionalPayslip();
    InstallCumulativeRecord();
    InstallMonthClosing();
    InstallKpdPostings();
    InstallSavingsExport();
    InstallCashAdvances();
    InstallDppIncomeReport();
    InstallPremiumOverviews();
    InstallEmploymentNotices();
    InstallSocialInsuranceList();
    InstallHealthOverview();
    InstallOverviewPages();
    InstallBulkNotice();
    InstallPremiumOverviewItems();
    InstallPayrollPostings();
    InstallMonthPostings();
    InstallInsuranceApportioning();
    InstallUnattachedEntries();
    InstallInvoiceSeries();
    InstallSickness();
    InstallClaimPages();
    InstallSheetSickLeave();
    InstallAnnualInsuranceOverview();
    InstallLevyAccounts();
    InstallSplitPayments();
    InstallWagePaymentOrder();
    InstallBankFiles();
    InstallHolidayEntitlements();
    InstallCumulativeCorrections();
    InstallHolidayAverages();
    InstallTaxSettlement();
    InstallTaxDeclaration();
    InstallTaxBonusRequest();
    InstallSettlementRequest();
    InstallSpouseCertificate();
    InstallUnifiedReportWindows();
    InstallAdvanceTax();
    InstallReportsMenu();
    InstallLabourOfficePage();
    InstallRecordSheets();
}

}  // namespace zido
