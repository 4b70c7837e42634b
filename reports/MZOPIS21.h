// The employment credit sheet ("Zápočtový list", menu item 9, report
// "MZ21"): the confirmation of employment handed to a leaving employee,
// with the period of the employment in years and days, the kind of the
// employment, the wage deductions the next employer continues (statutory
// and contractual, with the payees' bank data), two free texts chosen from
// the supplementary texts, and a second page with the periods of sickness
// of the last year before the leave date. After the print the employee's
// standing items and accounts may be cancelled in one step.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "registers/MzFma.h"
#include "services/common/Result.h"
#include "services/cp.h"

namespace zido {

inline constexpr std::string_view kCreditSheetReport = "MZ21";
inline constexpr std::string_view kCreditSheetTexts = "MZ21TX.DTA";
inline constexpr std::string_view kNoHireDate = "Nemáte vyplněn datum přijetí."_cpv;
inline constexpr std::string_view kNoLeaveDate = "Nemáte vyplněn datum propuštění."_cpv;
inline constexpr std::string_view kCancelItemsQuestion = "Zrušit PS,odpočty ?"_cpv;
inline constexpr std::string_view kTooManyPeriods = "Překročen rozsah 12-ti případů"_cpv;
inline constexpr std::string_view kFirstTextCaption = " 1) Jiné sdělení "_cpv;
inline constexpr std::string_view kSecondTextCaption = " 2) Další sdělení "_cpv;
// The print density of the sheet: elite, so that its 132 columns fit.
inline constexpr int kCreditSheetDensity = 2;

// One deduction line of the sheet. A statutory item has its debt (first
// amount) or its instalment (second amount, keys 361 to 363), a reference
// number and an order; a contractual item its instalment (first amount).
struct tCreditItem {
    long double first = 0, second = 0;
    std::string account, variableSymbol, specificSymbol, constantSymbol, kind;
    std::string reference = std::string(30, ' ');
    int sequence = 0;
};
struct tCreditDeductions {
    std::vector<tCreditItem> statutory, contractual;
};
using tCreditKeyNames = std::array<std::string, 401>;

// The deductions of the employee: his standing items ("PS.dta") of more
// than 0.9 with a deduction account ("PSK.dta") of the same key and
// sequence, in the order of the items' key. A missing or empty item file
// gives none; a damaged file is refused with its message.
Result<tCreditDeductions> CollectDeductions(std::string_view personalNo, const tCreditKeyNames& keyNames);

// The period of the employment: the calendar days from the hire date to
// the leave date, both included, as whole years of 365 days and days.
struct tCreditPeriod {
    int years = 0, days = 0;
};
// Zero years and days when a date is missing ("00000000") or the leave date
// lies before the hire date.
tCreditPeriod EmploymentPeriod(std::string_view hireDate, std::string_view leaveDate);
// The words of the period: each group of three digits in words with the
// unit word its last digit takes ("rok"/"roky"/"roků", "den"/"dny"/"dní").
std::string YearsDaysInWords(int years, int days);

// The line's label of the kind of employment and its term (from the
// activity kind, by the rules of the leave year).
std::string EmploymentKindText(std::string_view leaveDate, std::string_view activityKind,
                               std::string_view employedUntil);

// One period of sickness on the incapacity page: 'DDMMYYYY' dates.
struct tSickPeriod {
    std::string from, to;
    long double days = 0;
};
struct tSickPeriods {
    std::vector<tSickPeriod> periods;  // latest first, at most 12
    bool overflow = false;             // more than 12 periods: the latest 12 kept
};
// The sickness slips ("NEMOC") of the employee whose from date is later
// than the leave date minus 380 days, from both slip files, joined into
// periods where no free day lies between them. A missing slip file gives
// none; a damaged one is refused with its message.
Result<tSickPeriods> CollectSickPeriods(std::string_view personalNo, std::string_view leaveDate);

// What one sheet prints.
struct tCreditSheet {
    tEmployee employee{};
    tCompany company{};
    std::string insurerName;
    std::array<std::string, 10> firstText, secondText;
    tCreditDeductions deductions;
    tSickPeriods sick;
};
// The lines of page 1 and of the incapacity page.
std::vector<std::string> CreditSheetPage(const tCreditSheet& sheet);
std::vector<std::string> IncapacityPage(const tCreditSheet& sheet);

// The clean-up after the sheet: the employee's standing items to 0 with
// the mark "-----", his deduction accounts' and payout accounts' bank
// account to 20 full stops. Each file is rewritten in one step under its
// write lock; other employees' records stay as they are.
Status CancelEmployeeItems(std::string_view personalNo);

// The names of the health insurers by their number (0 to 99).
std::array<std::string, 100> InsurerNames();

class TfMZOPIS21 {
public:
    inline static constexpr std::string_view kEmployeeKeyLine =
        " Mezera=oprav pracovníka   Enter=zápočtový list pracovníka   Esc=jdi pryč"_cpv;
    // The employee list; a sheet for each employee chosen with Enter, until
    // Esc.
    void delej();
    // One sheet for the employee: the two texts, the print, the viewer, the
    // question about the clean-up.
    void PrintCreditSheet(const tEmployee& employee);

private:
    std::array<std::string, 100> insurers_;
};
TfMZOPIS21& fMZOPIS21();

}  // namespace zido
