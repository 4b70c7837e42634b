// Social and health insurance of the employee's month: the assessment
// bases, the yearly maximum bases, small-scale employment, the employer's
// discount test, the special groups and the amounts of the employee and the
// employer. Every "rounded up" is a true ceiling (CeilCrowns).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "net/NetSteps.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

double Up(double x) { return static_cast<double>(CeilCrowns(x)); }

// A kind shorter than the position asked for reads as blank, so the tests below need no length
// check.
char KindChar(const tNetEmployee& e, std::size_t i) { return i < e.activityKind.size() ? e.activityKind[i] : ' '; }

bool SmallScaleKind(const tNetEmployee& e) { return KindChar(e, 2) == 'M'; }

}  // namespace

// The mark is 15 characters long, "PRIJEM 052024  " for May 2024, the same length as the blanks
// that clear it. The remainders keep month and year within 2 and 4 digits.
std::string PeriodMark(const tNetYearParameters& y) {
    char text[40];
    std::snprintf(text, sizeof text, "PRIJEM %02d%04d  ", y.month % 100, y.year % 10000);
    return text;
}

// Changes a copy of the record and writes that back, so the caller's employee still shows the old
// mark afterwards.
void MarkSmallScale(tNetComputation& c, const tNetEmployee& e, const std::string& mark) {
    if (!e.found) return;
    tEmployee record = e.record;
    record.reserve3 = mark;
    c.files.RewriteEmployee(e.recordNo, record);
}

// Stricter than SmallScaleKind, which looks at the third character alone: "1 M" passes here, "11M"
// does not because its second character is not blank.
bool SmallScaleHealthForm(const tNetEmployee& e) {
    const char first = KindChar(e, 0);
    return ((first >= '1' && first <= '9') || (first >= 'A' && first <= 'K') || first == 'P') && KindChar(e, 1) == ' ' &&
           KindChar(e, 2) == 'M';
}

bool RescuerOccupation(const tEmployee& record) {
    const std::string occupation = UpperCz(StripDiacritics(record.occupation.str()));
    // The length check keeps substr within the text; "HZS" counts at characters 6 to 8.
    return occupation.rfind("ZACHRANAR", 0) == 0 || (occupation.size() >= 8 && occupation.substr(5, 3) == "HZS");
}

// `healthBase` may be an element of the same keys, so the change lands there directly. Key 301
// must already be final: a base of 0.50 is dropped and its mark cleared when key 301 is 0, but is
// kept and marked with the month when it is not.
void Kind11HealthRule(tNetComputation& c, const tNetEmployee& e, const NetKeys& k, double& healthBase) {
    if (c.year.year >= 2012 && e.kind11 && healthBase > 0) {
        if (healthBase < 1 && k[301] == 0) {
            healthBase = 0;
            MarkSmallScale(c, e, std::string(15, ' '));
        } else if (healthBase > 0.1) {
            MarkSmallScale(c, e, PeriodMark(c.year));
        }
    }
}

namespace {

// The other personal numbers of the discount entry, five characters each
// at 1, 7, 13, ... of its first 30 characters, up to the first blank one.
std::vector<std::string> OtherNumbers(const std::string& text) {
    std::vector<std::string> numbers;
    // At most five numbers result, from offsets 0, 6, 12, 18 and 24; a gap ends the list even if
    // more numbers follow it.
    for (std::size_t p = 0; p + 5 <= std::min<std::size_t>(30, text.size()); p += 6) {
        std::string pn = text.substr(p, 5);
        if (CutBlanks(pn).empty()) break;
        numbers.push_back(UpperCz(pn));
    }
    return numbers;
}

}  // namespace

// The second number's income counts only if the first two characters of both activity kinds agree;
// the third may differ.
double SecondIncomeOfSameKind(const tNetWorkArea& a, const tNetEmployee& e) {
    if (a.secondActivityKind.empty()) return 0;
    if (a.keys[199] <= 0.1) return 0;
    return e.activityKind.substr(0, 2) == a.secondActivityKind.substr(0, 2) ? a.keys[199] : 0;
}

