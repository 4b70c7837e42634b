// The employer's wage compensation of a sick-leave slip from 2009
// (tSickSlip2009): the calendar and working days, the day from which the
// social-security office pays, the waiting days, the compensated days and
// hours, the reduced hourly average, the statutory and the above-statutory
// compensation, the quarantine and isolation rules, and the checks of the
// above-statutory fields. Plain functions over the slip, the planning
// calendar and the legal table: the slip editor calls them as its fields are
// left and shows the messages they give; gross wages take the total.
//
// Every rate, limit and day count is the law of the day the incapacity
// arose, the slip's start less the calendar days of the incapacity it
// continues: a continued slip keeps the employer's days, the reduction
// limits and the waiting days of the incapacity's first day.
#pragma once

#include <string>
#include <string_view>

#include "registers/Kalendar.h"
#include "services/common/legalyears.h"
#include "services/records/SickSlips.h"

namespace zido {

// The law of the compensation of one incapacity.
struct tWageCompensationLaw {
    int employerDays = 0;      // calendar days the employer pays (N)
    int waitingDays = 0;       // unpaid working days at the start
    double limit1 = 0, limit2 = 0, limit3 = 0;
    double band1Rate = 0, band2Rate = 0, band3Rate = 0;
    double rate = 0;           // of the reduced average
    double quarantineRate = 0; // of the quarantine's waiting days
    std::string pastLastYear;  // the table's note for a year past its last, else empty
};

// 'DDMMYYYY' of the day the incapacity arose: the start less the calendar
// days it continues (never after the start).
std::string IncapacityStart(const tSickSlip2009& slip);
// The law in force on that day; the limits are the table's, never typed.
tWageCompensationLaw CompensationLaw(const LegalYears& table, const tSickSlip2009& slip);

// Kinds of slip without the employer's compensation (benefits only);
// blanks do not count.
bool BenefitOnlyKind(std::string_view kind);

// The day counts of a slip, run when field `trigger` (of the slip's fields,
// from 1) is left, or with 3 for a whole recomputation. The days the user
// lowered to the shift schedule stay, never above the calendar's.
// Returns the weekday holidays within the dates (gross wages write them
// into the employee's carry-over text) and the quarantine's waiting days.
struct tSlipDays {
    int weekdayHolidays = 0;
    int quarantineWaitingDays = 0;
};
tSlipDays ComputeSlipDays(tSickSlip2009& slip, int trigger, const tHolidayCalendar& calendar,
                          const tWageCompensationLaw& law);

// Fields 21 to 23 from the law, then ComputeWageCompensation.
void ApplyReductionLimits(tSickSlip2009& slip, const tWageCompensationLaw& law, int quarantineWaitingDays);

// The reduced hourly average, the statutory compensation (rounded up to
// whole crowns), note 1; the above-statutory part 0, the total the
// statutory compensation.
void ComputeWageCompensation(tSickSlip2009& slip, const tWageCompensationLaw& law, int quarantineWaitingDays);

// The above-statutory compensation from fields 33 to 36 (never below the
// statutory one) and the total; nothing for the benefit kinds.
void ComputeExtraCompensation(tSickSlip2009& slip);

// The check of a field as it is left: the message (empty for a good value)
// and the slip with the value corrected.
std::string CheckPaidDays(tSickSlip2009& slip);                               // field 33
std::string CheckUsedHourlyAverage(tSickSlip2009& slip, std::string_view currency);  // field 35
std::string CheckCompensationPercent(tSickSlip2009& slip);                    // field 36

// The isolation supplement of a quarantine slip. The question is asked only
// when IsolationQuestionApplies; after a yes ApplyIsolationSupplement either
// moves the start to the first day of the supplement (the message then says
// so; the caller recomputes the slip as after field 8, no supplement) or
// puts the supplement into field 36 and its computation into note 2.
bool IsolationQuestionApplies(const LegalYears& table, const tSickSlip2009& slip);
struct tIsolationResult {
    std::string message;   // the start was moved
    double supplement = 0;
    double ninetyPercent = 0;
};
tIsolationResult ApplyIsolationSupplement(const LegalYears& table, tSickSlip2009& slip);
// Field 36 of a quarantine slip made blank before the question.
void ClearIsolationSupplement(tSickSlip2009& slip);

}  // namespace zido
