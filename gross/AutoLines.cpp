// The automatic lines of the month: the recap pass, the employee pass and
// their cancellation.
#include "gross/AutoLines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "gross/GrossPeriod.h"
#include "gross/WageLineEntry.h"
#include "gross/WageTypes.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// a / b, or 0 when the month gives no divisor (an empty period must not
// end the action).
long double Share(long double a, long double b) { return b == 0 ? 0 : a / b; }

bool Present(Real48 x) { return IsNonZero(x); }

struct tDate {
    int day = 0, month = 0, year = 0;
};
tDate DateOf(std::string_view ddmmyyyy) {
    if (ddmmyyyy.size() < 8) return {};
    return {StrToIntLoose(ddmmyyyy.substr(0, 2)), StrToIntLoose(ddmmyyyy.substr(2, 2)),
            StrToIntLoose(ddmmyyyy.substr(4, 4))};
}
std::string Ddmmyyyy(int day, int month, int year) {
    return FormatNumZero("@@", day) + FormatNumZero("@@", month) + FormatNumZero("@@@@", year);
}

struct tPeriod {
    int month = 0, year = 0, days = 0;
};
tPeriod PeriodOf(const tAutomatContext& c) {
    tPeriod p{StrToIntLoose(c.month.month), StrToIntLoose(c.month.year), 0};
    p.days = DaysOfMonth(p.month, p.year);
    return p;
}
int Months(int month, int year) { return year * 12 + month; }

long double HolidayAveragePerDay(const tEmployee& e, const tAutomatContext& c) {
    return c.month.holidayPerHourSwitch == 'A'
               ? static_cast<long double>(e.leaveAverage) * static_cast<long double>(e.dailyHours)
               : static_cast<long double>(e.leaveAverage);
}
// Daily hours of 0 stand for 8.
long double DailyHoursOr8(const tEmployee& e) {
    const long double h = std::fabs(static_cast<long double>(e.dailyHours));
    return h == 0 ? 8 : h;
}
long double HolidayAveragePerHour(const tEmployee& e, const tAutomatContext& c) {
    return c.month.holidayPerHourSwitch == 'A' ? static_cast<long double>(e.leaveAverage)
                                               : static_cast<long double>(e.leaveAverage) / DailyHoursOr8(e);
}

tWageLine StartLine(const tAutomatContext& c, const tEmployee& e, int wageType) {
    tWageLine line = c.month.lineTemplate;
    line.personalNo = e.personalNo.view();
    line.costCentre = e.costCentre.view();
    line.wageType = static_cast<std::uint16_t>(wageType);
    return line;
}

void SetPair(tWageLine& line, int pair, int key, long double amount) {
    line.pairs[pair].key = static_cast<std::uint16_t>(key);
    line.pairs[pair].amount = amount;
}

struct tSupplement {
    int key = 0;
    long double amount = 0;
    int affects = 0;
};
// The supplements that are generated: not 0, a key below 300 and not 220
// (the meal allowance, paid as a standing item).
std::vector<tSupplement> Supplements(const tEmployee& e) {
    const tSupplement all[3] = {{e.supplement1Key, e.supplement1, e.supplement1Affects},
                                {e.supplement2Key, e.supplement2, e.supplement2Affects},
                                {e.supplement3Key, e.supplement3, e.supplement3Affects}};
    std::vector<tSupplement> out;
    for (const tSupplement& s : all)
        if (s.amount != 0 && s.key < 300 && s.key != 220) out.push_back(s);
    return out;
}

// Takes days off the balances, the old one first; false (with the message)
// when both together do not hold them.
bool TakeLeaveDays(tEmployee& e, long double days, std::vector<std::string>& messages) {
    const long double oldDays = e.oldLeaveDays, newDays = e.newLeaveDays;
    if (oldDays + newDays < days) {
        messages.push_back("Nedostatečný nárok na dovolenou u osč "_cp + e.personalNo.str() + " " +
                           CutBlanksRight(e.name.view()) + ". Dořešte!"_cp);
        return false;
    }
    if (oldDays > 0) {
        if (oldDays >= days) {
            e.oldLeaveDays = oldDays - days;
        } else {
            e.newLeaveDays = newDays - (days - oldDays);
            e.oldLeaveDays = 0;
        }
    } else {
        e.newLeaveDays = newDays - days;
    }
    return true;
}