// Tests this number alone first, then together with the other numbers of the entry. A failure at
// either stage rewrites the entry with the reason behind the 30 characters of numbers and raises
// the run's dropout flag.
bool CheckDiscountEligibility(tNetComputation& c, tDiscountEntry& entry, double income, double hours) {
    const tNetYearParameters& y = c.year;
    auto dropOut = [&](const std::string& note) {
        entry.text = FitText(FitText(entry.text, 30) + note, 50);
        c.files.RewriteDiscountEntry(entry);
        c.run.discountDropout = true;
        return false;
    };
    auto test = [&](double inc, double hrs) {
        if (inc > y.discountIncomeLimit) return dropOut("XXX příjem:"_cp + FormatMask("#########", inc));
        // Reason 'G' lifts the limit of hours only; income and hourly pay are tested all the same.
        if (entry.reason != 'G' && hrs > y.discountHoursLimit)
            return dropOut("XXX hodiny:"_cp + FormatMask("######.##", hrs));
        if (hrs > 0 && inc / hrs > y.discountHourlyLimit)
            return dropOut("XXX příj/hod:"_cp + FormatMask("####.##", inc / hrs));
        return true;
    };
    if (!test(income, hours)) return false;
    if (CutBlanks(entry.text).empty()) return true;
    for (const std::string& other : OtherNumbers(entry.text)) {
        double dailyHours = 0;
        if (auto employee = c.files.FindEmployee(other)) dailyHours = employee->record.dailyHours.value();
        // Hours come from lines of sequence 0: keys 2, 43 and 44 hold hours, key 13 holds days, so
        // 10 days at 8 daily hours add 80. Income is taken from keys 101 to 179 whatever the
        // sequence. For an employee not found, key 13 adds nothing.
        c.files.ForEachWorkLine(other, [&](const tSheetLine& line) {
            const int key = line.key;
            const double amount = line.amount.value();
            if (line.sequence == 0 && (key == 2 || key == 43 || key == 44)) hours += amount;
            if (line.sequence == 0 && key == 13) hours += amount * dailyHours;
            if (key >= 101 && key <= 179) income += amount;
        });
    }
    return test(income, hours);
}

void SocialInsurance(tNetComputation& c, const tNetEmployee& e) {
    NetKeys& k = c.area.keys;
    const tNetYearParameters& y = c.year;
    const double x = SecondIncomeOfSameKind(c.area, e);
    k[301] += SumFlagged(k, c.run.keyInSocialBase, 101, 280);
    // The second number's income helps to reach the limit but is not added to this base.
    if (x + k[301] < y.smallScaleLimit && SmallScaleKind(e)) k[301] = 0;

    // The yearly maximum base; the employee's own base is served before
    // the second number's.
    const double s0 = k[301];
    // With 100 left to the maximum, an own base of 80 and a second one of 50 become 80 and 20. An
    // own base of 120 becomes 100, leaves 0 for the second, and puts the cut 20 into key 90.
    double available = std::max(0.0, y.maxSocialBase - c.area.yearToDate[301] - c.area.yearToDate[201]);
    if (available < k[201] + k[301]) {
        if (k[301] > available) {
            k[301] = available;
            available = 0;
        } else {
            available -= k[301];
        }
        if (k[201] > available) k[201] = available;
    }

    // The employer's discount.
    bool discounted = false;
    if (y.discountIncomeLimit > 0) {
        if (std::optional<tDiscountEntry> entry = c.files.FindDiscountEntry(c.area.currentPersonalNo)) {
            const double hours = k[2] + k[43] + k[44] + e.record.dailyHours.value() * k[13];
            discounted = CheckDiscountEligibility(c, *entry, k[301], hours);
            if (discounted) {
                // Keeping 30 characters and filling up to 50 wipes a dropout note left from an
                // earlier test.
                entry->text = FitText(FitText(entry->text, 30), 50);
                c.files.RewriteDiscountEntry(*entry);
            }
        }
    }

    if (k[201] < 0) k[201] = 0;
    if (k[88] < 0) k[88] = 0;
    // Key 88 is the part of key 201 charged at the special rate, so it must not exceed it;
    // otherwise the rest at the ordinary rate would turn negative.
    if (k[88] > k[201]) k[88] = k[201];
    if (y.year <= 2020 && k[201] >= 0)
        k[199] += Up(y.specialEmployerRate * k[88] + y.employerSocialRate * (k[201] - k[88]));
    k[90] = s0 - k[301];
    if (k[301] < 0) k[301] = 0;

    const std::string occupation = UpperCz(StripDiacritics(e.record.occupation.str()));
    if (y.year >= 2023 && RescuerOccupation(e.record)) k[89] = k[301];
    if (y.year >= 2025 && occupation.rfind("RIZIKPOVO", 0) == 0) k[93] = k[301];
    if (y.year >= 2023 && discounted) k[92] = k[301];

    const char first = KindChar(e, 0);
    // These kinds leave through the return below, so none of the later reliefs touches their
    // amounts.
    if (y.year >= 2009 && y.year <= 2011 && (first == 'P' || first == 'R' || first == 'S')) {
        if (k[301] < y.agreementInsuranceLimit) {
            k[301] = 0;
        } else {
            k[89] = k[301];
        }
        k[310] = Up(y.specialEmployeeRate * k[301]);
        k[311] = Up(y.specialEmployerRate * k[301]);
        return;
    }
    k[310] = Up(y.employeeSocialRate * k[301]);
    // Seasonal workers (fruit and vegetables) pay no employee's insurance
    // on a base up to the average wage for work from April to November.
    if (y.seasonalReliefLimit > 0 && UpperCz(e.record.occupation.str()).rfind("OVOCE/ZEL", 0) == 0 &&
        e.activityKind.rfind("11", 0) == 0 && y.month >= 4 && y.month <= 11 && k[301] <= y.seasonalReliefLimit)
        k[310] = 0;
    // Both terms are rounded up separately: on 1 001 with rates of 6.5 % and 1 % the result is 66
    // - 11 = 55, not the 56 that 5.5 % would give.
    if (y.pensionerRelief > 0 && e.pensioner) k[310] = Up(y.employeeSocialRate * k[301]) - Up(k[301] * y.pensionerRelief);
    // A filled leave-weeks field is what switches the second pillar on. It recomputes key 310 from
    // the base and so replaces any relief set above.
    if (y.secondPillarRate > 0 && !RemoveBlanks(e.record.leaveWeeksPerYear.str()).empty()) {
        k[310] = Up((y.employeeSocialRate - y.secondPillarCut) * k[301]);
        k[342] = Up(k[301] * y.secondPillarRate);
        k[92] = k[301];
        c.files.SetDeductionAccountAmount(c.area.currentPersonalNo, 342, k[342]);
    }
    k[311] = Up(y.employerSocialRate * k[301]);
}

