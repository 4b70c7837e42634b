// Every hand-over of the main menu to a module that another subsystem (or a
// later part of the program's shell) builds: its name in the module
// registry and the shape of its operation. A subsystem registers its
// operations under these constants, for example
//
//     Modules().Register(handover::kLevyAccounts, [] { return fMZOdv().OpenList(); });
//
// and the menu's button runs them from then on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/Result.h"

namespace zido {

namespace forms {
class Form;
}
class LegalYears;
struct tCompany;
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
// The net-wage run's window, shown and closed again: whether it ended as it
// should (false: a failed step or a refusal stopped the run).
inline constexpr Handover<bool()> kNetWageRun{"fMZCM"};
inline constexpr Handover<Action> kDiscountEmployees{"TForm1.bSlevaClick"};
// Month closing: the closing window takes the stage record (its resume
// mark 0), runs its steps from the record's letter and is closed again;
// whether the closing reached its end (false: it did not run, or a step
// stopped it).
inline constexpr Handover<bool(const tProcessingStage&)> kMonthClosing{"fMZNR"};
// What the closing of the stage's month would refuse in the files it reads
// (a damaged file, a key code list 60 does not hold), asked before the
// closing is begun; empty when nothing.
inline constexpr Handover<std::string(const tProcessingStage&)> kMonthClosingInputs{"fMZNR.Inputs"};
inline constexpr Handover<Action> kHolidayAverages{"fMZPRU"};
// The statistical report P1-04 in the mode given (1: the net-wage run's month).
inline constexpr Handover<Status(int mode)> kCategoryReport{"TfMZCM76.PrintCategoryReport"};
inline constexpr Handover<Action> kHolidayEntitlements{"TfMZNaroky.delej"};
inline constexpr Handover<ListSetup> kCumulativeCorrections{"TfMzOprNar.OpenList"};
// Levies, payment orders and bank files.
inline constexpr Handover<Action> kAdvances{"fMZZAL"};
inline constexpr Handover<Action> kSavingsExport{"fMZ373"};
inline constexpr Handover<ListSetup> kLevyAccounts{"TfMZOdv.OpenList"};
// The split list of the wage payment orders, shown modally and closed.
inline constexpr Handover<Action> kPaymentSplit{"Tfmzcmpp.OpenList"};
// Social-security reporting.
inline constexpr Handover<Action> kDppIncomeReport{"TfMZVPDPP.delej"};
inline constexpr Handover<ListSetupOf> kOpenNotices{"TfMzSocP09.OpenNotices"};
// Step C of the month closing from 2023: the month's social-insurance list
// of the closed month and year at the closing's employer rate.
inline constexpr Handover<Status(int month, int year, double employerRate, const LegalYears& law)> kSocialOverview{
    "SocialInsuranceOverview2023"};
// Step C of the month closing up to 2022: the list of the closed month at
// the closing's employer rate, whether the employer claimed the waiver of
// June to August 2020 in the transfer of the same closing, and the
// company's sickness-insurance percentage (the heading of 2011 to 2014).
inline constexpr Handover<Status(int month, int year, double employerRate, const LegalYears& law,
                                 bool antivirusClaimed, double sicknessRate)>
    kSocialOverviewTo2022{"SocialInsuranceOverview"};
// The work of step L of the month closing after its category report: the
// premium overview of the closed month as items of the unified report.
inline constexpr Handover<Status(int month, int year)> kPremiumOverviewItems{"Tfmzsp2026.FillForMonthClose"};
// Health-insurer reporting.
inline constexpr Handover<Action> kBulkNotice{"TForm1.bhrozClick"};
// Step D of the month closing: the health-insurance overview of the closed
// month and year, with the company's record as the closing loaded it.
inline constexpr Handover<Status(int month, int year, const LegalYears& law, const tCompany& company)>
    kHealthOverview{"HealthInsuranceOverview"};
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
// The list of stored reports set up, shown modally and finished (Ctrl+F2 in
// a list window or an entry dialog); without it the key does nothing.
inline constexpr Handover<Action> kShowStoredReports{"ShowStoredReports"};
// The system-parameters dialog: prepared, shown modally and finished.
inline constexpr Handover<Action> kSystemParameters{"TfParamSys.delej"};
inline constexpr Handover<void(std::string_view file, std::string_view topic)> kShowHelpTopic{"ShowHelpTopic"};
inline constexpr Handover<Action> kPayrollCalculator{"fMzKalk"};
inline constexpr Handover<WindowOf> kInfo2026{"fmzinfo2026"};
inline constexpr Handover<WindowOf> kInfoLinks{"finfo_odkazy"};
inline constexpr Handover<WindowOf> kInfoJmhz{"fmzinfoJMHZ"};
// The backup of a set of files onto a drive (the set "ZIDO", the direction
// "out"): whether the copy was made whole with its label and its outcome
// stored ("COPYOK" of the data folder's "master.job", which others read).
inline constexpr Handover<bool(std::string_view set, std::string_view direction, std::string_view drive,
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
// Employees and standing payroll items.
inline constexpr Handover<ListSetupOf> kEmployeeList{"TfPr.OpenList"};  // the employee list fPr over a file (a TfSoub)
inline constexpr Handover<void(int)> kEmployeeListPicker{"fPr.Picker"};  // 0: the list edits, 1: it picks one employee
inline constexpr Handover<Action> kSortEmployees{"SortEmployees"};  // sorts the current employee file
inline constexpr Handover<Action> kEncryptEmployees{"TfPr.EncryptAll"};  // rewrites the open employee file scrambled
inline constexpr Handover<ListSetupOf> kEmployeePickList{"Tfpr_rol.OpenList"};  // the pick list fpr_rol (a TfSoub)
inline constexpr Handover<ListSetup> kPayoutAccounts{"TfMzKonta.OpenList"};  // the payout accounts "Mzkonta.dta"
inline constexpr Handover<void(int)> kPayoutAccountsEmployeeForm{"fMzKonta.EmployeeForm"};  // 0: all accounts
inline constexpr Handover<ListSetup> kStandingItems{"TfMzPS.OpenList"};  // the standing items "PS.dta"
inline constexpr Handover<void(int)> kStandingItemsCaller{"fMzPS.CallerMode"};  // 0: opened from the menu
inline constexpr Handover<ListSetup> kDeductionAccounts{"TfMZPsk.OpenList"};  // the deduction accounts "PSK.dta"
inline constexpr Handover<Action> kMarkDeductionAccountsChanged{"fMZPsk.ChangedMark"};  // its finish then re-sorts
// Sick leave and benefit claims.
inline constexpr Handover<ListSetup> kSickSlips2009{"TfNl2009op.OpenSlips"};  // the slips of the 2009 rules
inline constexpr Handover<Action> kScrambleSickSlips2009{"TfNl2009op.ScrambleAllRecords"};  // of the open file
// Pension-insurance record sheets.
inline constexpr Handover<ListSetupOf> kRecordSheetsOfYear{"TfMzEL9.OpenYear"};  // the record sheets "mzel<YYYY>.dta"
inline constexpr Handover<Action> kScrambleRecordSheets{"TfMzEL9.ScrambleAllRecords"};  // of the open file
inline constexpr Handover<void(std::string_view file)> kRecordSheetFile{"fMzEL9.RecordSheetFile"};  // its file name
inline constexpr Handover<void(int)> kRecordSheetsSilent{"fMzEL9.Silent"};  // 1: no company-data check on opening

// ---- Operations of the modules that the survey, unified-report and
// labour-office commands use ----
// Earnings survey: its company record "mi16.dta" (a TfSoub), the record's
// copy into the survey module, and the survey output (its window closed).
inline constexpr Handover<TfSoub*()> kSurveyCompanyData{"Tfiscpmi16.OpenCompanyData"};  // the 295-byte record
inline constexpr Handover<void(std::string_view record)> kSurveyCompanyRecord{"fISCPMP09.CompanyRecord"};  // its copy
// Makes "mi.txt" and "mp.txt" in the data folder; false when it made none
// (given up, refused or failed: what it said is said).
inline constexpr Handover<bool()> kSurveyOutput{"TfISCPMP09.FormActivate"};
// Unified monthly report.
inline constexpr Handover<void(int)> kReportBuilderNotes{"fJHXML.Notes"};  // 1: the XML builder writes its notes
// The XML of an item file "JHVYK????.dta" into the output file; a failure
// carries its text (none when the user cancelled), and only a good build is
// offered for sending.
inline constexpr Handover<Status(std::string_view items, std::string_view output)> kBuildMonthlyReport{
    "TfJHXML.BuildMonthlyReport"};
// The registration XML of the notices of start and end of employment from
// an item file ("JHPrihl.DTA") into the output file.
inline constexpr Handover<Status(std::string_view items, std::string_view output)> kBuildRegistration{
    "TfJHXML.BuildRegistration"};
inline constexpr Handover<ListSetupOf> kUnifiedItems{"TfJHvyk.OpenItems"};  // the item editor over "=" + a full path
// Payroll reports and certificates: the labour-office page filled from "urprace.dta".
inline constexpr Handover<WindowOf> kLabourOfficePage{"Tfpr_urpr.LoadValues"};  // the page fpr_urpr, to show modally

// ---- Operations of the modules that the sub-menus and period prompts use ----
// Social-security reporting: the premium-overview windows, each shown modally for OverviewPeriod.
inline constexpr Handover<Action> kPremiumOverview2025{"fmzsp2025"};  // the overview of periods from 2025
inline constexpr Handover<Action> kPremiumOverview2023{"fmzsp2023"};  // of 2023 and 2024
inline constexpr Handover<Action> kPremiumOverview2021{"fmzsp2021"};  // from March 2021 to 2022
inline constexpr Handover<Action> kPremiumOverview2020{"fmzsp2020"};  // of June to August 2020
// Health-insurer reporting: an insurer's payment overview loaded, filled and shown modally.
inline constexpr Handover<Action> kVzpOverviewPage{"fMZZPVZP"};      // VZP (LoadBackground, FillFromOverview)
inline constexpr Handover<Action> kOborovaOverviewPage{"fMZZOBOR"};  // the branch insurers (the same)
inline constexpr Handover<Action> kCpzpOverviewPage{"fMZZPCN"};      // the industrial insurer (the same)
inline constexpr Handover<Action> kZpmvOverviewPage{"fMZPZPMV"};     // the interior ministry's (LoadSavedValues)
// Attendance.
inline constexpr Handover<ListSetupOf> kOpenAttendanceMonth{"Tfdo_akt.OpenMonth"};  // "DOCH<MMRR>.dch" in its grid
inline constexpr Handover<Action> kCloseAttendanceMonth{"Tfdo_akt.CloseMonth"};  // after every OpenMonth
// The chip code read from the attendance terminal (16 characters); none
// when the terminal gave none (told to the user): the field stays.
inline constexpr Handover<std::optional<std::string>()> kReadChipCode{"TfACSTerm.ReadChipCode"};
// Gross wages.
inline constexpr Handover<ListSetupOf> kJobOrderArchive{"TfMzOprHM.OpenList"};  // a month archive "mzhm<YYYY>.0<MM>"
// Sick leave and benefit claims (the 2009 slips: kSickSlips2009 above).
inline constexpr Handover<void(int)> kSickSlips2009Inside{"fNl2009op.InsideMark"};  // 0: opens the employees itself
inline constexpr Handover<ListSetup> kSickSlips2008{"TfNl2008op.OpenSlips"};  // the slips of the 2008 rules
inline constexpr Handover<void(int)> kSickSlips2008Inside{"fNl2008op.InsideMark"};  // 0: opens the employees itself
inline constexpr Handover<ListSetup> kSickSlipsBefore2008{"TfMzOprNeml.OpenList"};  // the slips before 2008
// Gross wages' listing and overview of the month's slips (2009, then 2008).
inline constexpr Handover<Action> kGrossSlipListing{"TfMzHM.SlipListing"};
inline constexpr Handover<Action> kGrossSlipOverview{"TfMzHM.SlipOverview"};
// Working-time account.
inline constexpr Handover<TfRol*(int mode)> kWorkingTimeGross{"TfMzHM_KPD.OpenMonth"};  // mode 0: asks the period
inline constexpr Handover<TfRol*(int caller)> kWorkingTimeRecords{"TFMZKPDNAR.OpenRecords"};  // 0: from the menu
inline constexpr Handover<void(int)> kWorkingTimeRecordsSwitches{"fMZKPDNAR.DisplaySwitches"};  // its two switches
inline constexpr Handover<Action> kWorkingTimeEvaluation{"fmzkpdvyh"};  // the evaluation window, modal
inline constexpr Handover<Action> kWorkingTimeSettings{"fnastaveniKPD"};  // the initial-settings window, modal
// The fixed-wage window fMZFIX_kpd, modal, its three fields (the account's
// first month and year, the percentage) filled first.
inline constexpr Handover<void(std::string_view month, std::string_view year, std::string_view percent)> kFixedWage{
    "fMZFIX_kpd"};
// Accounting interface: each runs its whole action on the entries file.
inline constexpr Handover<void(std::string_view file)> kEditUnattachedEntries{"EditUnattachedEntries"};
inline constexpr Handover<void(std::string_view file)> kPrintUnattachedEntries{"PrintUnattachedEntries"};
inline constexpr Handover<void(std::string_view file, std::string_view second)> kAttachEntriesToJournal{
    "AttachEntriesToJournal"};
// The pairing data of an accounting entry chosen in the suite's documents:
// "0000" + a stock document's number, or "00" + a received-invoice series
// and the invoice's row (10 characters); empty when nothing was chosen.
inline constexpr Handover<std::string()> kPickStockDocument{"TfPVHlav.PickDocument"};
inline constexpr Handover<std::string()> kPickReceivedInvoice{"TfDF_.PickInvoice"};
// The levies posted as received invoices: the series chosen in the list of
// series and confirmed in its browse ("Připsat"), nothing when the user
// left; afterwards the series shown at its last invoice.
inline constexpr Handover<std::optional<std::string>()> kChooseInvoiceSeries{"TfDfCr_.ChooseForPosting"};
inline constexpr Handover<void(std::string_view seriesCode)> kShowInvoiceSeries{"TfDF_.ShowSeries"};
// The payment method picked from the list of the suite's invoicing (its
// text of 18 characters; empty when nothing was picked).
inline constexpr Handover<std::string()> kPickPaymentMethod{"TfOFZpUh.PickMethod"};
// Bank files: the firm's bank header record (a TfSoub), its copy into the
// bank-file module's header, and the build of the file (its window closed).
inline constexpr Handover<TfSoub*()> kSavingsBankCompanyData{"TfMzcspuz.OpenCompanyData"};  // "Mzcspuz.dta", 79 B
inline constexpr Handover<void(std::string_view record)> kSavingsBankHeader{"fMZCSP.Header"};  // the 79 bytes
inline constexpr Handover<Action> kSavingsBankFile{"TfMZCSP.proved"};  // builds the file, closes fMZCSP
inline constexpr Handover<TfSoub*()> kCsobCompanyData{"TfMzipuz.OpenCompanyData"};  // "Mzipuz.dta", 100 bytes
inline constexpr Handover<void(std::string_view record)> kCsobHeader{"fMZIPB.Header"};  // the 100 bytes
inline constexpr Handover<Action> kCsobFile{"TfMZIPB.proved"};  // builds the file, closes fMZIPB
// The wage payment order of a payroll-sheet key (385 at the net-wage run,
// 340 for the advances); its failure comes back with its message.
inline constexpr Handover<Status(int key)> kWagePaymentOrder{"MakeWagePaymentOrder"};
// Pension-insurance record sheets (the sheet file, silent flag and OpenYear: above).
inline constexpr Handover<void(std::string_view file)> kRecordSheetEmployeeFile{"fMzEL9.EmployeeFile"};  // of the year
inline constexpr Handover<void(std::string_view file)> kRecordSheetCumulativeFile{"fMzEL9.CumulativeFile"};  // of it

}  // namespace handover

// Shows the list of stored reports when its window is registered.
inline void ShowStoredReportsWindow() {
    if (const auto* show = Modules().Find(handover::kShowStoredReports)) {
        // A copy: the list may change the registry while it is shown.
        auto run = *show;
        run();
    }
}

}  // namespace zido
