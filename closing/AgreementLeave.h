// The holiday of workers on agreements outside employment, computed at the
// end of the month closing from the hours they worked in the year, with its
// report "DOVDOH" ("DOHODY - NÁROKY NA DOVOLENOU").
//
// The law of the year decides (mz8\ROKY.TXT): from 2024 the Labour Code
// gives an agreement worker, for every full fictitious week of 20 hours
// worked, 1/52 of the employer's yearly holiday of such a week (20 x weeks
// / 52 hours; the weeks of the employee record, 4 when blank), the total
// rounded up to whole hours, less the holiday hours already taken; the
// worker qualifies after 28 days of the agreement and 80 hours worked.
// Before 2024 there was no such holiday.
//
// The caller opens the report (OpenReport("DOVDOH", 130)) and the
// cumulative record (TfMzNar), calls ComputeAgreementLeave for each worker
// and stores the result in the worker's record (AgreementLeaveText), then
// closes the report.
#pragma once

#include <string>

#include "closing/MzNar.h"
#include "employees/Employee.h"
#include "services/common/legalyears.h"

namespace zido {

inline constexpr std::string_view kAgreementLeaveReport = "DOVDOH";
inline constexpr int kAgreementLeaveReportWidth = 130;

// What the computation of a closing shares from worker to worker.
struct tAgreementLeaveRun {
    int year = 0;                    // the closing's year
    const LegalYears* law = nullptr; // the legal values by year
    TfMzNar* record = nullptr;       // the cumulative record, opened
    int page = 0;                    // pages begun
    int line = 100;                  // lines on the page: above the page length the next worker begins a page
    Status failure;                  // the record could not be read: the run stops and stores nothing
};

// The page header of "DOVDOH".
void PrintAgreementLeaveHeader(tAgreementLeaveRun& run);
// The worker's holiday hours (less those taken; 0 when the worker does not
// qualify), written to the report with the computation. Where the worker's
// year cannot be read from the record, run.failure says why and nothing is
// computed.
long double ComputeAgreementLeave(tAgreementLeaveRun& run, const tEmployee& worker);
// The value the worker's newLeaveHours takes: eight blanks and the hours
// "####.##"; blank when the worker does not qualify.
std::string AgreementLeaveText(long double hours);

}  // namespace zido