void HealthInsurance(tNetComputation& c, const tNetEmployee& e) {
    NetKeys& k = c.area.keys;
    const tNetYearParameters& y = c.year;
    const double x = SecondIncomeOfSameKind(c.area, e);
    k[302] += SumFlagged(k, c.run.keyInHealthBase, 101, 280);

    if (SmallScaleHealthForm(e)) {
        // There is a third outcome: with a limit of 4 000, an own base of 3 500 and 1 000 from the
        // second number, the base stays and the mark is left as it was.
        if (x + k[302] < y.smallScaleLimit) {
            k[302] = 0;
            MarkSmallScale(c, e, std::string(15, ' '));
        } else if (k[302] >= y.smallScaleLimit) {
            MarkSmallScale(c, e, PeriodMark(y));
        }
    }
    Kind11HealthRule(c, e, k, k[302]);

    // The minimum base: the employee pays the insurance of the difference
    // (the employer's two thirds of it included).
    if (k[304] > 0) {
        const double t = Up(k[304] * y.healthRate);
        // With a difference of 1 001 and a rate of 13.5 %, t is 136, its third 46, and 90 goes to
        // key 374. The remaining third reaches the employee through key 313, because the
        // difference joins key 302.
        k[374] += t - Up(t / 3);
        k[302] += k[304];
        k[304] = 0;
    }

    const double h0 = k[303] + k[302];
    const auto& ytd = c.area.yearToDate;
    const auto& sytd = c.area.secondYearToDate;
    double available = std::max(0.0, y.maxHealthBase - (sytd[303] + sytd[302] + ytd[303] + ytd[302]));
    // The table's 9 999 999 999 stands for no maximum at all: a base above
    // it is never cut to it.
    if (y.maxHealthBase < kNoMaximumBase && available < k[202] + k[303] + k[302]) {
        // The order decides who keeps the room that is left: with 100 available, bases of 60, 50
        // and 20 in this order become 60, 40 and 0. Key 91 then records the cut of keys 302 and
        // 303, here 20.
        for (int key : {302, 202, 303}) {
            if (k[key] > available) k[key] = available;
            available -= std::max(0.0, k[key]);
            if (available < 0) available = 0;
        }
    }
    if (k[202] < 0) k[202] = 0;
    if (y.year <= 2020) k[199] += Up(k[202] * y.healthRate) - Up(Up(k[202] * y.healthRate) / 3);
    k[91] = h0 - k[302] - k[303];
    if (k[302] < 0) k[302] = 0;

    // The employer gets what the employee's rounded third leaves, so both shares add up to the
    // total exactly: 136 splits into 46 and 90. Key 303 is charged at the whole rate without a
    // split.
    const double total = Up(k[302] * y.healthRate);
    k[313] = Up(total / 3);
    k[312] = Up(k[303] * y.healthRate);
    k[314] = total - k[313];
}

}  // namespace zido
