// What the record sheets compute without a window: the checks of the
// typed fields of a sheet, the days of insurance of a period row, and the
// periods of a sheet filled from the employee's year of the cumulative
// record (FillPeriodsFromCumulative), with the two look-ups into the
// sick-leave slips that it needs.
//
// A period date is kept as 'D.M.' of the sheet's year ("1.1.", "10.3.");
// the dotted forms with blanks and leading zeros ("05.03.", " 5. 3.") and
// the digits 'DDMM' or 'DDMMYY' read alike.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "closing/MzNar.h"
#include "services/common/legalyears.h"
#include "services/records/EldpRecord.h"
#include "services/records/SickSlips.h"

namespace zido {

// The last year whose sheets the program makes: from 2026 the data of most
// sheets go into the unified monthly report, and no rule for them is built.
inline constexpr int kLastEldpYear = 2025;

// The law and calendar of a sheet's year, from the legal table.
struct EldpYearLaw {
    int year = 0;
    std::array<int, 12> monthDays{};
    // Employment of small scale ("A") counts a month whose income is at
    // least the decisive income of the year; of the year before for a row
    // that starts on 1 January.
    double smallScaleBase = 0, previousSmallScaleBase = 0;
    // Codes "P", "R" and "S" count a month whose income is at least this.
    double insuranceLimit = 0;
    // An agreement to complete a job ("T") counts a month whose income is
    // above the highest income not counted of that month
    // (AgreementMonthInsured).
    std::array<double, 12> agreementLimit{};
};
EldpYearLaw EldpYearLawOf(const LegalYears& table, int year);

// A period date read: day and month, 0 and 0 for a blank or unreadable one.
struct PeriodDate {
    int day = 0, month = 0;
    bool Known() const { return day > 0 && month > 0; }
};
PeriodDate ReadPeriodDate(std::string_view text);
// 'D.M.' without leading zeros.
std::string PeriodDateText(PeriodDate d);

// The codes of the rows the fill makes for what was paid after the end of
// the employment: income "1P+", sickness "1N+", care "1R+" and maternity
// "1M+" benefit. Such a row may have no period of its own.
bool IsAfterEndCode(std::string_view code);
// Whether a row of the code takes no period dates: income after the end of
// the employment of any activity, "P" second.
bool CodeTakesNoDate(std::string_view code);
// The limits a row's months must reach before they count: the fill starts
// such a row at the first month that reaches one of them.
struct RowStartLimits {
    bool smallScale = false;  // employment of small scale ("A")
    bool agreement = false;   // an agreement to complete a job ("T" first)
    bool insurance = false;   // codes "P", "R" and "S" first
    bool Any() const { return smallScale || agreement || insurance; }
};
RowStartLimits RowStartLimitsOf(std::string_view code, std::string_view smallScale);
// Whether the row reports no insurance: a row with a start limit
// (RowStartLimitsOf) in which no month reached it -- the fill leaves its
// start and its days blank. Such a row is no period of insurance and is not
// filed.
bool RowReportsNoInsurance(const tEldpPeriod& row);

// The days from one date to the other, both counted, in the year (0 when
// either is unknown or invalid, or the end lies before the start).
int PeriodCalendarDays(PeriodDate from, PeriodDate to, int year);
// The days of the period that lie in month m.
int PeriodDaysInMonth(PeriodDate from, PeriodDate to, int month, int year);

// The days of insurance of a row: the calendar days of its period less its
// deductible days and days of unpaid leave, less the days of the period in
// each month marked as not counting (all twelve with the year's mark) --
// unless the code has "D" second, whose marked days are part of the
// deductible days already. Negative: nothing (the field is blanked).
std::optional<int> RowInsuredDays(const tEldpPeriod& row, int year);

// The outcome of the check of a typed field: the value the field keeps,
// whether it is invalid (-1: the flag is not touched) and the messages shown.
struct SheetFieldCheck {
    std::string text;
    int invalid = -1;
    std::vector<std::string> messages;
};
// Fields 3 and 7: a date 'DDMMYYYY', the digits of what was typed (the
// hire and leave dates, 47 and 48, are held to the edit window's own check
// of the fields that hold dates).
SheetFieldCheck CheckSheetDate(std::string_view text);
// Fields 17, 27, 37.
SheetFieldCheck CheckActivityCode(std::string_view text);
// Fields 18, 28, 38, with the row's code.
SheetFieldCheck CheckSmallScale(std::string_view text, std::string_view code);
// Fields 19, 20 and the like, with the row's code.
SheetFieldCheck CheckPeriodDate(std::string_view text, std::string_view code, int year);
// Whether the sheet type is one of "01", "51", "02", "52", "03", "53".
bool SheetTypeValid(std::string_view text);

// The sickness after the end of employment, from the slips of 2008 rules.
struct SicknessAfterEndTotals {
    int sickDays = 0, careDays = 0;
    std::string first = std::string(8, ' '), last = std::string(8, ' ');  // 'DDMMYYYY'
};
SicknessAfterEndTotals SicknessAfterEnd(std::span<const tSickSlip2008> slips, std::string_view personalNo,
                                        std::string_view leaveDate);
// The maternity days of month m of the year from the first maternity slip
// (2009 rules) of the employee whose birth date (first note) lies in it.
int MaternityDaysInMonth(std::span<const tSickSlip2009> slips, std::string_view personalNo, int month, int year);

// What the fill reads beside the sheet. Each look-up is asked only when a
// step needs it.
struct PeriodSources {
    // The employee's year; nothing when the record holds no item of him.
    const tYearTable* months = nullptr;
    // The employee's year before (zeros when there is no such archive).
    std::function<const tYearTable&()> previousYear;
    std::function<SicknessAfterEndTotals()> sicknessAfterEnd;
    std::function<int(int month)> maternityDays;
    // The months for which the employer owes premiums (for "S" third).
    std::array<bool, 12> debtMonths{};
};

// Whether some row's code has "S" as its third character (the months owed
// are then asked before the fill).
bool SheetOwesPremiums(const tEldpRecord& sheet);

// Fills the derived fields of the period rows from the year's amounts; the
// messages to be shown (they only inform).
std::vector<std::string> FillPeriodsFromCumulative(tEldpRecord& sheet, const EldpYearLaw& law,
                                                   const PeriodSources& sources);

}  // namespace zido