class tGenerator {
public:
    tGenerator(tAutomatData& d, const tAutomatContext& c, const tEmployee& e, std::span<const tWageLine> work)
        : d_(d), c_(c), e_(e), work_(work) {}

    void Method1Or11(int wageType, long double days, long double hours) {
        const long double fund = c_.month.monthDayFund;
        tWageLine line = MainLine(wageType, 101);
        line.days = days;
        line.hours = hours;
        const long double basic = WholeCrowns(Share(e_.basePay, fund) * days);
        line.pairs[0].amount = basic;
        if (e_.personalBonus != 0) line.pairs[2].amount = WholeCrowns(Share(e_.personalBonus, fund) * days);
        if (e_.bonus != 0) {
            line.pairs[1].amount = WholeCrowns(Share(e_.bonus, fund) * days);
        } else if (e_.bonusPercent != 0) {
            line.pairs[1].amount = WholeCrowns(basic * e_.bonusPercent / 100);
            line.percent = e_.bonusPercent;
        }
        SupplementsOnLine(line, wageType, fund, days, hours);
        FinalAppend(line);
    }

    void Method2Or12(int wageType, long double days, long double hours) {
        const long double workDays = c_.month.periodWorkingDays;
        tWageLine line = MainLine(wageType, 101);
        line.days = days;
        line.hours = hours;
        line.rate = e_.basePay;
        line.pairs[0].amount = WholeCrowns(static_cast<long double>(e_.basePay) * hours);
        // Below 100 an amount per hour, else a monthly amount by days.
        auto perHourOrDays = [&](long double a) {
            return a < 100 ? WholeCrowns(a * hours) : WholeCrowns(Share(a, workDays) * days);
        };
        if (e_.personalBonus != 0) line.pairs[2].amount = perHourOrDays(e_.personalBonus);
        if (e_.bonus != 0) {
            line.pairs[1].amount = perHourOrDays(e_.bonus);
        } else if (e_.bonusPercent != 0) {
            line.pairs[1].amount = WholeCrowns(static_cast<long double>(line.pairs[0].amount) * e_.bonusPercent / 100);
            line.percent = e_.bonusPercent;
        }
        SupplementsOnLine(line, wageType, workDays, days, hours);
        FinalAppend(line);
    }

    void HolidayCompensation(int wageType, int days) {
        if (days == 0) return;
        tWageLine line = StartLine(c_, e_, wageType);
        const long double average = HolidayAveragePerDay(e_, c_);
        line.rate = average;
        line.daysKey = 13;
        line.days = days;
        SetPair(line, 6, 154, WholeCrowns(average * days));
        AppendGeneratedLine(d_.lines, line);
    }

    // Methods 4 and 5: one line per supplement.
    void SupplementLines(int firstType, int furtherType) {
        const long double workDays = c_.month.periodWorkingDays;
        bool first = true;
        for (const tSupplement& s : Supplements(e_)) {
            long double amount = 0;
            if (s.affects == 0) amount = s.amount;
            else if (s.affects == 1) amount = WholeCrowns(Share(s.amount, workDays) * QuantityUnderKey(work_, 1));
            else amount = WholeCrowns(s.amount * QuantityUnderKey(work_, s.affects));
            if (amount == 0) continue;
            tWageLine line = StartLine(c_, e_, first ? firstType : furtherType);
            SetPair(line, 3, s.key, amount);
            AppendGeneratedLine(d_.lines, line);
            first = false;
        }
    }

    void Method6(long double days) {
        const long double fund = c_.month.monthDayFund;
        tWageLine line = MainLine(96, 112);
        line.days = days;
        line.hours = days * std::fabs(static_cast<long double>(e_.dailyHours));
        line.pairs[0].amount = WholeCrowns(Share(e_.wtaBalance, fund) * days);
        AppendGeneratedLine(d_.lines, line);
    }

