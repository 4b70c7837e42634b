// The rules of the settlement input from 2024, plain functions over the typed
// texts and the law of the chosen year: the check of a field when it is
// left (messages, the value set or kept), the calculators behind Enter, the
// check before a record is stored, the prefill of a new record from the
// year's cumulative payroll record and the listing "MZ47".
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"
#include "services/common/legalyears.h"
#include "services/records/SettlementInput.h"

namespace zido {

class TfMzNar;

// The year's amounts the input checks, in whole crowns, from the table of
// legal values (monthly credits at the year's end; the yearly limits and
// caps as they stand).
struct tSettlementLaw {
    int year = 0;
    long double taxpayerMonth = 0;
    std::array<long double, 3> childMonth{};  // first, second, third and further child
    long double spouseYear = 0;               // doubled for a spouse holding a ZTP/P card
    long double spouseIncomeLimit = 0;
    bool spouseChildUnder3 = false;  // the credit only while a child under 3 lives in the household
    long double partialDisabilityMonth = 0, fullDisabilityMonth = 0, ztpMonth = 0;
    long double retirementProductsCap = 0;
    long double housingInterestCap = 0, housingInterestCapOlderLoan = 0;
    long double executionCredit = 0;  // for each execution stopped in the year
    // The years before 2024.
    long double minimumWage = 0;  // of January: the pre-school credit's limit a child
    long double studentMonth = 0;
    long double pensionCap = 0, lifeCap = 0, unionDuesCap = 0, unionDuesShare = 0;
    long double examinationFeesCap = 0, examinationFeesCapDisabled = 0, examinationFeesCapSevere = 0;
    bool preschoolCredit = false;
    // Not empty for a year past the table's last year (its values kept).
    std::string pastLastYearNote;

