#include "tools/demodata/DemoYearWindows.h"

#include "closing/MonthClosing.h"
#include "gross/MzHM.h"
#include "net/NetRunWindow.h"
#include "payments/BankFiles.h"
#include "payments/LevyList.h"
#include "payments/SplitPayments.h"
#include "payments/WageOrder.h"
#include "registers/CodeListLookup.h"
#include "registers/Lookups.h"
#include "registers/MzFma.h"
#include "ui/base/StandardDialogs.h"
#include "ui/pozri/Pozri_.h"

namespace zido {

void InstallNetRunWindows() {
    InstallCodeListLookups();
    InstallLookups();
    InstallCompany();
    InstallStandardDialogs();
    InstallReportViewer();
    InstallNetWageRun();
}

void InstallDemoYearWindows() {
    InstallNetRunWindows();
    InstallGrossWages();
    InstallMonthClosing();
    InstallWagePaymentOrder();
    InstallBankFiles();
    InstallLevyAccounts();
    InstallSplitPayments();
}

}  // namespace zido