    // Method 12's overtime and night lines from the recap.
    void OvertimeLines(const tAttendanceRecap& r) {
        const long double average = HolidayAveragePerHour(e_, c_);
        struct Kind {
            Real48 hm;
            int hoursKey, key;
            long double share;
        };
        const Kind kinds[] = {{r.overtime25, 22, 151, 0.25L},
                              {r.overtime50, 27, 149, 0.5L},
                              {r.overtime100, 27, 149, 1},
                              {r.nightHours, 25, 152, 0.1L}};
        for (const Kind& k : kinds) {
            if (!Present(k.hm)) continue;
            const long double hours = HoursOfHoursMinutes(k.hm);
            tWageLine line = StartLine(c_, e_, 62);
            line.hoursKey = static_cast<std::uint16_t>(k.hoursKey);
            line.hours = hours;
            SetPair(line, 3, k.key, hours * k.share * average);
            AppendGeneratedLine(d_.lines, line);
        }
    }

private:
    tWageLine MainLine(int wageType, int basicKey) {
        tWageLine line = StartLine(c_, e_, wageType);
        line.daysKey = 1;
        line.hoursKey = 2;
        line.pairs[0].key = static_cast<std::uint16_t>(basicKey);
        line.pairs[1].key = 131;
        line.pairs[2].key = 102;
        return line;
    }

    // The first supplement travels on the main line, each further one on
    // a line of its own.
    void SupplementsOnLine(tWageLine& line, int wageType, long double divisor, long double days, long double hours) {
        for (const tSupplement& s : Supplements(e_)) {
            long double amount = 0;
            if (s.affects == 0) amount = s.amount;
            else if (s.affects == 1) amount = WholeCrowns(Share(s.amount, divisor) * days);
            else if (s.affects == 2) amount = WholeCrowns(s.amount * hours);
            else amount = WholeCrowns(s.amount * QuantityUnderKey(work_, s.affects));
            SetPair(line, 3, s.key, amount);
            if (IsNonZero(line.pairs[3].amount)) {
                AppendGeneratedLine(d_.lines, line);
                line = StartLine(c_, e_, wageType);
            }
        }
    }

    void FinalAppend(const tWageLine& line) {
        if (static_cast<long double>(line.days) + static_cast<long double>(line.pairs[3].amount) != 0)
            AppendGeneratedLine(d_.lines, line);
    }

    tAutomatData& d_;
    const tAutomatContext& c_;
    const tEmployee& e_;
    std::span<const tWageLine> work_;
};

// The days a monthly wage pays: never fewer than none, also when the days
// not paid (hire, leaving, absences typed) exceed the month's.
long double PaidDays(long double fund, const tUnpaidDays& unpaid) { return std::max<long double>(0, fund - unpaid.days); }

const tAttendanceRecap* RecapOf(const std::vector<tAttendanceRecap>& recap, std::string_view personalNo) {
    const std::string key = UpperCz(personalNo);
    for (const tAttendanceRecap& r : recap)
        if (UpperCz(r.personalNo.view()) == key) return &r;
    return nullptr;
}

}  // namespace

bool IsAutomaticType(int wageType) { return wageType > 60 && wageType != 90; }
bool IsRecapType(int wageType) { return wageType >= 63 && wageType <= 69; }
bool IsEmployeePassType(int wageType) { return wageType == 61 || wageType == 62 || (wageType >= 91 && wageType <= 96); }

bool IsUnpaidDaysKey(int key) {
    switch (key) {
        case 1: case 3: case 4: case 5: case 6: case 8: case 10: case 11: case 12: case 15: case 16: return true;
        default: return false;
    }
}