    long double TaxpayerYear() const { return 12 * taxpayerMonth; }
};

tSettlementLaw SettlementLawOf(const LegalYears& table, int year);

// A whole amount with a blank between thousands ("24 840", "150 000").
std::string ThousandsText(long double amount);

// The yes/no questions of a check or a calculator.
using SettlementQuestion = std::function<bool(std::string_view question)>;

// What the check of a field leaving did: its messages in the order shown,
// and the field's text afterwards (a value set by the check as a whole
// number; otherwise the text as typed).
struct tFieldOutcome {
    std::vector<std::string> messages;
    std::string text;
};

// No amount of the settlement input is below zero: the credits, the child
// benefit, the deductions, the incomes, the advances and the bonuses the
// input records are each claimed or paid, or nothing. The refusal of a
// negative amount typed into the box of that caption ("Údaj Hodnota darů
// nesmí být záporný"), or empty when the text is taken.
std::string NegativeAmountRefusal(std::string_view caption, std::string_view text);

// The checks of fields 2, 4, 5, 6, 7, 9, 44 and 45 (other fields come back
// as typed): the taxpayer credit set to the year's amount, the spouse
// credit as whole months of the year (its month's amount, twice for months
// with a ZTP/P card), the disability credits as whole months up to the
// year, the housing-loan interest as CheckHousingInterest without months,
// the months of paying it held to 12.
tFieldOutcome CheckSettlementField(int field, std::string_view text, const tSettlementLaw& law,
                                   const SettlementQuestion& ask);

// The largest interest on a housing loan of the year: a twelfth of the cap
// of each kind of loan for each month its interest was paid (income tax
// act § 15(4)), the two together at most the older loan's cap (§ 15(3)).
long double HousingInterestLimit(const tHousingMonths& months, long double cap, long double capOlderLoan);
// The interest typed against the limit of its months: above it the message
// and the limit. Without months (a record from before them) up to the cap
// of a loan from 2021, or up to the older cap when the loan began before
// 2021, which `ask` asks (the question is not among the messages).
tFieldOutcome CheckHousingInterest(std::string_view text, const std::optional<tHousingMonths>& months,
                                   const tSettlementLaw& law, const SettlementQuestion& ask);

// The child calculator: the months of the first, second, third and further
// child, and of the same with a ZTP/P card (counting double). The first
// two of each kind are held to 12 months; the further ones are totals.
long double ChildBenefitOf(const std::array<int, 6>& months, const tSettlementLaw& law);
// The title of its form, "Sleva na děti 2025 (1267,1860,2320, ZTP-dvojnásobky)".
std::string ChildCalculatorTitle(const tSettlementLaw& law);
// The question before the amount is written.
std::string ChildBenefitQuestion(long double amount);

// The spouse's choice: its title and items, and the field's text of an
// item chosen (1 blank, 2 the credit, 3 the doubled credit).
std::string SpouseChoiceTitle(const tSettlementLaw& law);
std::vector<std::string> SpouseChoiceItems(const tSettlementLaw& law);
std::string SpouseChoiceText(int item, const tSettlementLaw& law);

// The disability calculators of fields 5, 6 and 7: the title of the form
// and the year's amount of a number of months (held to 12).
std::string DisabilityCalculatorTitle(int field, const tSettlementLaw& law);
long double DisabilityAmountOf(int field, int months, const tSettlementLaw& law);

// The help beside field 16: the credit's limit for each execution stopped
// (the field holds the amount claimed).
std::string ExecutionCreditHelp(const tSettlementLaw& law);

// The sum of fields 10 to 15 (the pension and life products) and the help
// beside field 10 showing it.
long double RetirementProductsSum(const tSettlementInput& record);
std::string RetirementProductsHelp(long double sum);
// The check before a record is stored: false when the products exceed
// their cap and the user wants to correct them (the message and the
// question asked through `tell` and `ask`).
bool SettlementMayBeStored(long double productsSum, const tSettlementLaw& law,
                           const std::function<void(std::string_view)>& tell, const SettlementQuestion& ask);

// The prefill of a new record: the sums of the year of keys 281 (taxpayer
// credit), 332 (child benefit), 283 to 287 (spouse, disabilities, ZTP/P,
// gifts' field) from the year's cumulative record for fields 2 to 8.
struct tSettlementPrefill {
    std::array<long double, 7> fields{};  // fields 2 to 8
    long double unionDues = 0;            // key 371
    long double gross = 0;                // keys 180, 182, 188, 189 and 190: the income of the year
};
// From the cumulative record `file` of the data folder; all zeros when the
// file is missing or empty or holds nothing of the employee.
Result<tSettlementPrefill> SettlementPrefillOf(TfMzNar& record, std::string_view file, std::string_view personalNo);

// The listing "MZ47" of the records (deleted ones left out) with the names
// of the employees (by personal number; blanks when not there); its page
// length from the station's settings. Written as the report "MZ47".
void WriteSettlementListing(const std::vector<tSettlementInput>& records,
                            const std::function<std::string(std::string_view personalNo)>& nameOf, int year);
// The frame of every generation's listing: the page heads with the column
// lines, the lines of each record kept on one page.
void WriteSettlementListingOf(int year, const std::vector<std::string>& columnLines,
                              const std::vector<std::vector<std::string>>& recordLines);

// The input before 2024 (fields numbered as in the record of 2023; the
// record of 2014 to 2022 has the same fields 1 to 15).
// The checks of a field left: fields 2 to 7 as from 2024 (the child benefit
// a whole number of months while one amount serves every child), the
// student credit, the pre-school credit of the years that have it, the
// housing-loan interest, the pension and life insurance, the union dues
// and the examination fees up to the caps of the year (`feesCap` by the
// taxpayer's disability, ExaminationFeesCapOf).
tFieldOutcome CheckOlderSettlementField(int field, std::string_view text, const tSettlementLaw& law,
                                        const SettlementQuestion& ask, long double feesCap);
long double ExaminationFeesCapOf(const tSettlementLaw& law, long double partial, long double full, long double ztp);
// The student's calculator: its title and the amount of months (12 at most).
std::string StudentCalculatorTitle(const tSettlementLaw& law);
long double StudentAmountOf(int months, const tSettlementLaw& law);
// The pre-school calculator: its title, the amount of what six children's
// fees were (each up to the January minimum wage) and the question.
std::string PreschoolCalculatorTitle(const tSettlementLaw& law);
long double PreschoolAmountOf(const std::array<long double, 6>& fees, const tSettlementLaw& law);
std::string PreschoolQuestion(long double amount);
// The check of the union dues when a record is stored: `income` the
// employee's income of the year here and from the other payers less their
// premiums, `base` that less the wages not paid by 31 January. Nothing to
// say: empty; otherwise the message, and the amount offered (> 0) to
// write instead.
struct tUnionDuesCheck {
    std::string message;
    long double offered = 0;
};
tUnionDuesCheck CheckUnionDues(long double dues, long double income, long double base, bool newRecord,
                               const tSettlementLaw& law);

}  // namespace zido
