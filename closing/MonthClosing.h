// The month closing ("Přenos mezd do nárustu"): the window TfMZNR, whose
// activation runs, from the letter stored in "MZRozpr.dta" (stage "NR"),
// the steps that finish a month whose net wages are complete. After every
// finished step the letter of the next is stored, so that a closing
// stopped by a step, or killed, resumes at that step and repeats nothing
// before it. Every step writes beside the old files and swaps them in, or
// changes several files through the one journal, so that a step done again
// after a kill does nothing twice.
//
// One closing at a time: the activation holds the named lock "MZNR.LCK" of
// the data folder (kClosingLock, taken already by the main window's gate);
// a second station is told who holds it and does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "closing/ClosingInputs.h"
#include "closing/CumulativeTransfer.h"
#include "registers/MzFma.h"
#include "services/common/ProcessingStage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/Result.h"
#include "services/common/legalyears.h"
#include "ui/dialogs/ProcessSteps.h"

namespace zido {

// The month whose archives are made ('MMYYYY').
inline constexpr std::string_view kArchiveMark = "mznrarch.dta";
inline constexpr int kClosingKeys = 401;  // keys 0 (unused) to 400

// The shared state of the closing, which the steps read.
struct tClosingContext {
    tProcessingStage period;  // the month being closed and the next step's letter
    int stopFlag = 0;         // 1: a step refused or failed, the closing stops there
    std::array<std::uint8_t, kClosingKeys> socialBaseKey{};
    std::array<std::uint8_t, kClosingKeys> healthBaseKey{};
    std::array<std::string, kClosingKeys> keyName{};  // 24 characters
    std::array<std::int32_t, kClosingKeys> permanentKey{};
    ClosingKeySet keyKnown;  // the keys code list 60 holds
    double employerSocialRate = 0;
    double smallScaleLimit = 0;
    tCompany company{};
    const LegalYears* law = nullptr;
    TransferQuestions* questions = nullptr;  // the transfer's questions to the user
    // The employer claims the waiver ANTIVIRUS C (June to August 2020):
    // asked by the transfer, or, in a closing resumed after it, asked again
    // before the premium overview, the first step that uses it (the steps
    // after it read it from the overview's values).
    bool antivirusClaimed = false;
    bool antivirusKnown = false;  // asked in this run

    int Year() const;
    int Month() const;
};

// The steps in their order, from the letter 'A' of the transfer to 'P' of
// the leave of agreement workers (no letters F and J).
enum class ClosingStepId : int {
    Transfer,        // 'A'
    ClearLevies,     // 'B'
    SocialOverview,  // 'C'
    HealthOverview,  // 'D'
    CentreRecap,     // 'E'
    PensionFunds,    // 'G', first export
    LifeInsurance,   // 'G', second export
    IrregularIncome, // 'H'
    CleanUp,         // 'I'
    Sheets,          // 'K'
    CategoryReport,  // 'L'
    Postings,        // 'M'
    Apportioning,    // 'N'
    TimeAccount,     // the working-time account between N and O
    Archives,        // 'O'
    AgreementLeave,  // 'O' again: 'P' is stored only when the leave is
};
inline constexpr int kClosingStepCount = 16;

// An entry runs when the stored letter is its `letter` and stores its
// `next` (or its own letter again) when it is done.
using ClosingStep = ProcessStep<tClosingContext>;
using ClosingSteps = std::array<ClosingStep, kClosingStepCount>;
// The steps as the program has them.
ClosingSteps DeliveredClosingSteps();

// The per-key tables from code list 60 as it is now (keys above 400 left
// out, key 332 permanent from 2015 on, the six fixed names of keys 88 to
// 93). An empty, missing or damaged list is refused with its message: the
// clean-up would otherwise take every standing item for one of the month.
Status FillClosingKeys(tClosingContext& c);
// The yearly values of the closing's year from the legal table.
void SetClosingYearValues(tClosingContext& c);

// Step M: the month's entries of the net-wage run transferred to the
// books, registered by the accounting interface; without it the step only
// records its letter.
namespace handover {
inline constexpr Handover<Status(int month, int year)> kClosingPostings{"mz11.TransferPostingsToAccounting"};
// Step N: the employer's insurance booked to the cost centres, registered
// by the accounting interface; without it the step only records its letter.
inline constexpr Handover<Status(const tClosingContext& c)> kClosingApportioning{"mznr13.ApportionInsuranceCosts"};
// Between N and O: the working-time account's postings of the month appended
// to the books, registered by the working-time account; without it the
// closing goes on to the archives.
inline constexpr Handover<Status(const tClosingContext& c)> kClosingTimeAccount{"TfMZNR.KpdPostings"};
// Step O of a January: the items of the income certificates of the year
// `dataYear` into the January item file of `itemYear` of the unified
// report, registered by the payroll reports; without it the January file
// keeps the transfer's items alone.
inline constexpr Handover<Status(int itemYear, int dataYear)> kCertificateItems{"TfMZOPIS20_2026.delej"};
}

// The books are kept by this program unless the station setting "FJ" begins
// with "A".
bool ClosingKeepsBooks();

// Step B: the amount and month of every levy account cleared, the file
// written beside and swapped in ("mzodv.dta" made empty when missing).
Status ClearLevyAmounts();
// Step O: the archives of the month (see MonthClosing.cpp).
Status ArchiveMonth(const tClosingContext& c);
// Step P: the agreement workers' holiday hours into the employee records
// (through the journal) and the report "DOVDOH".
Status StoreAgreementLeave(const tClosingContext& c);

class TfMZNR {
public:
    TfMZNR();

    void ClearRunOnce() { runOnce_ = false; }
    // The activation: the whole closing from the letter of `stage`; whether
    // it reached its end (false: it did not run, or a step stopped it).
    bool FormActivate(const tProcessingStage& stage);
    // Records the next step's letter (unless the stop flag is set).
    bool SetStep(char letter);

    tClosingContext& Context() { return c_; }
    // The step table (tests replace the work of a step).
    ClosingSteps steps;

private:
    bool Process();

    tClosingContext c_;
    bool runOnce_ = false;
};

TfMZNR& fMZNR();

// Offers the closing to the main window's "Přenos mezd do nárustu".
void InstallMonthClosing();

}  // namespace zido