namespace {

// The personal numbers (upper case) of the employees who have a line that
// is not deleted of the wage types.
std::set<std::string> HoldersOf(std::span<const tWageLine> lines, bool (*kind)(int)) {
    std::set<std::string> holders;
    for (const tWageLine& l : lines)
        if (!IsDeletedLine(l) && kind(l.wageType)) holders.insert(UpperCz(l.personalNo.view()));
    return holders;
}

bool IsAutomatWage(const tWageLine& l) {
    return (l.wageType == 91 || l.wageType == 92 || l.wageType == 96) && l.daysKey == 1;
}

// The time a line holds under the days keys of a kind: its days under such
// a days key with its eighth amount under such an eighth key, and its
// hours beside such a days key (an absence of hours). A key alone holds
// nothing: a bonus typed on a line whose days key stands at its default
// is neither an absence nor a wage of days.
struct tTime {
    long double days = 0, hours = 0;
    bool Any() const { return days != 0 || hours != 0; }
};
tTime TimeUnder(const tWageLine& l, bool (*kind)(int key)) {
    tTime t;
    if (kind(l.daysKey)) {
        t.days += static_cast<long double>(l.days);
        t.hours += static_cast<long double>(l.hours);
    }
    if (kind(l.pairs[7].key)) t.days += static_cast<long double>(l.pairs[7].amount);
    return t;
}
// The days and hours a monthly wage leaves out.
tTime UnpaidTimeOf(const tWageLine& l) { return TimeUnder(l, IsUnpaidDaysKey); }
// The days worked that a wage line pays.
bool IsDaysWorkedKey(int key) { return key == 1; }

}  // namespace

std::vector<tStaleAutomatWage> StaleAutomatWages(std::span<const tWageLine> lines) {
    std::vector<tStaleAutomatWage> out;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const tWageLine& wage = lines[i];
        if (IsDeletedLine(wage) || !IsAutomatWage(wage)) continue;
        const std::string key = UpperCz(wage.personalNo.view());
        if (!seen.insert(key).second) continue;
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const tWageLine& l = lines[j];
            if (IsDeletedLine(l) || UpperCz(l.personalNo.view()) != key || IsAutomatWage(l)) continue;
            if (UnpaidTimeOf(l).Any()) {
                out.push_back({wage, l});
                break;
            }
        }
    }
    return out;
}

std::string StaleAutomatWagesText(std::span<const tStaleAutomatWage> stale) {
    // The later line is named by its days, or by its hours when it holds
    // no days.
    const auto time = [](const tWageLine& l) {
        const tTime t = UnpaidTimeOf(l);
        const bool days = t.days != 0;
        return CutBlanksRight(FormatNum("###.#-", Real48(days ? t.days : t.hours))) + (days ? " dne" : " hod");
    };
    std::string text = "Mzdy vzniklé automatem nejsou kráceny o doby vykázané po nich:"_cp;
    constexpr std::size_t kNamed = 10;
    for (std::size_t i = 0; i < stale.size() && i < kNamed; ++i) {
        const tWageLine &wage = stale[i].wage, &later = stale[i].later;
        text += "\nos.č. "_cp + wage.personalNo.str() + "  TM " + FormatNumZero("@@", wage.wageType) + " " +
                FormatNum("###.#", wage.days) + " dne, po něm TM "_cp + FormatNumZero("@@", later.wageType) + " " +
                time(later);
    }
    if (stale.size() > kNamed) text += "\na další ("_cp + std::to_string(stale.size() - kNamed) + ")";
    return text;
}

int HolidayCompensationDays(const tEmployee& e, const tAutomatContext& c) {
    const int holidays = c.month.periodHolidays;
    if (holidays <= 0) return 0;
    const tPeriod p = PeriodOf(c);
    int count = holidays;
    // "MMYYYY-NN": the day count of a sick-leave slip entered in the month.
    const std::string reserve(e.reserve3.view());
    if (reserve.size() >= 9 && reserve.substr(0, 6) == FormatNumZero("@@", p.month) + FormatNumZero("@@@@", p.year))
        count -= StrToIntLoose(reserve.substr(7, 2));
    if (HasLeaveDate(e)) {
        const tDate left = DateOf(e.leaveDate.view());
        const int leftMonths = Months(left.month, left.year), periodMonths = Months(p.month, p.year);
        if (leftMonths < periodMonths) return 0;
        if (leftMonths == periodMonths) {
            const DayCounts after = c.calendar.Svatky(Ddmmyyyy(left.day, p.month, p.year), Ddmmyyyy(p.days, p.month, p.year));
            count = std::max(0, count - after.holidays_on_weekdays);
        }
    }
    // A holiday before the hiring day is not one of his working days.
    const tDate hired = DateOf(e.hireDate.view());
    if (Months(hired.month, hired.year) == Months(p.month, p.year) && hired.day > 1)
        count = std::max(0, count - c.calendar.Svatky(Ddmmyyyy(1, p.month, p.year),
                                                      Ddmmyyyy(hired.day - 1, p.month, p.year))
                                        .holidays_on_weekdays);
    return count;
}

