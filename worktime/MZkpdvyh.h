// The evaluation of the working-time account at the end of its period
// (window Tfmzkpdvyh, "Vyhodnocení konta pracovní doby"): per employee of
// the year table "mzkpdnar.dta" the wage earned and the hours worked (with
// the public holidays) of the evaluated months against the fixed wage and
// the hours paid, printed as "MZKPDVYH", and the payments that the period
// leaves: the wage top-up where the earned wage exceeds the fixed wages
// paid (labour code § 120), and the overtime supplement of the hours worked
// beyond the hours paid (§ 114). The proposals stand in "vyslkpd.wrk" of
// the working folder as standing items; confirmed, they are appended to
// the standing items "PS.dta", from which the next net-wage run pays them.
//
// The overtime supplement is paid in full whatever the wage top-up: a
// shortfall of the earned wage below the fixed wages paid is the
// employer's risk (the fixed wage stays paid) and never lowers what the
// overtime is owed.
//
// The proposals of one period are added once: the period added is kept in
// "MZKPD_PAR.DTA" together with the items, and a second addition of the
// same period is asked for first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "employees/EmployeeItems.h"
#include "platform/forms/button.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/form.h"
#include "services/common/Result.h"
#include "services/records/WorkingTimeAccount.h"
#include "worktime/MZKPDNAR.h"

namespace zido {

inline constexpr std::string_view kKpdProposalsFile = "vyslkpd.wrk";
inline constexpr std::string_view kKpdEvaluationReport = "MZKPDVYH";
// The key of "MZKPD_PAR.DTA" that holds the period whose proposals were
// added to the standing items ("MMYYYY-MMYYYY").
inline constexpr std::string_view kKpdAddedKey = "vyhpridano";
// The payroll-sheet keys of the proposals.
inline constexpr std::uint16_t kKpdTopUpKey = 119;
inline constexpr std::uint16_t kKpdOvertimeHoursKey = 22;
inline constexpr std::uint16_t kKpdOvertimePayKey = 151;

// The evaluated period as the four texts of the window.
struct tKpdEvaluatedPeriod {
    std::string startMonth, startYear, endMonth, endYear;
    // "MMYYYY-MMYYYY", blanks removed: the mark of the added proposals.
    std::string Mark() const;
};

// The calendar months of the period: from the start month to 12 and from 1
// to the end month when the years differ, else from the start month to the
// end month (none when the end comes first). Texts that are no numbers
// read as 0.
tKpdMonthMarks KpdEvaluatedMonths(const tKpdEvaluatedPeriod& period);

// One employee's evaluation over the marked months.
struct tKpdEvaluation {
    long double W = 0;   // wage earned with the holidays' compensation
    long double F = 0;   // fixed wage paid
    long double H = 0;   // hours worked with the holidays
    long double FH = 0;  // hours paid by the fixed wage
    long double D = 0;   // W - F
    long double T = 0;   // the wage top-up: D when above 0
    long double O = 0;   // overtime hours: H - FH
    long double S = 0;   // overtime supplement, whole crowns up
    long double P = 0;   // overtime payment: S
};

// What the evaluation of one employee takes besides his year record.
struct tKpdEmployeeBasis {
    long double leaveAverage = 0;  // the employee's holiday average
    long double dailyHours = 0;    // 0 counts as 8
    bool perHour = false;          // MZ.PAR "MZPRD" "A": the average is an hourly one
    long double overtimeRate = 0;  // the supplement's share of the hourly average (legal table)
};
tKpdEvaluation EvaluateKpdYear(const tKpdYear& year, const tKpdMonthMarks& months, const tKpdEmployeeBasis& basis);

// What a run of the evaluation writes and proposes.
struct tKpdEvaluationRun {
    tKpdMonthMarks months{};
    bool perHour = false;
    long double overtimeRate = 0;
    int pageLines = 64;
    // The rows of the year table to evaluate, in file order.
    std::vector<tKpdYear> rows;
};

// Writes the report "MZKPDVYH" (width 132) and the proposals "vyslkpd.wrk"
// of the working folder for the rows; the employees are looked up in
// "pr2000.dta" (rows without an employee are left out). The proposals
// written, or the failure (nothing of the proposals written then).
Result<std::vector<tStandingItem>> WriteKpdEvaluation(const tKpdEvaluationRun& run);

// Appends the proposals to the standing items "PS.dta" after every item
// there, each with the lowest sequence the employee's key has free, and
// keeps the period's mark in "MZKPD_PAR.DTA": the items, their counter and
// the mark go in together. The number of items appended.
Result<int> AddKpdProposals(const std::vector<tStandingItem>& proposals, std::string_view periodMark);
// The period whose proposals were added last (as the disk holds it now).
std::string KpdProposalsAddedFor();

class Tfmzkpdvyh : public forms::Form {
public:
    Tfmzkpdvyh();

    forms::ComboBox& ComboBox1;  // start month
    forms::ComboBox& ComboBox2;  // its year
    forms::ComboBox& ComboBox3;  // end month
    forms::ComboBox& ComboBox4;  // its year
    forms::Button& Button1;      // "Proveď vyhodnocení "

    void FormActivate();
    // The period and its months from the four boxes (kept in the window,
    // not stored).
    void ComboBox3Exit();
    void Button1Click();
    const tKpdMonthMarks& Months() const { return months_; }

private:
    tKpdEvaluatedPeriod Period() const;
    tKpdMonthMarks months_{};
};

Tfmzkpdvyh& fmzkpdvyh();

// Registers the evaluation for the working-time account's menu.
void InstallWorkingTimeEvaluation();

}  // namespace zido
