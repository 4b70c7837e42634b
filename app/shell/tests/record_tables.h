// Every record a list window edits: its field table and the cells its
// window declares for its edit window, for the tests that hold every
// record's edit window to a rule.
#pragma once

#include <span>

#include "accounting/Cis11.h"
#include "accounting/EntryBrowse.h"
#include "accounting/InvoicePayments.h"
#include "accounting/Saldo.h"
#include "accounting/StockDocuments.h"
#include "attendance/DoPlanSm.h"
#include "attendance/do_sber.h"
#include "eldp/MzEL9.h"
#include "employees/AttendanceExport.h"
#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "employees/MzOdp.h"
#include "employees/MzPraxe.h"
#include "employees/pr_rol.h"
#include "gross/WageLine.h"
#include "jmhz/EarningsSurvey.h"
#include "jmhz/ISCO.h"
#include "jmhz/ItemList.h"
#include "jmhz/JHcis.h"
#include "jmhz/JHvyk2.h"
#include "jmhz/PrDod.h"
#include "jmhz/Relat.h"
#include "net/PracSoc.h"
#include "payments/BankFiles.h"
#include "payments/LevyList.h"
#include "payments/SplitPayments.h"
#include "registers/BankKody.h"
#include "registers/Cis10.h"
#include "registers/Cis30.h"
#include "registers/Cis36.h"
#include "registers/Cis61.h"
#include "registers/Cis51.h"
#include "registers/Cis62.h"
#include "registers/Cis_stat.h"
#include "registers/FMA.h"
#include "registers/KURSY.h"
#include "registers/Kl.h"
#include "registers/KodyBank.h"
#include "registers/MZStaty.h"
#include "registers/MzFma.h"
#include "registers/Org.h"
#include "registers/PSC.h"
#include "registers/Staty.h"
#include "registers/TXT1.h"
#include "registers/VyplMista.h"
#include "registers/ZEME.h"
#include "registers/ZUJ.h"
#include "registers/ZakRAN.h"
#include "registers/ZdravPoj.h"
#include "registers/obce.h"
#include "reports/OFTX.h"
#include "services/records/AttendanceDay.h"
#include "services/records/AttendanceRecap.h"
#include "services/records/CumulativeItem.h"
#include "services/records/IssuedInvoice.h"
#include "services/records/ReceivedInvoice.h"
#include "services/records/RecordFields.h"
#include "services/records/ShiftPlan.h"
#include "services/records/SickSlips.h"
#include "sickness/MzOprNeml.h"
#include "sickness/Nl2009op.h"
#include "social/MzSocP09.h"
#include "tax/MZ_RZD.h"
#include "tax/MzRVZD10.h"
#include "tax/MzRZA14.h"
#include "tax/MzRZA23.h"
#include "tax/MzRZA24.h"
#include "tax/Mzzaldan.h"
#include "ui/pozri/Slov.h"
#include "ui/soub/Soub.h"
#include "ui/spool/Spool.h"
#include "worktime/MZKPDNAR.h"