tUnpaidDays CountUnpaidDays(const tEmployee& e, std::span<const tWageLine> employeeLines, const tAutomatContext& c,
                            std::vector<std::string>& messages) {
    tUnpaidDays out;
    const tPeriod p = PeriodOf(c);
    const int periodMonths = Months(p.month, p.year);
    // The days of the month's fund outside the employment: its working days,
    // and its holidays on working days where the fund counts them
    // ("MZHM_DNY" "A").
    const auto fundDays = [&](int from, int to) {
        const DayCounts d = c.calendar.Svatky(Ddmmyyyy(from, p.month, p.year), Ddmmyyyy(to, p.month, p.year));
        return d.working_days + (c.month.dayFundSwitch == 'A' ? d.holidays_on_weekdays : 0);
    };
    if (HasLeaveDate(e)) {
        const tDate left = DateOf(e.leaveDate.view());
        const int leftMonths = Months(left.month, left.year);
        if (leftMonths < periodMonths) {
            out.days = c.month.monthDayFund;
        } else if (leftMonths == periodMonths && left.day < p.days) {
            out.days += fundDays(left.day + 1, p.days);
        }
    }
    const tDate hired = DateOf(e.hireDate.view());
    if (Months(hired.month, hired.year) == periodMonths && hired.day > 1) out.days += fundDays(1, hired.day - 1);
    for (const tWageLine& line : employeeLines) {
        const int daysKey = line.daysKey, eighthKey = line.pairs[7].key;
        if (daysKey == 6 || eighthKey == 6) {
            messages.push_back("Os.č."_cp + e.personalNo.str() +
                               " má vykázáno voj.cvičení, zbývající mzdu vykažte přes HM - F4."_cp);
            out.stopped = true;
        }
        if (daysKey == 11 || eighthKey == 11) {
            messages.push_back("Os.č."_cp + e.personalNo.str() +
                               " má vykázáno neplac.volno, zbývající mzdu vykažte přes HM - F4."_cp);
            out.stopped = true;
        }
        out.days += UnpaidTimeOf(line).days;
    }
    return out;
}

long double QuantityUnderKey(std::span<const tWageLine> employeeLines, int key) {
    long double sum = 0;
    for (const tWageLine& line : employeeLines) {
        if (line.daysKey == key) sum += line.days;
        if (line.hoursKey == key) sum += line.hours;
        if (line.pairs[7].key == key) sum += line.pairs[7].amount;
    }
    return sum;
}

void AppendGeneratedLine(std::vector<tWageLine>& lines, const tWageLine& line) {
    if (line.wageType == 65) {
        const std::string key = UpperCz(line.personalNo.view());
        for (const tWageLine& l : lines)
            if (l.wageType == 32 && l.daysKey == line.daysKey && l.days == line.days &&
                UpperCz(l.personalNo.view()) == key)
                return;
    }
    lines.push_back(line);
}

