// The working state of the net computation and the legal values of the
// run's year: the driver gathers an employee's payroll-sheet lines of
// "vse.wrk" into `tNetWorkArea`, hands the employee to `ComputeNetWage`,
// which writes the employee's payroll sheet into "ml.dta", and after the
// last employee computes the second personal numbers in a second pass.
//
// The computation reaches the run's files only through `NetRunFiles`, so
// that the same steps work on the driver's open files and on a test's
// tables in memory.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "net/NetRun.h"
#include "net/SheetLine.h"
#include "services/common/Result.h"

namespace zido {

class DeductionProtocol;
class ForeignInsuranceRun;
class LegalYears;

// The yearly maximum base of the legal table that stands for none.
inline constexpr double kNoMaximumBase = 9999999999.0;

// The legal values of the run's year (and month), from the program's
// year table (mz8\ROKY.TXT); see that file for their meaning.
struct tNetYearParameters {
    int year = 0;
    int month = 0;
    double smallScaleLimit = 0;
    double withholdingLimit = 0;
    double withholdingAnyIncomeLimit = 0;
    double agreementLimit = 0;
    double employerSocialRate = 0;
    double employeeSocialRate = 0;
    double pensionerRelief = 0;        // the part of the employee's rate a working pensioner does not pay
    double secondPillarRate = 0;       // 2013-2015 savers: their contribution, and the cut of their rate
    double secondPillarCut = 0;
    double maxSocialBase = 0;
    double maxHealthBase = 0;          // kNoMaximumBase: none
    double healthRate = 0;
    double contributionExemptLimit = 0;
    double specialEmployeeRate = 0;
    double specialEmployerRate = 0;
    double agreementInsuranceLimit = 0;
    double seizureBase = 0;
    double seizureFactor = 0;
    double seizureDependantAmount = 0;
    double seizureThresholdBase = 0;
    double seizureThresholdFactor = 0;
    int seizureRules = 0;              // the generation of the seizure rules (0: none)
    int seizureReclassAbove = 0;
    double taxBonusCap = 0;
    double solidarityLimit = 0;
    double advanceTaxRate = 0;
    double solidarityRate = 0;
    double minimumWage = 0;
    // The income the tax bonus needs in the month (before 2025 a fixed
    // amount, from 2025 half the minimum wage) and the lower amount of
    // employees with a reduced capacity where the year has one.
    double bonusMinimumIncome = 0;
    double bonusMinimumIncomeReduced = 0;
    double bonusMinimum = 0;           // a smaller bonus is not paid
    // Yearly exempt caps of the benefits of keys 244 and 245; a combined
    // cap (one cap over both keys) where the year has one.
    double benefitCap244 = 0;
    double benefitCap245 = 0;
    double benefitCapCombined = 0;
    // The income and hourly-income limits of the social-insurance discount.
    double discountIncomeLimit = 0;
    double discountHourlyLimit = 0;
    double discountHoursLimit = 0;
    // The exempt meal allowance per shift (0: the year has no cap).
    double mealAllowancePerShift = 0;
    // The seasonal workers' relief: the highest base it applies to
    // (0: no relief in the year).
    double seasonalReliefLimit = 0;
    int minimumShifts = 0;             // MZ.PAR "SMENY"
    double companySicknessRate = 0;    // company "% odv.nem.poj."

