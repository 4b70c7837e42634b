// The month's social-insurance list up to 2022 (step C of the month
// closing): one line per employee with a payroll sheet in the closed month,
// with gross wage, base, employee's premium and the employer's premium at
// the closing's rate, the totals the employer pays to the district office,
// and in June to August 2020, when the employer claimed the waiver
// ANTIVIRUS C in the transfer of the same closing, the part of each base
// the waiver leaves to pay. The isolation supplements of the sick (key 241)
// are taken off the amount to pay. The totals are left in the overview
// values file "mzsp<MM><YY>.dta" and in "master.job" (MZ_OBD, MZ_PP_SP).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "employees/Employee.h"
#include "net/SheetLine.h"
#include "services/common/Result.h"
#include "services/common/legalyears.h"
#include "social/SocialInsuranceList.h"

namespace zido {

struct tSocialListEntry2022 {
    std::string personalNo;  // upper case
    std::string costCentre = std::string(5, ' ');
    std::string name = std::string(30, ' ');
    std::string birthNo = std::string(10, ' ');
    std::string kindWord = std::string(5, ' ');
    std::string note = std::string(11, ' ');
    long double gross = 0, base = 0, premium = 0, antivirusBase = 0, isolation = 0;
    std::int32_t employeeKind = 0;
    std::string excludedMark = " ";  // "V": left out of the waiver
    std::string leaveDate = "00000000";
};

struct tSocialTotals2022 {
    long double gross = 0, base = 0, premium = 0, antivirus = 0, isolation = 0;
    std::int32_t isolationCases = 0, numbered = 0;
    tSocialKeySums keys;
    long double employerPremium = 0;
};

// The month of the list and what it depends on.
struct tSocialMonth2022 {
    int month = 0, year = 0;
    long double employerRate = 0;
    bool antivirusClaimed = false;
    long double antivirusLimit = 0;      // the base up to which the waiver applies
    long double companySicknessRate = 0; // printed in the heading of 2011 to 2014
};

// The employees of the sheet lines (one entry for each run of adjacent lines
// of one personal number), completed from the employees; `sums` receives
// the key sums.
std::vector<tSocialListEntry2022> CollectSocialList2022(std::span<const tSheetLine> lines,
                                                       std::span<const tEmployee> employees,
                                                       const tSocialMonth2022& m, tSocialTotals2022& sums);

// The step. A missing employee file or sheet, a damaged file or a failed
// sort returns its message and writes nothing.
Status SocialInsuranceOverview(const tSocialMonth2022& m);

}  // namespace zido