void RunRecapPass(tAutomatData& d, const tAutomatContext& c) {
    const long double workDays = c.month.periodWorkingDays;
    const std::set<std::string> made = HoldersOf(d.lines, IsRecapType);
    for (const tAttendanceRecap& r : d.recap) {
        const std::string key = UpperCz(r.personalNo.view());
        if (made.contains(key)) continue;
        std::size_t at = 0;
        while (at < d.employees.size() && UpperCz(d.employees[at].personalNo.view()) != key) ++at;
        if (at == d.employees.size()) continue;
        tEmployee& e = d.employees[at];
        const long double dayAverage = HolidayAveragePerDay(e, c);
        const long double m = c.minimumWageOf ? c.minimumWageOf(e) : 0;
        auto append = [&](const tWageLine& line) { AppendGeneratedLine(d.lines, line); };

        if (Present(r.holidayDays) && TakeLeaveDays(e, r.holidayDays, d.messages)) {
            d.employeeChanged[at] = true;
            tWageLine line = StartLine(c, e, 63);
            line.rate = dayAverage;
            line.daysKey = 3;
            line.days = r.holidayDays;
            SetPair(line, 4, 103, dayAverage * r.holidayDays);
            append(line);
        }
        if (Present(r.unpaidLeaveDays)) {
            tWageLine line = StartLine(c, e, 66);
            line.daysKey = 11;
            line.days = r.unpaidLeaveDays;
            line.rate = m;
            SetPair(line, 7, 302, Share(m, workDays) * r.unpaidLeaveDays);
            append(line);
        }
        if (Present(r.absenceDays) && TakeLeaveDays(e, r.absenceDays, d.messages)) {
            d.employeeChanged[at] = true;
            tWageLine line = StartLine(c, e, 68);
            line.daysKey = 12;
            line.days = r.absenceDays;
            SetPair(line, 7, 302, Share(m, workDays) * r.absenceDays);
            append(line);
        }
        if (Present(r.parentalDays)) {
            tWageLine line = StartLine(c, e, 64);
            line.daysKey = 20;
            line.days = r.parentalDays;
            append(line);
        }
        struct Incapacity {
            Real48 calendarDays, workingDays;
            int daysKey, key;
            std::string_view code;
        };
        const Incapacity kinds[] = {{r.careCalendarDays, r.careWorkingDays, 15, 14, "OCR"},
                                    {r.sickCalendarDays, r.sickWorkingDays, 8, 7, "NEMOC"},
                                    {r.injuryCalendarDays, r.injuryWorkingDays, 8, 7, "URAZ"},
                                    {r.workInjuryCalendarDays, r.workInjuryWorkingDays, 8, 7, "PRACU"},
                                    {r.maternityCalendarDays, r.maternityWorkingDays, 10, 9, "MATD"}};
        for (const Incapacity& k : kinds) {
            if (!Present(k.calendarDays)) continue;
            tWageLine line = StartLine(c, e, 65);
            line.daysKey = static_cast<std::uint16_t>(k.daysKey);
            line.days = k.workingDays;
            SetPair(line, 7, k.key, k.calendarDays);
            line.reserve = PadText(k.code, 'L', ' ', 20);
            append(line);
        }
        if (e.grossMethod == 12) {
            if (const int days = HolidayCompensationDays(e, c); days != 0) {
                tWageLine line = StartLine(c, e, 69);
                line.daysKey = 13;
                line.days = days;
                SetPair(line, 6, 154, WholeCrowns(dayAverage * days));
                append(line);
            }
        }
        if (Present(r.obstacleDays)) {
            tWageLine line = StartLine(c, e, 67);
            line.daysKey = 5;
            line.days = r.obstacleDays;
            SetPair(line, 6, 105, WholeCrowns(dayAverage * r.obstacleDays));
            append(line);
        }
        if (Present(r.compensationHours)) {
            const long double rate = HolidayAveragePerHour(e, c);
            tWageLine line = StartLine(c, e, 67);
            line.rate = rate;
            line.hoursKey = 21;
            line.hours = r.compensationHours;
            SetPair(line, 6, 105, WholeCrowns(rate * r.compensationHours));
            append(line);
        }
    }
}

