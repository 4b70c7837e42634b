// The month's social-insurance list from 2023 (step C of the month closing):
// one line per employee with a payroll sheet in the closed month, the
// employer's premium by rate group, the 5 % discount, the working
// pensioners' relief and the amount to pay to the district office; the
// totals are left in the overview values file "mzsp<MM><YY>.dta" for the
// premium overview and in "master.job" (MZ_OBD, MZ_PP_SP, MZSP).
//
// Every base counts in exactly one rate group: rescuers (Z, H), risky work
// (R, in the years the law has its own rate), otherwise the ordinary group.
// The discount base and the pensioners' figures are separate sums for the
// 5 % and the relief, not rate groups, so that no base is charged twice.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "net/PracSoc.h"
#include "net/SheetLine.h"
#include "platform/os/readbuffer.h"
#include "services/common/Result.h"
#include "services/common/legalyears.h"
#include "services/common/text.h"

namespace zido {

inline constexpr std::string_view kSocialListReport = "MZ86";

// What both generations of the list share. The report's width, a line cut
// to it, characters from..from+n-1 (from 1) of a text, blanks where it is
// shorter.
inline constexpr int kSocialListWidth = 132;
std::string CutToListWidth(std::string s);
std::string ListChars(std::string_view text, std::size_t from, std::size_t n);
// The month's sums of keys 107, 170, 187 and 189 of the sheet lines.
struct tSocialKeySums {
    long double key107 = 0, key170 = 0, key187 = 0, key189 = 0;
    void Add(int key, long double amount);
    long double Total() const { return key107 + key170 + key187 + key189; }
};
// The note word a sheet line sets, empty for none: maternity, unpaid
// leave, sickness, parental leave, severance; up to 2022 the agreements'
// keys 107 and 187, from 2023 paternity (key 6).
std::string_view SheetKindWord(int key, bool from2023);
// The keys of the gross wage of the list.
bool IsSocialGrossKey(int key);
// The key sums, the other differences of the gross wage from the bases and
// their total, each line only when it is not zero.
void PrintSocialKeySums(const tSocialKeySums& k, long double grossLessBases);
// The employees of the sheet lines: `start` at the first line of each run of
// adjacent lines of one personal number (upper-cased), `apply` for each
// line, `complete` after each run.
template <class Start, class Apply, class Complete>
void ForEachEmployeeRun(std::span<const tSheetLine> lines, Start start, Apply apply, Complete complete) {
    bool open = false;
    std::string current;
    // A line of the same personal number as the line before (the usual
    // case) is not upper-cased again.
    std::string_view previous;
    for (const tSheetLine& l : lines) {
        if (!open || l.personalNo.view() != previous) {
            std::string pn = UpperCz(l.personalNo.view());
            previous = l.personalNo.view();
            if (!open || pn != current) {
                if (open) complete();
                current = pn;
                start(std::move(pn));
                open = true;
            }
        }
        apply(l);
    }
    if (open) complete();
}

// The rates of the closed month, all from the legal table.
struct tSocialRates {
    long double employer = 0;   // the closing's employer rate
    long double rescuers = 0;   // group Z and H
    long double risky = 0;      // group R; 0 in the years without its own rate
    long double discount = 0;   // the 5 % discount
    long double relief = 0;     // working pensioners; 0 in the years without it
    long double employee = 0;   // the employee's rate
    // The highest income of the month by which an agreement to complete a
    // job founds no insurance (AgreementIncomeNotInsured).
    long double agreementNotInsured = 0;
};
tSocialRates SocialRatesOf(const LegalYears& law, long double employerRate, int year, int month);

// One employee of the list.
struct tSocialListEntry {
    std::string personalNo;  // upper case
    std::string costCentre;
    std::string name;        // 30 characters
    std::string birthNo;     // 10 characters
    std::string group;       // every letter: D, Z, H, R, O, S
    std::string kindWord;    // 5 characters
    std::string note;        // 11 characters
    long double gross = 0, base = 0, premium = 0;
    std::int32_t employeeKind = 0;
    bool found = false;
    // What the items of the unified report take besides.
    std::string startDate = std::string(8, ' ');   // DDMMYYYY
    std::string leaveDate = "00000000";            // DDMMYYYY
    // The days of the last line of keys 6 (paternity), 7 (sickness), 9
    // (maternity), 14 (care), 11 and 12 (unpaid leave).
    long double days6 = 0, days7 = 0, days9 = 0, days14 = 0, days11 = 0, days12 = 0;
    long double key90 = 0;       // the last line of key 90
    bool hasKey240 = false;      // wage compensation of a sick leave
    std::string activityCode = "1++";
    bool executive = false;      // the fourth character of the kind is "S"
    bool agreement = false;      // an agreement to complete a job (kind "11")
    long double dailyHours = 0;
    std::string reportedAsNo;    // "KAM" of the link text: the number the person's income goes under
    bool Has(char letter) const { return group.find(letter) != std::string::npos; }
};

// The month's sums.
struct tSocialTotals {
    long double gross = 0, premium = 0;
    long double ordinaryBase = 0, rescuersBase = 0, riskyBase = 0, discountBase = 0;
    std::int32_t discountCount = 0, pensioners = 0;
    long double pensionersBase = 0, relief = 0;
    long double ordinaryPremium = 0, rescuersPremium = 0, riskyPremium = 0, discount = 0;
    tSocialKeySums keys;
    std::int32_t numbered = 0;