    // The values of the year and month; the company's sickness-insurance
    // rate decides the employer's rate of 2011 to 2014.
    static tNetYearParameters For(const LegalYears& table, int year, int month, double companySicknessRate);
};

// An employee with a second personal number, kept for the second pass.
struct tSecondNumberEntry {
    std::string personalNo;           // the OSC2 value, 5 characters
    std::string secondPillarMarker;   // field 1616 of the second record (blank from 2016)
    double specialBase = 0;
    double socialBase = 0;
    double healthBase = 0;
    double taxIncome = 0;
    double socialAboveMaximum = 0;
    double healthAboveMaximum = 0;
    double movedTaxAdvance = 0;
    bool pensioner = false;
    // The bases before the maximum cuts of the insurance steps.
    double socialBaseBeforeCut = 0;
    double healthBaseBeforeCut = 0;
};

inline constexpr int kSequences = 100;      // item sequences 0 to 99
inline constexpr int kSeqFirstKey = 60;     // per-sequence amounts of keys 60 to 367
inline constexpr int kSeqLastKey = 367;

// The per-employee and run-wide working state of the net computation.
struct tNetWorkArea {
    std::array<double, kSheetKeys> keys{};
    std::array<double, kSheetKeys> yearToDate{};        // index 1..400
    std::array<double, kSheetKeys> secondYearToDate{};  // index 1..400
    std::array<double, kSheetKeys> secondKeys{};        // index 1..400
    std::array<std::array<double, kSeqLastKey - kSeqFirstKey + 1>, kSequences> seqItems{};
    std::array<std::string, kSequences> seqClass{};
    std::array<double, kSequences> seqCoefficient{};
    std::string currentPersonalNo;
    std::string currentName;
    std::uint8_t currentPayPoint = 0;
    std::uint8_t currentUnionCode = 0;
    bool seizableMarker = false;
    bool bonusMarker = false;
    // The statutory sick-pay compensation (key 240) went to the withholding
    // tax with the month's other incomes (until 2013).
    bool sickPayWithheld = false;
    int deductionLineCount = 0;
    bool previousSheetPresent = false;
    std::vector<tSecondNumberEntry> secondNumbers;  // at most kSecondNumbers, in first-pass order
    bool secondPass = false;
    // The entry that the second pass is computing (index into secondNumbers).
    int secondPassEntry = -1;
    // Of the employee's second personal number, set by CombineSecondNumber:
    // its activity kind and taxation method (blank and 0: none).
    std::string secondActivityKind;
    int secondTaxMethod = 0;
    // Employees with taxation method 2 that the first pass left to the
    // second; the driver names those that no other employee's OSC2 names.
    std::vector<std::string> leftForSecondPass;

    static constexpr int kSecondNumbers = 100;

