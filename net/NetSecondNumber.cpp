// The second personal number of an employee: its month is joined into the
// first number's computation (income for tax, insurance bases within the
// joint yearly maximum, the first number's base served first), and its own
// insurance and deductions are computed in the run's second pass from the
// entry kept for it.
#include <algorithm>
#include <string>

#include "net/NetSteps.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

double Up(double x) { return static_cast<double>(CeilCrowns(x)); }

void Move(NetKeys& k, int from, int to) {
    k[to] += k[from];
    k[from] = 0;
}

char KindChar(const std::string& kind, std::size_t i) { return i < kind.size() ? kind[i] : ' '; }

}  // namespace

void CombineSecondNumber(tNetComputation& c, const tNetEmployee& e) {
    tNetWorkArea& a = c.area;
    NetKeys& k = a.keys;
    NetKeys& s = a.secondKeys;
    const tNetYearParameters& y = c.year;
    const std::string secondNo = FitText(e.secondNo, 5);
    const std::string secondPn = CutBlanksRight(secondNo);

    // 1. The second number's record; a missing one has the first's activity kind.
    tNetEmployee second;
    if (std::optional<tNetEmployee> found = c.files.FindEmployee(UpperCz(secondPn))) {
        second = *found;
    } else {
        second.record = BlankEmployee();
        second.activityKind = e.activityKind;
        second.letterKind = e.letterKind;
        second.kind11 = e.kind11;
    }
    if (second.found && second.record.taxMethod != 2) {
        c.files.Message("POZOR! Osobní číslo "_cp + a.currentPersonalNo + "-" + CutBlanksRight(a.currentName) +
                        " má druhé osč "_cp + secondNo +
                        " ,ale u něj není způsob zdanění 2. Opravte si to a znovu zpracujte čisté mzdy."_cp);
    }
    a.secondActivityKind = second.activityKind;
    a.secondTaxMethod = second.found ? second.record.taxMethod : 0;

    // 2., 3. Its year to date and its lines of the month.
    a.secondYearToDate.fill(0);
    if (a.previousSheetPresent) {
        tNetEmployee asked = second;
        asked.record.personalNo = secondPn;
        c.files.LoadYearToDate(asked, a.secondYearToDate);
    }
    s.fill(0);
    c.files.ForEachWorkLine(UpperCz(secondPn), [&](const tSheetLine& line) {
        if (line.key >= 1 && line.key <= 400) s[line.key] += static_cast<double>(line.amount.value());
    });

    // 4., 5. Activity kind, then the agreement and small-scale limits of
    // both numbers together.
    ActivityKindRules(s, c.run, second);
    if (y.year >= 2012) {
        if (k[187] + k[109] + k[107] + s[107] > y.agreementLimit) Move(s, 107, 109);
        if (k[109] + k[107] + k[187] + s[187] > y.agreementLimit) Move(s, 187, 109);
        if (k[188] + k[108] + s[188] >= y.smallScaleLimit) Move(s, 188, 108);
        if (s[110] >= y.smallScaleLimit) Move(s, 110, 111);
    }

    // 6. Sums.
    for (int key = 101; key <= 179; ++key) s[180] += s[key];
    for (int key = 181; key <= 184; ++key) s[185] += s[key];
    for (int key = 281; key <= 299; ++key) s[300] += s[key];
    const std::string secondName = second.found ? CutBlanksRight(second.record.name.str()) : std::string();
    if (y.year >= 2024 && s[287] != 0)
        c.files.Message("POZOR u osč "_cp + secondNo + " " + secondName +
                        " zrušte slevu na studenta a znovu proveďte čisté mzdy."_cp);

    // 7. Social base.
    s[301] += SumFlagged(s, c.run.keyInSocialBase, 101, 280);
    if (k[188] + k[108] + s[301] < y.smallScaleLimit && KindChar(second.activityKind, 2) == 'M') s[301] = 0;
    const char first = KindChar(second.activityKind, 0);
    if (y.year >= 2009 && y.year <= 2011 && (first == 'P' || first == 'R' || first == 'S')) {
        if (s[301] < y.agreementInsuranceLimit)
            s[301] = 0;
        else
            s[89] = s[301];
    }
    if (y.year >= 2023 && second.found && RescuerOccupation(second.record)) s[89] = s[301];
    const bool saver = y.secondPillarRate > 0 && !RemoveBlanks(second.record.leaveWeeksPerYear.str()).empty();
    if (saver) c.files.SetDeductionAccountAmount(secondPn, 342, Up(s[301] * y.secondPillarRate));

    // 8. Health base, with the small-scale mark of the second record.
    s[302] += SumFlagged(s, c.run.keyInHealthBase, 101, 280);
    if (SmallScaleHealthForm(second)) {
        if (k[188] + k[108] + s[302] < y.smallScaleLimit && s[301] == 0) {
            s[302] = 0;
            MarkSmallScale(c, second, std::string(15, ' '));
        } else if (k[188] + k[108] + s[302] >= y.smallScaleLimit) {
            MarkSmallScale(c, second, PeriodMark(y));
        }
    }
    Kind11HealthRule(c, second, s, s[302]);

    // 9. The second number's amounts in the first number's keys.
    k[199] = s[180] + s[185];
    k[201] = s[301];
    k[202] = s[302];
    k[88] = std::min(s[89], s[301]);

    // 10. The entry of the second pass.
    tSecondNumberEntry entry;
    entry.personalNo = secondNo;
    entry.secondPillarMarker = saver ? FitText(second.record.leaveWeeksPerYear.str(), 15) : std::string(15, ' ');
    entry.pensioner = second.found && second.pensioner;
    entry.socialBaseBeforeCut = k[201];
    entry.healthBaseBeforeCut = k[202];
    a.secondNumbers.push_back(entry);
}