    long double AllBases() const { return ordinaryBase + rescuersBase + riskyBase; }
    long double EmployerPremium() const { return ordinaryPremium + rescuersPremium + riskyPremium; }
    long double ToPay() const { return EmployerPremium() + premium - discount; }
};

// The employees of the sheet lines (one entry for each run of adjacent lines
// of one personal number), completed from the employees and the discount
// list of the month. `sums` receives the key sums.
std::vector<tSocialListEntry> CollectSocialList(std::span<const tSheetLine> lines, std::span<const tEmployee> employees,
                                               const std::vector<tDiscountListEntry>& discounts, int month,
                                               int year, tSocialTotals& sums);
// The entry's employer group and sums added to the totals (the premiums are
// computed by FinishSocialTotals).
void AddToSocialTotals(const tSocialListEntry& e, const tSocialRates& rates, tSocialTotals& t);
// The employer's premiums of the groups and the discount, each rounded up
// to whole crowns.
void FinishSocialTotals(const tSocialRates& rates, tSocialTotals& t);

// What both generations of the list share besides: the employees and the month's
// sheet lines, each file locked for reading while it is read: a missing
// file refused with "Neexistuje soubor pracovníků" or "Nemáte provedeny
// čisté mzdy". The records are read into buffers that are not cleared
// first; `employees` and `lines` see them there.
struct tSocialListInputs {
    os::ReadBuffer employeeBytes, lineBytes;
    std::span<const tEmployee> employees;
    std::span<const tSheetLine> lines;
};
Status ReadSocialListInputs(tSocialListInputs& inputs);
// The indexes of the personal numbers in their order (the one sort), equal
// numbers in the order given; a failed sort returns its message.
Status OrderByPersonalNo(const std::vector<std::string>& personalNos, std::vector<std::int32_t>& order);
// "MZ86" + MM + YY.
std::string SocialListReportName(int month, int year);
// The first two lines of a page: the form feed and the station's header
// with today's date.
void PrintSocialPageStart();
// The month's amounts of every state zeroed and stamped with the period,
// then the foreign-insurance lines of the net-wage run added.
Status AddForeignAmounts(int month, int year);

// The step: the report "MZ86" + MM + YY, the overview values and the
// settings. A missing employee file or sheet, a damaged file or a failed
// sort returns its message and writes nothing.
Status SocialInsuranceOverview2023(int month, int year, long double employerRate, const LegalYears& law);

// Offers the step to the month closing: from 2023 this list
// (handover::kSocialOverview), up to 2022 the list of those years
// (handover::kSocialOverviewTo2022).
void InstallSocialInsuranceList();

}  // namespace zido