namespace zido {

// A record's fields and the cells its window declares for its edit window;
// a window that declares them where it opens is taken here without cells
// (the window grows to its fields from any cells).
struct RecordTable {
    const char* name;
    std::span<const RecordField> fields;
    CellBounds edit = {};
};

inline constexpr RecordTable ListTable(const char* name, const CodeListDeclaration& list) {
    return {name, list.fields, list.edit};
}

inline const RecordTable kRecordTables[] = {
    {"tEmployee", kEmployeeFields},
    {"tEmployee, pick list", PickListFields()},
    {"tStandingItem", kStandingItemFields},
    {"tDeductionAccount", kDeductionAccountFields},
    {"tPayoutAccount", kPayoutAccountFields},
    {"tTaxReliefAmounts", kTaxReliefFields},
    ListTable("tWorkPeriod", kWorkPeriodList),
    {"tWageLine", kWageLineFields},
    {"tDiscountListEntry", kDiscountListFields},
    ListTable("tShiftPlan", kShiftPlanList),
    {"tSlovo", kSlovoFields},
    {"tSpoolEntry", kSpoolEntryFields},
    ListTable("tOwnBankAccount", kOwnBankAccountList),
    ListTable("tAccount", kAccountList),
    ListTable("tCostCentre", kCostCentreList),
    ListTable("tJobOrder", kJobOrderList),
    ListTable("tUnionDues", kUnionDuesList),
    ListTable("tCategory", kCategoryList),
    ListTable("tStateCode", kStateCodeList),
    ListTable("tOwnFirm", kOwnFirmList),
    ListTable("tExchangeRate", kExchangeRateList),
    ListTable("tCashBookKey", kCashBookKeyList),
    ListTable("tBankCode", kBankCodeList),
    ListTable("tStateRules", kStateRulesList),
    {"tCompany", kCompanyFields},
    ListTable("tPartner", kPartnerList),
    ListTable("tPostalCode", kPostalCodeList),
    ListTable("tState", kStateList),
    ListTable("tStandardText", kStandardTextList),
    ListTable("tPayPoint", kPayPointList),
    ListTable("tCountry", kCountryList),
    ListTable("tMunicipality", kMunicipalityList),
    ListTable("tJobLimit", kJobLimitList),
    ListTable("tHealthInsurer", kHealthInsurerList),
    ListTable("tMunicipalityPick", kMunicipalityPickList),
    ListTable("tSheetKey", kSheetKeyList),
    ListTable("tSheetKey, before 2008", kSheetKeyPre2008List),
    ListTable("tPrePosting", kPrePostingList),
    ListTable("tSickSlip2007", kSickSlip2007List),
    ListTable("tSickSlip2009", kSickSlip2009List),
    {"tSickSlip2008", kSickSlip2008Fields},
    ListTable("tEldp", kEldpList),
    ListTable("tSettlementInput23", kSettlementInput23List),
    ListTable("tSettlementInput14", kSettlementInput14List),
    ListTable("tSettlementInput", kSettlementInputList),
    ListTable("tSettlementSupplement", kSettlementSupplementList),
    ListTable("tMonthData", kMonthDataList),
    ListTable("tAdvanceTax", kAdvanceTaxList),
    ListTable("tEmployeeAddendum", kEmployeeAddendaList),
    ListTable("tConcept", kConceptList),
    ListTable("tOccupation", kOccupationList),
    ListTable("tReportCode", kReportCodeList),
    ListTable("tJmhzItem", kJmhzItemList),
    ListTable("tJmhzItem, of a year", kJmhzYearItemList),
    ListTable("tJmhzItemEx", kJmhzItemExList),
    {"tSurveyCompany", kSurveyCompanyFields},
    ListTable("tCsCompanyData", kCsCompanyDataList),
    ListTable("tKpcCompanyData", kKpcCompanyDataList),
    ListTable("tLevyAccount", kLevyAccountList),
    ListTable("tSplitPayment", kSplitPaymentList),
    ListTable("tSupplementaryText", kSupplementaryTextList),
    {"tAttendanceDay", kAttendanceDayFields},
    {"tCollectionDay", kCollectionDayFields},
    {"tAttendanceRecap", kAttendanceRecapFields},
    {"tTerminalPin", kTerminalPinFields},
    {"tInvoicePayment", kInvoicePaymentFields},
    {"tPaymentMethod", kPaymentMethodFields},
    {"tSaldoItem", kSaldoItemFields},
    {"tIssuedInvoice", kIssuedInvoiceFields},
    {"tEntryWindow", kEntryWindowFields},
    {"tReceivedInvoice", kReceivedInvoiceFields},
    {"tStockDocHeader", kStockDocHeaderFields},
    {"tCumulativeItem", kCumulativeItemFields},
};

// Records whose edits the list window lays over one another or cuts short
// (the employment notice, the year of the working-time account, the VAT
// supplement of an issued invoice): their fields still stand inside their
// windows.
inline const RecordTable kRecordTablesWithCoveredEdits[] = {
    ListTable("tEmploymentNotice", kEmploymentNoticeList),
    ListTable("tKpdYear", kKpdYearList),
    {"tVatSupplement", kVatSupplementFields},
};

}  // namespace zido