void CompleteSecondNumber(tNetComputation& c) {
    tNetWorkArea& a = c.area;
    if (a.secondNumbers.empty()) return;
    const NetKeys& k = a.keys;
    tSecondNumberEntry& entry = a.secondNumbers.back();
    entry.specialBase = k[88];
    entry.socialBase = k[201];
    entry.healthBase = k[202];
    entry.taxIncome = k[199];
    entry.socialAboveMaximum = entry.socialBaseBeforeCut - k[201];
    entry.healthAboveMaximum = entry.healthBaseBeforeCut - k[202];
    entry.movedTaxAdvance = 0;
}

void PrepareSecondPassEntry(tNetComputation& c, const tSecondNumberEntry& entry) {
    NetKeys& k = c.area.keys;
    const tNetYearParameters& y = c.year;
    k[315] = entry.taxIncome;
    k[301] = entry.socialBase;
    k[302] = entry.healthBase;
    k[89] = entry.specialBase;
    k[90] = entry.socialAboveMaximum;
    k[91] = entry.healthAboveMaximum;

    const double ordinary = k[301] - k[89];
    double employeePart = y.employeeSocialRate * ordinary;
    if (y.pensionerRelief > 0 && entry.pensioner)
        employeePart = Up(y.employeeSocialRate * ordinary) - Up(ordinary * y.pensionerRelief);
    k[310] = Up(y.specialEmployeeRate * k[89] + employeePart);
    if (y.secondPillarRate > 0 && !RemoveBlanks(entry.secondPillarMarker).empty()) {
        k[310] = Up((y.employeeSocialRate - y.secondPillarCut) * k[301]);
        k[342] = Up(k[301] * y.secondPillarRate);
        k[92] = k[301];
        c.files.SetDeductionAccountAmount(CutBlanksRight(entry.personalNo), 342, k[342]);
    }
    // The employer's rate of the year (the year's values already hold the
    // higher rate of a company paying the higher sickness insurance).
    k[311] = Up(y.specialEmployerRate * k[89] + y.employerSocialRate * ordinary);

    const double health = Up(k[302] * y.healthRate);
    k[313] = Up(health / 3);
    k[314] = health - k[313];

    for (int key = 101; key <= 179; ++key) k[180] += k[key];
    for (int key = 181; key <= 184; ++key) k[185] += k[key];
    k[328] = entry.movedTaxAdvance;
    k[334] = entry.movedTaxAdvance;
}

}  // namespace zido