void RunEmployeePass(tAutomatData& d, std::span<const tWageLine> work, const tAutomatContext& c) {
    // The work file's lines of each employee.
    std::map<std::string, std::vector<tWageLine>> byEmployee;
    for (const tWageLine& line : work) byEmployee[UpperCz(line.personalNo.view())].push_back(line);
    const std::vector<tWageLine> none;
    // The lines made for employees whose wage of the month (a line of days
    // or hours under days key 1) stands already: the accountant is told,
    // since such a line may pay something twice.
    std::string added;
    const std::set<std::string> made = HoldersOf(work, IsEmployeePassType);
    for (const tEmployee& e : d.employees) {
        const int method = e.grossMethod;
        if (!((method >= 1 && method <= 6) || method == 11 || method == 12)) continue;
        if (made.contains(UpperCz(e.personalNo.view()))) continue;
        const auto found = byEmployee.find(UpperCz(e.personalNo.view()));
        const std::vector<tWageLine>& own = found == byEmployee.end() ? none : found->second;
        const std::size_t before = d.lines.size();
        const auto tell = [&] {
            if (std::ranges::none_of(own, [](const tWageLine& l) { return TimeUnder(l, IsDaysWorkedKey).Any(); }))
                return;
            for (std::size_t i = before; i < d.lines.size(); ++i) {
                const tWageLine& l = d.lines[i];
                added += "\nos.č. "_cp + e.personalNo.str() + "  TM " + FormatNumZero("@@", l.wageType) + " " +
                         FormatNum("###.#", l.days) + " dne";
            }
        };
        const int compensation = HolidayCompensationDays(e, c);
        tUnpaidDays unpaid;
        if (method == 1 || method == 2 || method == 6) {
            unpaid = CountUnpaidDays(e, own, c, d.messages);
            if (unpaid.stopped) continue;
        }
        tGenerator g(d, c, e, own);
        const long double dailyHours = std::fabs(static_cast<long double>(e.dailyHours));
        switch (method) {
            case 1: {
                const long double days = PaidDays(c.month.monthDayFund, unpaid);
                g.Method1Or11(91, days, days * dailyHours);
                break;
            }
            case 2: {
                const long double days = PaidDays(c.month.periodWorkingDays, unpaid);
                g.Method2Or12(92, days, days * dailyHours);
                g.HolidayCompensation(92, compensation);
                break;
            }
            case 3: g.HolidayCompensation(93, compensation); break;
            case 4: g.SupplementLines(94, 94); break;
            case 5:
                g.SupplementLines(95, 94);
                g.HolidayCompensation(95, compensation);
                break;
            case 6: g.Method6(PaidDays(c.month.monthDayFund, unpaid)); break;
            case 11:
            case 12: {
                const tAttendanceRecap* r = RecapOf(d.recap, e.personalNo.view());
                if (!r) break;
                const long double hours = HoursOfHoursMinutes(r->workedHours);
                if (method == 11) {
                    long double days = r->workedDays;
                    if (c.month.periodHolidays > 0) days += c.month.periodHolidays;
                    g.Method1Or11(61, std::min(days, c.month.monthDayFund), hours);
                } else {
                    g.Method2Or12(62, r->workedDays, hours);
                    g.OvertimeLines(*r);
                }
                break;
            }
            default: break;
        }
        tell();
    }
    if (!added.empty())
        d.messages.push_back("Automat přidal řádky i k již vykázaným mzdám:"_cp + added);
}

int CancelAutomaticLines(tAutomatData& d, std::span<const std::string> personalNos) {
    std::set<std::string> only;
    for (const std::string& p : personalNos) only.insert(UpperCz(p));
    int cancelled = 0;
    for (tWageLine& line : d.lines) {
        if (IsDeletedLine(line) || !IsAutomaticType(line.wageType)) continue;
        const std::string key = UpperCz(line.personalNo.view());
        if (!only.empty() && !only.contains(key)) continue;
        if (line.wageType == 63 || line.wageType == 68) {
            for (std::size_t i = 0; i < d.employees.size(); ++i) {
                if (UpperCz(d.employees[i].personalNo.view()) != key) continue;
                GiveBackLeaveDays(d.employees[i], line.days);
                d.employeeChanged[i] = true;
                break;
            }
        }
        line = DeletedWageLine();
        ++cancelled;
    }
    return cancelled;
}

}  // namespace zido
