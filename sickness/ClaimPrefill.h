// The attachment to an employee's benefit claim filled from what the payroll
// knows, when a slip is confirmed: the company and its social-security
// office, the employee, the slip, the decisive period from the yearly
// archives of the cumulative record, the employment and execution marks and
// the way the employee is paid. The values go into the key file of the
// claim pages under the names of their boxes; then the pages of the case
// are shown.
//
// The key file is the station's own (working folder), and each claim begins
// it empty, in the key-file cache as on disk: two stations preparing claims
// at once each keep their own employee, and no key of an earlier claim (an
// account of another employee) stays behind in a claim that does not set it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "registers/MzFma.h"
#include "services/common/Handover.h"
#include "services/common/keyfiles.h"
#include "services/records/SickSlips.h"
#include "sickness/ClaimPages.h"
#include "sickness/DecisivePeriod.h"

namespace zido {

// The key file of the end-of-incapacity notice, one per station (the claim
// pages' own is kClaimKeyFile).
inline constexpr std::string_view kIncapacityEndKeyFile = "pril_konec.wrk";

// What the claim is filled from besides the slip.
struct tClaimSources {
    std::optional<tCompany> company;
    std::optional<tFirmReportData> office;  // when "mzfeln.dta" holds a record
    tEmployee employee{};
    std::optional<tPayoutAccount> account;  // the employee's payout account, when there is one
    bool hasStudentItem = false;            // standing item of key 287, sequence 0
    std::string eventStart;                 // 'DDMMYYYY'
    tDecisivePeriod period;
};

// The benefit of the page set of a slip's case ("NEM" for the sickness, the
// injuries, the quarantine and every other case of index 1).
std::string_view ClaimBenefitOfCase(std::string_view kind);

// The keys of the claim, in the order written: the boxes of the page set of
// the slip's case.
std::vector<KeyFileEntry> ClaimAttachmentKeys(const tSickSlip2009& slip, const tClaimSources& src);

// The start of the social event offered: the slip's first day less the days
// of the incapacity it continues, 'DDMMYYYY'.
std::string OfferedEventStart(const tSickSlip2009& slip);

// Whether a slip lies in the school holidays: its first day and, when it
// has one, its last day from 1 July to 31 August of the first day's year.
bool InSchoolHolidays(std::string_view from, std::string_view to);

// The whole prefill of a confirmed slip, the dialogs and messages included,
// then the pages of the case. Esc in the start of the social event ends it
// before anything is written.
void PrefillClaimAttachment(const tSickSlip2009& slip);

// Registers the prefill under its hand-over.
void InstallClaimPrefill();

}  // namespace zido
