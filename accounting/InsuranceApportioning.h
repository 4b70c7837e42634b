// The employer's social and health insurance of the month booked as costs
// of the cost centres and job orders where the insured wages were booked
// (step N of the month closing, report "MZ13"): the month's entries grouped
// by centre and order, each group's bases less the centre's totals of keys
// 90 and 91, the insurance of the bases, the corrections to the amounts
// due, the split of the health insurance by insurer, the quarterly
// statutory insurance, the discounts of 2009, the rounding of key 240 and
// the isolation allowance.
//
// The computation is a plain function of what the step reads; the step
// itself reads the files, writes the entries beside "mzuc.dta" and puts
// them in place at once.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "health/InsurerGroup.h"
#include "registers/Cis60.h"
#include "services/common/Result.h"
#include "services/records/AccountingEntry.h"
#include "services/records/InsuranceCosts.h"

namespace zido {

inline constexpr std::string_view kApportioningReport = "MZ13";
inline constexpr int kApportioningWidth = 100;
inline constexpr int kApportioningKeys = 401;  // keys 0 (unused) to 400

// The accounts and centres of the configuration records 401 to 403 of code
// list 60 and the main debit accounts of keys 230 and 240. An account that
// is not set is kUnfilledAccount; a centre that is not set is kNoCentre.
struct tApportionAccounts {
    std::string socialDebit{kUnfilledAccount}, socialCredit{kUnfilledAccount};
    std::string healthDebit{kUnfilledAccount}, healthCredit{kUnfilledAccount};
    std::string statutoryDebit{kUnfilledAccount}, statutoryCredit{kUnfilledAccount};
    std::string correctionCentre{kNoCentre}, statutoryCentre{kNoCentre};
    std::string key230Debit{kUnfilledAccount}, key240Debit{kUnfilledAccount};
    bool splitByInsurer = false;  // one of keys 312 to 314 credits by insurer
};

// A centre taken from a code list's name: `width` characters from `from`
// (0-based), upper-cased, every character that is not a digit nor a letter
// A-Z made '0'; a name too short is filled with '0'.
std::string CentreOfName(std::string_view name, std::size_t from, std::size_t width = 5);

// The accounts and centres of code list 60 as the apportioning reads them:
// an account left blank stays unfilled.
tApportionAccounts ApportionAccountsOf(const std::vector<tSheetKey>& list);

// Checks the six accounts against the chart of accounts and the centres
// against the list of cost centres (`chartHas`, `centreHas`; an empty
// function: the list is missing, nothing is checked). Every filled account
// that is not in the chart is reported and made unfilled; a missing
// correction centre, and at a quarter end a missing statutory centre,
// reported and made kNoCentre. The messages are added to `messages`.
void CheckApportionAccounts(tApportionAccounts& a, int month, const std::function<bool(std::string_view)>& chartHas,
                            const std::function<bool(std::string_view)>& centreHas,
                            std::vector<std::string>& messages);

// CheckApportionAccounts against the chart of accounts "CI10.DTA" and the
// cost centres "CI30.DTA" of the data folder.
void CheckApportionAccountsInLists(tApportionAccounts& a, int month, std::vector<std::string>& messages);

// The settings of one apportioning.
struct tApportionSetup {
    int month = 0;
    int year = 0;
    std::string date;          // of the entries, 'DDMMYY'
    std::string headerDate;    // of the page header, 'DD.MM.YY'
    std::string organisation;  // of the page header
    int pageLength = 60;
    long double socialRate = 0;      // the employer's, a fraction
    long double healthRate = 0.09L;  // the employer's share
    bool socialWaived = false;       // the employer's social insurance is waived for the month
    std::array<bool, kApportioningKeys> socialKey{};
    std::array<bool, kApportioningKeys> healthKey{};
    tApportionAccounts accounts;
    long double socialDue = 0;  // "MZSP"
    long double healthDue = 0;  // "MZZP"
    bool statutoryByCentre = false;     // "ZAPOS" = "A"
    long double statutoryPerMille = 0;  // "MZPROMIL"
    long double statutoryLevy = 0;      // the first levy "ZAPO"
    long double employerPremium = 0;    // "eodvfirma"
    long double roundingBase = 0;       // "enahr"
    long double isolationAllowance = 0;  // "eizolacka"
    // The prefix of the key texts of the counted entries, and the prefixes
    // of the texts of the entries written: those of each centre and those
    // of the split by insurer.
    std::string_view entryPrefix = kPayrollPostingPrefix;
    std::string groupPrefix = "Zido - ";
    std::string splitPrefix = "Zido-";
    // The payroll's apportioning also books the corrections to the amounts
    // due, the quarter's statutory insurance, the discounts, the rounding
    // and the isolation allowance; the working-time account's books only
    // its centres and the split by insurer.
    bool companyTotals = true;
};

// The files of one apportioning.
struct tApportionFiles {
    // The entries the transfer of this closing booked: the bases.
    std::span<const tAccountingEntry> monthEntries;
    // The document and line of the last entry of "mzuc.dta".
    int lastDocument = 0;
    int lastLine = 0;
    std::span<const tCentreAmount> key90, key91;
    std::span<const tStatutoryBase> statutory;
    std::span<const tEmployerShare> insurers;
    std::span<const tCentreAmount> extraDiscounts;  // "mzmsl.dta"
    std::span<const tCentreAmount> discounts;       // "mzslMMYY.dta"
};

struct tApportionResult {
    std::vector<tAccountingEntry> entries;
    std::vector<tMrpEntry> exports;
    std::vector<std::string> report;
};

// The entries, their export records and the lines of the report "MZ13". A
// sort that cannot complete is refused with its message.
Status ApportionInsuranceCosts(const tApportionSetup& setup, const tApportionFiles& files, tApportionResult& out);

}  // namespace zido

namespace zido {

struct tClosingContext;

inline constexpr std::string_view kStatutoryBaseFile = "mzzapos.dta";
inline constexpr std::string_view kExtraDiscountFile = "mzmsl.dta";
// The period ('YYYYMM') whose employer's insurance "mzuc.dta" received
// last: put in place together with it, so that the step repeated after a
// kill never books a month twice.
inline constexpr std::string_view kApportionedPeriodFile = "mzucobn.dta";

// The closing's month, its employer's rates (the health rate two thirds of
// the year's rate of the legal table) and its keys of the two bases.
void SetApportionRates(tApportionSetup& setup, const tClosingContext& c);

// The entries of "mzuc.dta" that the transfer of the month wrote, [first,
// end): from the last entry of the month's first document, line 01, on as
// long as the entries are the transfer's (agenda "MZ", a key's text, a
// document of the month's range). Both are the size of the file when there
// is none.
bool TransferEntryOfMonth(const tAccountingEntry& e, int month);
struct MonthBlock {
    std::size_t first = 0;
    std::size_t end = 0;
};
MonthBlock MonthBlockOf(std::span<const tAccountingEntry> books, int month);

// Step N of the closing: the entries of the apportioning appended to
// "mzuc.dta" and "mzuc_mrp.dta" in one change under the write lock of
// "mzuc.dta", the report "MZ13" made, "MZSP" and "MZZP" cleared. A month
// already apportioned changes nothing; an empty "mzuc.dta" nothing either.
Status ApportionInsuranceToCentres(const tClosingContext& c);

void InstallInsuranceApportioning();

}  // namespace zido
