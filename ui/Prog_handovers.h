// Every hand-over of the main menu to a module that another subsystem (or a
// later part of the program's shell) builds: its name in the module
// registry and the shape of its operation. A subsystem registers its
// operations under these constants, for example
//
//     Modules().Register(handover::kLevyAccounts, [] { return fMZOdv().OpenList(); });
//
// and the menu's button runs them from then on.
#pragma once

#include <string_view>

#include "ui/ModuleRegistry.h"
#include "ui/Prog_stage.h"

namespace zido {

namespace forms {
class Form;
}
class TfRol;
class TfSoub;

enum class Compression { kOff, kOn };

namespace handover {

// A list window set up over its data file and ready to be shown modally;
// nothing when it could not be set up (the module has said why).
using ListSetup = TfRol*();
// The same for a file the menu names.
using ListSetupOf = TfRol*(std::string_view file);
// A module that does its whole work in one call: a module window shown
// non-modally and closed again (its run-once flag cleared first), a dialog,
// a window shown modally and closed, a form page loaded and shown.
using Action = void();
// A window the menu shows itself.
using WindowOf = forms::Form*();

// Company data, calendar and code lists.
inline constexpr Handover<TfSoub*()> kLoadCompany{"TfMzFma.LoadCompany"};  // the company window, its record loaded
inline constexpr Handover<ListSetup> kStates{"TfMZStaty.OpenList"};
inline constexpr Handover<ListSetupOf> kOpenJobLimits{"OpenJobLimits"};
inline constexpr Handover<void(TfRol&)> kCloseJobLimits{"CloseJobLimits"};
// Employees and standing payroll items.
inline constexpr Handover<ListSetup> kWorkExperience{"TfMzPraxe.OpenList"};
inline constexpr Handover<ListSetup> kCourtPayments{"TfMZsoudyakt.OpenList"};
// Gross wages: chooses the period, writes stage "HM" and declares the
// gross-wage list.
inline constexpr Handover<ListSetup> kOpenGrossWages{"TfMzHM.OpenMonth"};
// Net-wage run and pay outputs.
inline constexpr Handover<Action> kNetWageRun{"fMZCM"};
inline constexpr Handover<Action> kDiscountEmployees{"TForm1.bSlevaClick"};
// Month closing: the closing window takes the stage record (its resume
// mark 0), runs its steps from the record's letter and is closed again.
inline constexpr Handover<void(const tProcessingStage&)> kMonthClosing{"fMZNR"};
inline constexpr Handover<Action> kHolidayAverages{"fMZPRU"};
inline constexpr Handover<Action> kHolidayEntitlements{"TfMZNaroky.delej"};
inline constexpr Handover<ListSetup> kCumulativeCorrections{"TfMzOprNar.OpenList"};
// Levies, payment orders and bank files.
inline constexpr Handover<Action> kAdvances{"fMZZAL"};
inline constexpr Handover<Action> kSavingsExport{"fMZ373"};
inline constexpr Handover<ListSetup> kLevyAccounts{"TfMZOdv.OpenList"};
// Social-security reporting.
inline constexpr Handover<Action> kDppIncomeReport{"TfMZVPDPP.delej"};
inline constexpr Handover<ListSetupOf> kOpenNotices{"TfMzSocP09.OpenNotices"};
// Health-insurer reporting.
inline constexpr Handover<Action> kBulkNotice{"TForm1.bhrozClick"};
// Income tax.
inline constexpr Handover<Action> kTaxSettlement{"fMZROZU"};
inline constexpr Handover<Action> kTaxBonusRequest{"fMF5241"};
inline constexpr Handover<Action> kSpouseCertificate{"TfMZOPIS25.delej"};
inline constexpr Handover<Action> kTaxDeclaration{"TfMZPROHL.delej"};
inline constexpr Handover<Action> kSettlementRequest{"TfMZZADOSTROZU.delej"};
inline constexpr Handover<ListSetup> kAdvanceTax{"TfMzzaldan.OpenAdvanceTax"};
// Payroll reports and certificates.
inline constexpr Handover<Action> kReportsMenu{"fMZOPIS"};
// Unified monthly report.
inline constexpr Handover<ListSetup> kEmployeeAddenda{"TfPrDod.OpenAddenda"};

// Windows of the program's shell that are built later.
inline constexpr Handover<ListSetup> kStoredReports{"TfSpool.LoadList"};
inline constexpr Handover<void(std::string_view file, std::string_view topic)> kShowHelpTopic{"ShowHelpTopic"};
inline constexpr Handover<Action> kPayrollCalculator{"fMzKalk"};
inline constexpr Handover<WindowOf> kInfo2026{"fmzinfo2026"};
inline constexpr Handover<WindowOf> kInfoLinks{"finfo_odkazy"};
inline constexpr Handover<WindowOf> kInfoJmhz{"fmzinfoJMHZ"};
// The backup of a set of files onto a drive (the set "ZIDO", the direction
// "out"); it reports its outcome only through "COPYOK" of the data folder's
// "master.job".
inline constexpr Handover<void(std::string_view set, std::string_view direction, std::string_view drive,
                               Compression compression)>
    kBackup{"TfGlobKop.Backup"};

// Commands of the main menu that later parts of the shell give, each under
// the name of its click handler.
inline constexpr Handover<Action> kEmployeesCommand{"TForm1.Button2Click"};
inline constexpr Handover<Action> kStandingItemsCommand{"TForm1.Button4Click"};
inline constexpr Handover<Action> kPayoutAccountsCommand{"TForm1.Button3Click"};
inline constexpr Handover<Action> kOicImportCommand{"TForm1.BOICClick"};
inline constexpr Handover<Action> kClearDeductionAccountsCommand{"TForm1.bvycisti_pskClick"};
inline constexpr Handover<Action> kScrambleArchivesCommand{"TForm1.bGDPRClick"};
inline constexpr Handover<Action> kPayrollParametersCommand{"TForm1.bMZParClick"};
inline constexpr Handover<Action> kUnifiedReportCommand{"TForm1.bjmhzClick"};
inline constexpr Handover<Action> kUnifiedItemsCommand{"TForm1.BitBtn1Click"};
inline constexpr Handover<Action> kEarningsSurveyCommand{"TForm1.bIscpClick"};
inline constexpr Handover<Action> kWorkingTimeMenuCommand{"TForm1.bkonto_prac_dobyClick"};
inline constexpr Handover<Action> kPremiumOverviewCommand{"TForm1.bsocpojClick"};
inline constexpr Handover<Action> kHealthOverviewsCommand{"TForm1.bzdravpojClick"};
inline constexpr Handover<Action> kAccountingMenuCommand{"TForm1.duc25Click"};
inline constexpr Handover<Action> kAttendanceCommand{"TForm1.bdochazkaClick"};
inline constexpr Handover<Action> kRecordSheetsCommand{"TForm1.bmzelClick"};
inline constexpr Handover<Action> kSickLeaveCommand{"TForm1.bMZOprNemlClick"};
inline constexpr Handover<Action> kJobOrderCorrectionCommand{"TForm1.bmzoprhmClick"};
inline constexpr Handover<Action> kSavingsBankFileCommand{"TForm1.bBankyClick"};
inline constexpr Handover<Action> kCsobFileCommand{"TForm1.bIPBClick"};
inline constexpr Handover<Action> kLabourOfficeCommand{"TForm1.burpraceClick"};
inline constexpr Handover<Action> kBackupCommand{"TForm1.bZabDatClick"};
inline constexpr Handover<Action> kRestoreCommand{"TForm1.bObnovaDatClick"};
inline constexpr Handover<Action> kUnifiedBackupCommand{"TForm1.bobnovaJMHZClick"};

// ---- Operations of the modules that the employee-data commands use ----

// ---- Operations of the modules that the survey, unified-report and
// labour-office commands use ----

// ---- Operations of the modules that the sub-menus and period prompts use ----

}  // namespace handover

}  // namespace zido