    // The amount of a key's item of a sequence; the row counts as used
    // until the reset clears it.
    double& SeqItem(int sequence, int key) {
        seqRowUsed[sequence] = true;
        return seqItems[sequence][key - kSeqFirstKey];
    }
    // The amount read only: a loop over every sequence that only reads
    // leaves the rows unused, so that the reset does not clear them all.
    double SeqValue(int sequence, int key) const { return seqItems[sequence][key - kSeqFirstKey]; }
    // Whether a sequence's row may hold amounts: a row never used since the
    // reset holds zeros only, which the loops over the sequences skip.
    bool SeqUsed(int sequence) const { return seqRowUsed[sequence]; }
    // Whether any row may hold amounts: most employees have none, and the
    // loops over the sequences need not run for them.
    bool AnySeqUsed() const { return std::find(seqRowUsed.begin(), seqRowUsed.end(), true) != seqRowUsed.end(); }
    std::array<bool, kSequences> seqRowUsed{};
    // Every class of a row not in use is blank (set by the reset; a class is
    // only given with an item of its row, which marks the row used).
    bool seqClassesBlank = false;
    // The per-employee state back to its start (keys, sequences, markers).
    void ResetEmployee();
};

// What the computation knows of the employee being computed.
struct tNetEmployee {
    bool found = false;
    tEmployee record{};
    std::int32_t recordNo = 0;      // place in the employee file, from 1
    std::string secondNo;           // OSC2, 5 characters; blank: none
    bool pensioner = false;
    bool letterKind = false;        // activity kind begins with "A" to "J"
    bool kind11 = false;            // activity kind's first two characters read as 11
    std::string activityKind;       // as stored
};

// The derived flags of an employee record (second number, pensioner,
// activity kind); `record`, `found` and `recordNo` are set by the caller.
void DescribeEmployee(tNetEmployee& employee);

// A record of the month's social-insurance discount list as the discount
// test reads and rewrites it.
struct tDiscountEntry {
    std::int32_t recordNo = 0;
    std::string personalNo;
    char reason = ' ';      // "A" to "G"; "G": under 21, hours not tested
    std::string text;       // 50 characters: other personal numbers, then the drop-out note
};

// A line of "mz64.dta" (the claim left after the month) and "mz364.dta"
// (the amount deducted in the month) of a court-ordered deduction.
#pragma pack(push, 1)
struct tCourtDeductionLine {
    PStr<5> personalNo;
    std::uint16_t key;       // 64 or 364
    std::uint8_t sequence;
    Real48 amount;
    PStr<5> classText;       // "VYZIV", "PREDN", "NEPRE" or blanks
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCourtDeductionLine, 21);

// A court-ordered line as the computation hands it to the run's files.
struct tCourtLineOut {
    std::string personalNo;
    std::uint16_t key = 64;
    std::uint8_t sequence = 0;
    double amount = 0;
    std::string classText;
};

// The run's files as the computation sees them.
class NetRunFiles {
public:
    virtual ~NetRunFiles() = default;
    // The employee of the personal number (upper-cased), described
    // (DescribeEmployee), or nothing.
    virtual std::optional<tNetEmployee> FindEmployee(std::string_view personalNo) = 0;
    // Writes the employee record back at its place (the caller has
    // scrambled the protected fields where the switch asks for it).
    virtual void RewriteEmployee(std::int32_t recordNo, const tEmployee& record) = 0;
    // Sets the amount of the employee's first deduction-account item of the
    // key; false when there is none (it is not created).
    virtual bool SetDeductionAccountAmount(std::string_view personalNo, int key, double amount) = 0;
    // Every line of the personal number in "vse.wrk".
    virtual void ForEachWorkLine(std::string_view personalNo, const std::function<void(const tSheetLine&)>& each) = 0;
    // The year-to-date amounts (index 1..400) of the employee in the
    // previous month's sheets, by personal number or by name and birth date.
    virtual void LoadYearToDate(const tNetEmployee& employee, std::array<double, kSheetKeys>& amounts) = 0;
    virtual void AppendSheetLine(const tSheetLine& line) = 0;
    // The employee's record of the month's discount list (the last one of
    // the personal number), and its rewrite. Without a list: nothing.
    virtual std::optional<tDiscountEntry> FindDiscountEntry(std::string_view) { return std::nullopt; }
    virtual void RewriteDiscountEntry(const tDiscountEntry&) {}
    virtual void AppendCourtLine(const tCourtLineOut& line) = 0;
    // A message of the run about an employee's data; the run goes on.
    virtual void Message(std::string_view text) = 0;
    // The run's deduction protocol; nothing when the run keeps none.
    virtual DeductionProtocol* Protocol() { return nullptr; }
    // The run's foreign-state insurance (its records and listing); nothing
    // when the run computes none.
    virtual ForeignInsuranceRun* Foreign() { return nullptr; }
};

// Everything one employee's computation works with.
struct tNetComputation {
    tNetRunContext& run;
    const tNetYearParameters& year;
    tNetWorkArea& area;
    NetRunFiles& files;
};

// Computes the employee of `area.currentPersonalNo` from `area.keys` (and
// the sequence tables and markers), appends the payroll-sheet lines through
// `files`, and resets the per-employee state (keys, sequences, markers);
// the caller sets the next personal number.
void ComputeNetWage(tNetComputation& c);

// Work lines computed as the run computes them, over the data folder's
// employees, deduction accounts and previous month's year-to-date amounts,
// without writing any file or showing anything: the payroll-sheet lines
// (in the order computed) and the messages the run would have given.
struct tNetPreview {
    std::vector<tSheetLine> sheet;
    std::vector<std::string> messages;
};
Result<tNetPreview> ComputeWithoutWriting(tNetRunContext run, std::vector<tSheetLine> work);

// The employer's social-insurance discount test of the employee: false
// when the employee drops out (the entry's text then holds the reason and
// `run.discountDropout` is set). `income` is the month's social base,
// `hours` the hours worked; other personal numbers listed in the entry add
// their hours and income from the work file.
bool CheckDiscountEligibility(tNetComputation& c, tDiscountEntry& entry, double income, double hours);

// The steps of the computation built in their own files; each is called
// from one place of ComputeNetWage (or of the driver's second pass).
//   CombineSecondNumber: step 6, joins the second personal number's month
//     into keys 199, 201, 202, 88 and adds an entry to secondNumbers.
//   CompleteSecondNumber: step 16, the entry's bases after the insurance.
//   ForeignInsurance: step 17, replaces the insurance of employees insured abroad.
//   CourtDeductions: step 22, the percentage and court-ordered deductions,
//     the outside-tax corrections, instalments and the check of every
//     deduction against the net (with the deduction protocol); on return
//     the keys hold the deductions that can be made.
//   PrepareSecondPassEntry: the second pass's keys of one entry before
//     ComputeNetWage runs for the second number.
void CombineSecondNumber(tNetComputation& c, const tNetEmployee& employee);
void CompleteSecondNumber(tNetComputation& c);
void ForeignInsurance(tNetComputation& c, const tNetEmployee& employee);
void CourtDeductions(tNetComputation& c, const tNetEmployee& employee);
void PrepareSecondPassEntry(tNetComputation& c, const tSecondNumberEntry& entry);

}  // namespace zido
