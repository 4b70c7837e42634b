// The benefits of one sick-leave slip of "mznl2008.dta" (tSickSlip2008) by
// the rules of 2008 (with the transition of the second half of 2008) and by
// the rules of 2007. The slip editor feeds the values of its edit window in
// and writes the result back into its fields; nothing here touches a window
// or a file, so that the rules can be checked case by case.
//
// The calendar days are split into bands (2008: waiting days 1-3, days 4-30,
// 31-60, from 61; 2007: days 1-3, 4-14, from 15), shortened by the days of
// an incapacity the slip continues. The daily average is reduced by the two
// reduction limits, and the rates of the bands are shares of the reduced
// average rounded up to whole crowns. The 2008 rules pay the waiting days of
// incapacities from 30 June to 31 August 2008 at 60 % and those from
// 1 September to 31 December 2008 at 25 % of the reduced average.
//
// The computation only warns about cases the law excludes: the warnings
// never stop it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registers/Kalendar.h"

namespace zido {

// The numbers of the slip's fields (kSickSlip2008Fields, from 1) that the
// computation reads or writes.
namespace slip_field {
inline constexpr int kKind = 6, kFrom = 8, kTo = 9, kContinued = 10, kAverage = 11, kLimit1 = 12, kLimit2 = 13,
                     kReducedAverage = 15, kCalendarDays = 16, kWorkingDays = 17, kUnpaidWaiting = 18,
                     kBand1Days = 19, kBand1Rate = 20, kBand1Amount = 21, kBand2Days = 22, kBand2Rate = 23,
                     kBand2Amount = 24, kBand3Days = 25, kBand3Rate = 26, kBand3Amount = 27, kCareRate = 28,
                     kTotal = 29, kNote2 = 32, kPaidWaiting = 33, kPaidWaitingRate = 34;
}

// The typed values of a slip the computation reads.
struct tSlipValues {
    std::string kind;              // "NEMOC", "OCR  ", "MAT.D", "KARAN" ...
    std::string fromDate, toDate;  // 'DDMMYYYY'; blank or zero: not given
    long double continuedDays = 0;
    long double average = 0;
    long double limit1 = 0, limit2 = 0;
    long double calendarDays = 0;  // taken when the dates are not both given
};

// What the computation knows of the employee and the editor.
struct tBenefitContext {
    const tHolidayCalendar* calendar = nullptr;  // days off and working days
    std::string hireDate, leaveDate;  // 'DDMMYYYY' of the employee record; zero: none
    std::string pension;              // the employee record's pension text
    bool forGrossWages = false;       // the editor was opened for gross wages
    long double yearSickDays = 0;     // key 7 of the previous month's payroll sheet
    bool pensionerWarned = false;     // the 81-day warning was shown in this opening
};

struct tBenefitResult {
    // The fields written: a value, or nothing for a field made blank. A
    // field that is not here stays as it was.
    std::map<int, std::optional<long double>> fields;
    std::string kind;           // the kind, a quarantine turned into sickness
    int weekdayHolidays = 0;    // holidays on Monday to Friday within the dates
    std::string note;           // the computation's note, appended to field 32
    std::vector<std::string> warnings;
    bool pensionerWarned = false;
    // The information line of the paid waiting days ("Kč za dny placené v 1-3").
    long double paidWaitingAmount = 0;

    // The value of a field written with a value (0 for a blank or untouched one).
    long double Value(int field) const;
    bool Blank(int field) const;
};

// The 2008 rules.
tBenefitResult vypocty(const tSlipValues& slip, const tBenefitContext& context);
// The 2007 rules.
tBenefitResult vypocty2007(const tSlipValues& slip, const tBenefitContext& context);

}  // namespace zido
