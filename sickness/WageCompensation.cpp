/*
 * Works out what an employer pays for a sick slip: the days it covers, the hours, the reduced
 * hourly average, the statutory compensation and voluntary or isolation extras. Results are
 * written into the slip passed in, and each step reads what earlier ones left there.
 * CompensationLaw supplies the rates, ComputeSlipDays must set days and hours before
 * ComputeWageCompensation turns them into money, and ComputeExtraCompensation comes last because
 * the statutory step resets the total. The quarantine waiting days travel between the steps as a
 * return value and argument, not in the slip.
 */
#include "sickness/WageCompensation.h"

#include <algorithm>
#include <cmath>

#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {
namespace {

constexpr std::string_view kQuarantineKind = "KARAN";
// The first day of the isolation supplement: a quarantine slip continuing
// from before it is split there, the earlier days without the supplement.
constexpr std::string_view kIsolationFirstDay = "05032021";

bool NoDate(std::string_view date) { return StrToIntLoose(date) == 0; }

// Rounds to the nearest whole number, so a stored 3 that reads as 2.9999 does not become 2.
int Days(Real48 r) { return static_cast<int>(std::lround(static_cast<long double>(r))); }

// A value as its two-decimal field keeps it: the exact amount to six
// decimals (which holds every product of the slip's amounts and rates), then
// half a heller up, so that 230.895 computed as 230.894999... shows 230.90.
long double TwoDecimals(long double x) {
    // Working on the absolute value rounds both signs alike: 1.005 gives 1.01 and -1.005 gives
    // -1.01.
    const long long micro = std::llround(std::fabs(x) * 1e6L);
    // For 230.895, (230895000 + 5000) / 10000 is 23090 in whole numbers, which is 230.90.
    const long double cents = static_cast<long double>((micro + 5000) / 10000) / 100;
    return x < 0 ? -cents : cents;
}

// A rate as the notes write it: "0.6", "0.25".
std::string RateText(double rate) {
    std::string t = RemoveBlanks(FormatNumZero("#.####", rate));
    while (!t.empty() && t.back() == '0') t.pop_back();
    // A whole rate such as 1 has become "1." by now and loses its point.
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

std::string Amount(std::string_view mask, long double x) { return RemoveBlanks(FormatNumZero(mask, x)); }

// The start position is capped at the length, because substr throws beyond the end of a short
// date.
int YearOf(std::string_view ddmmyyyy) { return StrToIntLoose(ddmmyyyy.substr(std::min<std::size_t>(4, ddmmyyyy.size()))); }
int MonthOf(std::string_view ddmmyyyy) { return StrToIntLoose(ddmmyyyy.substr(std::min<std::size_t>(2, ddmmyyyy.size()), 2)); }
int DayOf(std::string_view ddmmyyyy) { return StrToIntLoose(ddmmyyyy.substr(0, 2)); }

}  // namespace

// Blanks are removed first, so kinds padded to the field width match.
bool BenefitOnlyKind(std::string_view kind) {
    const std::string k = RemoveBlanks(kind);
    return k == "MAT.D" || k == "OCR" || k == "OTCOV" || k == "DLOOS" || k == "VYR.P";
}

// Goes back from the slip's start by the days it continues: from "15032010" with 10 continued days
// gives "05032010". Without continued days, without a date, or when the subtraction gives a blank,
// the slip's own start is used.
std::string IncapacityStart(const tSickSlip2009& slip) {
    const std::string from = slip.fromDate.str();
    const long prior = std::max(0, Days(slip.continuedDays));
    if (prior == 0 || NoDate(from)) return from;
    const std::string start = AddDays(from, -prior);
    return CutBlanks(start).empty() ? from : start;
}

// The law follows the start of the whole incapacity, not of this slip: a slip from 5 January 2010
// with 10 continued days takes the values of December 2009.
tWageCompensationLaw CompensationLaw(const LegalYears& table, const tSickSlip2009& slip) {
    const std::string start = IncapacityStart(slip);
    // Clamping gives the table a month from 1 to 12 even when the date is missing.
    const int y = YearOf(start), m = std::clamp(MonthOf(start), 1, 12);
    tWageCompensationLaw law;
    law.employerDays = static_cast<int>(table.Value("wageCompEmployerDays", y, m));
    law.waitingDays = static_cast<int>(table.Value("wageCompWaitingDays", y, m));
    law.limit1 = table.Value("wageCompLimit1", y, m);
    law.limit2 = table.Value("wageCompLimit2", y, m);
    law.limit3 = table.Value("wageCompLimit3", y, m);
    law.band1Rate = table.Value("wageCompBand1Rate", y, m);
    law.band2Rate = table.Value("wageCompBand2Rate", y, m);
    law.band3Rate = table.Value("wageCompBand3Rate", y, m);
    law.rate = table.Value("wageCompRate", y, m);
    law.quarantineRate = table.Value("wageCompQuarantineRate", y, m);
    law.pastLastYear = table.PastLastYearNote(y);
    return law;
}

tSlipDays ComputeSlipDays(tSickSlip2009& slip, int trigger, const tHolidayCalendar& calendar,
                          const tWageCompensationLaw& law) {
    tSlipDays out;
    const std::string from = slip.fromDate.str(), to = slip.toDate.str();
    // Without both dates the slip stays untouched.
    if (NoDate(from) || NoDate(to)) return out;
    const DayCounts all = calendar.Svatky(from, to);
    slip.calendarDays = all.days_off + all.working_days;
    // Planned days include holidays falling on weekdays, which the calendar's working days leave
    // out.
    slip.plannedWorkingDays = all.working_days + all.holidays_on_weekdays;
    out.weekdayHolidays = all.holidays_on_weekdays;

    const std::string kind = RemoveBlanks(slip.kind.view());
    // These kinds have no employer's part, so values left from an earlier kind are cleared; the
    // calendar counts set above stay.
    if (BenefitOnlyKind(kind)) {
        slip.shiftWorkingDays14 = 0;
        slip.unpaidWorkingDays = 0;
        slip.compensatedWorkingDays = 0;
        slip.compensationHours = 0;
        slip.officePaysFrom = std::string(8, ' ');
        return out;
    }
    // A correction slip keeps its remaining fields as entered.
    if (kind == kCorrectionSlipKind) return out;

    // The employer's part: the first N calendar days of the incapacity, less
    // those of the slips it continues; the office pays from the day after.
    const int prior = Days(slip.continuedDays), calendarDays = Days(slip.calendarDays);
    // The days of this slip the employer still covers. With 14 employer days, 10 continued and 7
    // in the slip, min(4, 7) gives 4; a slip from 1 March then passes to the office on 5 March.
    const int t = std::min(std::max(0, law.employerDays - prior), calendarDays);
    int working = all.working_days, holidays = all.holidays_on_weekdays;
    if (prior + calendarDays <= law.employerDays) {
        slip.officePaysFrom = std::string(8, ' ');
    } else {
        slip.officePaysFrom = AddDays(from, t);
        // When earlier slips have used up the employer's days, t is 0 and both counts stay zero.
        working = holidays = 0;
        if (t >= 1) {
            // The range includes both its ends, hence t - 1.
            const DayCounts part = calendar.Svatky(from, AddDays(from, t - 1));
            working = part.working_days;
            holidays = part.holidays_on_weekdays;
        }
    }

    // The user may lower the working days to the shift schedule, never
    // raise them above the calendar's.
    const int u = working + holidays;
    bool changed = false;
    int scheduled = Days(slip.shiftWorkingDays14);
    // Triggers 8 and 9 replace an entered count with the calendar's. Other triggers below 14 fill
    // in a zero only, and from 14 on an entered zero stays.
    if (trigger == 8 || trigger == 9) scheduled = u;
    if (trigger < 14 && scheduled == 0) scheduled = u;
    if (u < scheduled) {
        scheduled = u;
        changed = true;
    }
    slip.shiftWorkingDays14 = scheduled;

    // Waiting days served on earlier slips are taken off: 3 less 1 leaves 2, kept between 0 and
    // the scheduled days.
    int waiting = std::clamp(law.waitingDays - Days(slip.continuedWorkingDays), 0, scheduled);
    // Quarantine has no unpaid days; the count is handed back so that ComputeWageCompensation can
    // apply the quarantine rate to it.
    if (kind == kQuarantineKind) {
        out.quarantineWaitingDays = waiting;
        waiting = 0;
    }
    slip.unpaidWorkingDays = waiting;

    const int compensated = scheduled - waiting;
    // The comparison must come before the assignment below, which overwrites the old count.
    if (compensated != Days(slip.compensatedWorkingDays)) changed = true;
    slip.compensatedWorkingDays = compensated;

    const long double hours = TwoDecimals(compensated * static_cast<long double>(slip.dailyHours));
    // Three days of 8 hours give 24: with the days unchanged, a stored 25 stays, while 20 or 0
    // becomes 24.
    if (slip.compensationHours == 0 || changed || hours > slip.compensationHours) slip.compensationHours = hours;
    return out;
}

// Overwrites the slip's limits with the law's. ComputeWageCompensation reads the limits from the
// slip, so calling it directly keeps limits entered there.
void ApplyReductionLimits(tSickSlip2009& slip, const tWageCompensationLaw& law, int quarantineWaitingDays) {
    slip.limit1 = law.limit1;
    slip.limit2 = law.limit2;
    slip.limit3 = law.limit3;
    ComputeWageCompensation(slip, law, quarantineWaitingDays);
}

// Each band of the hourly average counts at its own rate. With limits 150, 225 and 450, band rates
// 0.9, 0.6 and 0.3 and an average of 200, r is 135 + 30 = 165; 24 hours at rate 0.6 then give
// 2376.
void ComputeWageCompensation(tSickSlip2009& slip, const tWageCompensationLaw& law, int quarantineWaitingDays) {
    const long double h = slip.compensationHours, a = slip.hourlyAverage;
    const long double l1 = slip.limit1, l2 = slip.limit2, l3 = slip.limit3;
    long double r = 0;
    if (a < l1) {
        r = a * law.band1Rate;
    } else {
        const long double part1 = l1 * law.band1Rate;
        const long double part2 = (std::min(a, l2) - l1) * law.band2Rate;
        // Below the second limit the difference would be negative and lower the sum, so the band
        // is zero. Anything above the third limit adds nothing.
        const long double part3 = a < l2 ? 0 : (std::min(a, l3) - l2) * law.band3Rate;
        r = (part1 + part2) + part3;
    }

    long double c = CeilCrowns(h * (r * law.rate));
    // The note and the slip show the rounded average, while the amount uses the unrounded one, so
    // recalculating from the note may differ slightly.
    const long double shown = TwoDecimals(r);
    std::string note = Amount("####.##", h) + " * " + Amount("####.##", shown) + " * " + RateText(law.rate);
    const int days = Days(slip.compensatedWorkingDays);
    // Requiring at least one day also protects the division by `days` below.
    if (RemoveBlanks(slip.kind.view()) == kQuarantineKind && days > 0) {
        if (law.quarantineRate != law.rate) {
            // Hours of the waiting days: 40 hours over 5 days with 3 waiting days give 24. At r =
            // 100 and rates 0.6 and 0.25 that makes 16 * 60 + 24 * 25 = 1560.
            const long double q = quarantineWaitingDays * (h / days);
            c = CeilCrowns(r * (h - q) * law.rate + r * q * law.quarantineRate);
            note = Amount("###.##", q) + " * " + Amount("####.##", shown) + "* " + RateText(law.quarantineRate) +
                   " + " + Amount("####.##", h - q) + " * " + Amount("####.##", shown) + " * " + RateText(law.rate);
        } else {
            note = RemoveBlanks(note);
        }
    }
    slip.reducedHourlyAverage = shown;
    slip.statutoryCompensation = c;
    // Any extra computed earlier is dropped here, so ComputeExtraCompensation must run again
    // afterwards.
    slip.aboveStatutory = 0;
    slip.total = c;
    slip.note1 = note;
}

void ComputeExtraCompensation(tSickSlip2009& slip) {
    if (BenefitOnlyKind(slip.kind.view())) return;
    // With none of the four fields filled in, the statutory total stands.
    if (slip.paidDays + slip.paidHours + slip.hourlyAverageUsed + slip.compensationPercent <= 0) return;
    const long double c = slip.statutoryCompensation;
    // The total cannot fall below the statutory amount. With 2376 statutory and 24 hours at 200,
    // 60 per cent gives 2880, 504 above it; 40 per cent gives 1920, so 2376 stays.
    const long double e =
        std::max(c, CeilCrowns(slip.compensationPercent / 100.0L * (slip.paidHours * slip.hourlyAverageUsed)));
    slip.aboveStatutory = e - c;
    slip.total = e;
}

// Paid days must lie between the compensated and the scheduled days, or be 0 for none. With 2
// compensated and 5 scheduled, 6 becomes 5 and 1 becomes 2.
std::string CheckPaidDays(tSickSlip2009& slip) {
    std::string message;
    if (slip.paidDays > slip.shiftWorkingDays14) {
        message = "Nemůžete proplatit víc prac.dní než přísluší podle rozpisu směn"_cp;
        slip.paidDays = slip.shiftWorkingDays14;
    } else if (slip.paidDays != 0 && slip.paidDays < slip.compensatedWorkingDays) {
        message = "Nemůžete proplatit míň prac.dní než přísluší ze zákona"_cp;
        slip.paidDays = slip.compensatedWorkingDays;
    }
    // The hours follow the corrected days, not the entered ones.
    slip.paidHours = TwoDecimals(slip.paidDays * static_cast<long double>(slip.dailyHours));
    return message;
}

// Needs the reduced average from ComputeWageCompensation as its lower bound. Zero means no average
// was entered and is left alone.
std::string CheckUsedHourlyAverage(tSickSlip2009& slip, std::string_view currency) {
    if (slip.compensationHours == 0) return {};
    if (slip.hourlyAverageUsed > slip.hourlyAverage) {
        slip.hourlyAverageUsed = slip.hourlyAverage;
        return "Nemůžete použít vyšší hodinový průměr než "_cp + Amount("######.##", slip.hourlyAverage) + " " +
               std::string(currency);
    }
    if (slip.hourlyAverageUsed > 0 && slip.hourlyAverageUsed < slip.reducedHourlyAverage) {
        slip.hourlyAverageUsed = slip.reducedHourlyAverage;
        return "Nemůžete použít nižší hodinový průměr než je redukovaný průměr dle zákona"_cp;
    }
    return {};
}

std::string CheckCompensationPercent(tSickSlip2009& slip) {
    if (slip.compensationPercent <= 100) return {};
    slip.compensationPercent = 100;
    return "Procento může být max.100"_cp;
}

// The table is read for the slip's own start month, not that of the incapacity; a zero supplement
// means the question does not arise. The minimum end day is compared with the day of the month,
// and zero or less switches that test off.
bool IsolationQuestionApplies(const LegalYears& table, const tSickSlip2009& slip) {
    if (RemoveBlanks(slip.kind.view()) != kQuarantineKind) return false;
    const std::string from = slip.fromDate.str();
    const int y = YearOf(from), m = MonthOf(from);
    if (m < 1 || m > 12 || table.Value("isolationSupplement", y, m) <= 0) return false;
    const double minEndDay = table.Value("isolationSupplementMinEndDay", y, m);
    return minEndDay <= 0 || DayOf(slip.toDate.view()) >= minEndDay;
}

// The note ApplyIsolationSupplement wrote into note2 stays.
void ClearIsolationSupplement(tSickSlip2009& slip) { slip.compensationPercent = 0; }

tIsolationResult ApplyIsolationSupplement(const LegalYears& table, tSickSlip2009& slip) {
    tIsolationResult out;
    const std::string from = slip.fromDate.str();
    // Only the start date changes here and no supplement is computed, so the day counts still
    // belong to the old start and must be worked out again before the next call.
    if (slip.continuedDays != 0 && DdmmyyyyToYyyymmdd(from) < DdmmyyyyToYyyymmdd(kIsolationFirstDay)) {
        out.message =
            "POZOR ! Datum od měním na 5.3.!!! Karanténu za dny do 4.3. vykažte zvlášť bez nároku na příplatek 370,-Kč/kalendářní den"_cp;
        slip.fromDate = kIsolationFirstDay;
        return out;
    }
    const int y = YearOf(from), m = MonthOf(from);
    const long double h = slip.compensationHours, a = slip.hourlyAverage;
    // The ninety per cent are truncated to whole crowns; the six decimals
    // keep a whole product from losing a crown to the binary error.
    const long double p = std::floor(std::round(h * a * table.Value("isolationCapRate", y, m) * 1e6L) / 1e6L);
    const int prior = Days(slip.continuedDays);
    const int maxDays = static_cast<int>(table.Value("isolationSupplementDays", y, m));
    // Supplement days left for this slip: with a maximum of 14, 10 continued and 7 calendar days,
    // min(17, 14) - 10 gives 4. Once the maximum is used up, the result is 0.
    const int k = std::max(0, std::min(prior + Days(slip.calendarDays), maxDays) - prior);
    long double s = k * static_cast<long double>(table.Value("isolationSupplement", y, m));
    // Compensation and supplement together may not exceed the cap: with p = 3500 and 2376
    // statutory, a supplement of 1480 is cut to 1124. If the compensation alone exceeds p, it is
    // zero.
    if (slip.statutoryCompensation + s > p) s = std::max(0.0L, p - slip.statutoryCompensation);
    std::string note = "nahr.90%:" + FormatNum("###.#", h) + "*" + FormatNum("###.##", a) + "* 0,9=" +
                       FormatNum("##### Kč"_cp, p) + " přípl="_cp + FormatNum("#### Kč"_cp, s);
    // Cuts or pads the note to exactly 50 characters.
    note.resize(50, ' ');
    slip.note2 = note;
    // Here the percentage field holds crowns, so CheckCompensationPercent and
    // ComputeExtraCompensation, which read it as per cent, do not fit a slip in this state.
    slip.compensationPercent = s;
    out.supplement = static_cast<double>(s);
    out.ninetyPercent = static_cast<double>(p);
    return out;
}

}  // namespace zido
