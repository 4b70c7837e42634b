// What the gross-wage window adds to the entry of a line: the checks when
// the wage type is left (before the wage type computes the line), the
// questions on confirmation (apprentice keys, the job order), what follows a
// stored line (the driver's two further lines, the holiday balances) and the
// deletion of a line (storno types, the sick-leave slip, the holiday days
// given back).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "gross/WageLine.h"
#include "gross/WageTypes.h"
#include "services/common/Handover.h"
#include "services/common/Result.h"
#include "services/cp.h"

namespace zido {

// ---- leaving the line's fields ----

// The employee of the line becomes the current one: a dailyHours of 0 is
// taken as 8, the holiday average per day and the minimum wage that
// applies to him are set.
void TakeLineEmployee(const tEmployee& employee);
// The minimum wage of the employee: the month's, or that of an employee of
// reduced capacity ("CI", "PI", "ZTP") where the year has one.
long double EmployeeMinimumWage(const tEmployee& employee);
// Leaving the personal number (`found`: the employee of the number, or
// nothing): an unknown number is told, emptied and flagged (true), the
// empty employee taken; a new line takes the employee's cost centre and
// job order.
bool LeavePersonalNo(tLineTexts& line, const tEmployee* found, std::string& text);
// "5" -> "05", "105" -> "0105"; other texts as they are.
std::string PaddedFromToDays(std::string text);
// Wage types the user may not type: below 1, above 40, 33, 35, 36.
bool RefusedWageType(int type);
// The question asked before a wage type the employee's automat computes,
// empty when none applies.
std::string AutomatQuestion(int grossMethod, int type);
// The warning of an agreement whose activity kind does not fit, or empty.
std::string AgreementWarning(int type, std::string_view activityKind);

struct tWageTypeExit {
    bool invalid = false;          // the wage type was refused
    bool backToPersonalNo = false; // "No" to an automat question: no dispatch
    bool computed = false;         // the line holds the wage type's values
    bool leaveLine = false;        // the slip editor was left with Esc: so is the line
};
// Leaving the wage-type field: a correction keeps its stored type
// (`storedType`, -1 for a new line; 65 is corrected as 32), a refused type
// opens the line for free entry, the automat questions and the agreement
// warnings come first; then the wage type computes the line. `upwards`:
// the field was left with Up, which skips the questions and the check.
tWageTypeExit LeaveWageTypeField(tLineTexts& line, int storedType, bool upwards);

// ---- correcting a stored line ----

// Whether a stored line may be opened for a correction: a deleted line is
// not opened (silently), a line made from attendance and the driver's or
// generated lines get their message (returned).
bool CorrectionRefused(const tWageLine& line, std::string& message);
// A corrected holiday line changes the balance it was taken from by the
// difference of its days and hours (types 13, 23, and 21 and 22 by the
// choice of leave).
void CorrectLeave(tEmployee& employee, int type, int leaveChoice, long double daysBefore, long double hoursBefore,
                  long double days, long double hours);

// ---- confirming a line ----

// The job order entered last, offered for the next line.
std::string& LastJobOrder();

// An apprentice (education "UCEN...", activity kind "99...") books the
// first three pairs under the apprentice keys.
bool IsApprentice(const tEmployee& employee);
void PutApprenticeKeys(tLineTexts& line);
// The wage types whose lines carry a job order.
bool NeedsJobOrder(int type);
// The job order as typed, without blanks: empty becomes month and year
// (MMYY); shorter than five characters gets MMYY appended, unless it already
// ends with them.
std::string CompleteJobOrder(std::string_view answer, std::string_view month, std::string_view year);
// Whether "zakran.dta" lists the job order (true when the list is missing
// or empty).
bool JobOrderListed(std::string_view jobOrder);
// Steps of the confirmation before the line is stored: the job order,
// asked in its form from `lastJobOrder` (which keeps the answer for the next
// line), and the apprentice keys. False when the form was left with Esc: the
// line is not to be stored, and neither it nor `lastJobOrder` has changed.
bool ConfirmLine(tLineTexts& line, std::string& lastJobOrder);

// ---- storing and deleting ----

// The lines the driver's type 11 stores after the confirmed one: the
// maintenance line (keys 114 and 030) and the waiting line (117 and 028).
std::vector<tWageLine> DriverExtraLines(const tWageLine& confirmed, const tPendingDriverValues& pending);
// The days and hours of a holiday line taken from the employee's balances:
// types 13 and 21 with choice 1 the old balance, 23 and 21 with choice 2
// the new one, 22 the old first and the rest from the new.
void TakeLeave(tEmployee& employee, int type, int leaveChoice, long double days, long double hours);
// Days of an attendance holiday or absence line given back to the new
// balance, which keeps at most 20 days; the rest goes to the old one.
void GiveBackLeaveDays(tEmployee& employee, long double days);
inline constexpr long double kNewLeaveCap = 20;
// Days and hours of a deleted holiday payment given back: the days as
// above, the hours to the new balance.
void GiveBackLeave(tEmployee& employee, long double days, long double hours);

// Changes the employee of the personal number in the employee file; false
// (nothing changed) when the file has no such employee.
bool UpdateEmployee(std::string_view personalNo, const std::function<void(tEmployee&)>& change);

// The logical name locked for writing while a new line is entered and
// stored, so that two stations do not append at once.
inline constexpr std::string_view kNewLineLock = "MZHM";
// Appends a new line to the month's file together with what goes with it,
// as one action through the journal (a kill anywhere leaves all or none of
// it): the driver's further lines of a type 11 line, and the leave that a
// line of type 13 or 21 to 23 takes from the employee's balances in the
// employee file. The caller holds the lock of new lines. The failure's
// message names the file (empty when it was shown already).
Status StoreLineWithExtras(const tWageLine& line, int leaveChoice);
// Writes a corrected line over its record together with the correction of
// the employee's leave balances that the change of its days and hours
// makes, as one action through the journal. The caller holds the line's
// file as the edit does.
Status StoreCorrectedLine(std::int32_t record, const tWageLine& before, const tWageLine& after, int leaveChoice);
// What follows a new line once it is stored: the sick-leave slip that a
// free-key line prepared.
void AfterNewLineStored(const tWageLine& line, int leaveChoice);
// Stores a new line and what follows it, under the lock.
void StoreNewLine(const tWageLine& line, int leaveChoice);

// The slip of a deleted sick-leave line goes from the slip editors' file
// (the line's slip number; 2008 rules when `rules2008`); false when it is
// not there.
inline constexpr Handover<bool(double slipNo, bool rules2008)> kSickSlipDelete{"Gross.SickSlipDelete"};

// Why a line of the wage type cannot be deleted, or empty.
std::string DeletionRefusal(int type);
// Deletes line n (from 1) of the month's lines after the question: the
// line becomes the deleted line, the slip of a sick-leave line goes, an
// attendance holiday gives its days back and a sick-leave line clears the
// employee's sick-leave record. False when nothing was deleted (No or Esc
// on the question, a refusal, a line another station deleted or changed).
bool DeleteWageLine(int n);
// The deletion of line n once the question about it was answered: under
// the lock that every correction of a line holds, the line is read again
// and deleted only when it is still `asked`, the line read for the
// question; otherwise nothing is written and the failure says what the
// other station did.
Status DeleteAskedLine(std::int32_t n, const tWageLine& asked);
inline constexpr std::string_view kLineDeletedMeanwhile = "Záznam mezitím zrušila jiná stanice."_cpv;
inline constexpr std::string_view kLineChangedMeanwhile = "Záznam mezitím změnila jiná stanice, nebyl zrušen."_cpv;

}  // namespace zido
