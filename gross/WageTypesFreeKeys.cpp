// The wage types that put amounts on payroll-sheet keys of the user's own
// choice: 17 (days and hours worked with basic wage, personal evaluation,
// bonus and one supplement on a chosen key), 18 (a monthly value on a
// chosen key, shortened by the days worked) and 19 (a value on a chosen key
// taken whole, which also keeps the sick-leave slips in step).
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "gross/SickSlipCorrection.h"
#include "gross/WageTypeUnits.h"
#include "services/common/numbers.h"
#include "services/cp.h"

namespace zido {

namespace {

bool IsOneOf(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
bool Between(int v, int from, int to) { return v >= from && v <= to; }

// The key and amount fields that a key's value belongs to (0: pair 8). The
// working-time account has no apprentice keys of the 200s and books the
// supplements of 148 to 151 where the gross wages book those of 150 to 153.
std::pair<int, int> TargetOfKey(int key, WageTypeTable table) {
    namespace lf = line_field;
    const bool gross = table == WageTypeTable::Gross;
    if (key == 1 || Between(key, 3, 20)) return {lf::kDaysKey, lf::kDays};
    if (key == 2 || Between(key, 21, 29)) return {lf::kHoursKey, lf::kHours};
    if (IsOneOf(key, {101, 111, 141, 142, 163}) || Between(key, 113, 117) || (gross && key == 263))
        return {lf::PairKey(1), lf::PairAmount(1)};
    if (Between(key, 130, 133) || IsOneOf(key, {144, 145, 165}) || (gross && key == 265))
        return {lf::PairKey(2), lf::PairAmount(2)};
    if (IsOneOf(key, {102, 164}) || (gross && key == 264)) return {lf::PairKey(3), lf::PairAmount(3)};
    const bool supplement = gross ? Between(key, 150, 153) || key == 266 : Between(key, 148, 151);
    if (Between(key, 119, 129) || supplement || key == 166) return {lf::PairKey(4), lf::PairAmount(4)};
    if (key == 103) return {lf::PairKey(5), lf::PairAmount(5)};
    if (IsOneOf(key, {104, 105, 106, 109, 154, 155, 159})) return {lf::PairKey(7), lf::PairAmount(7)};
    return {0, 0};
}

}  // namespace

void PlaceKeyedValue(tLineTexts& line) {
    namespace lf = line_field;
    const auto [keyField, valueField] =
        TargetOfKey(StrToIntLoose(line.Text(lf::PairKey(8))), GrossMonth().wageTable);
    if (keyField == 0) return;
    line.SetText(keyField, line.Text(lf::PairKey(8)));
    line.SetText(valueField, line.Text(lf::PairAmount(8)));
    line.SetText(lf::PairKey(8), LineFieldText(lf::PairKey(8), 0));
    line.SetText(lf::PairAmount(8), LineFieldText(lf::PairAmount(8), 0));
}

namespace wage_units {

namespace {

// ---------------------------------------------------------------------------
// Type 17.

// A standing amount of the employee for the days worked: a monthly amount
// (above the threshold) shortened by the days, else a rate per hour.
long double MonthlyOrHourly(long double amount, long double threshold, long double days, long double hours) {
    return amount > threshold ? Div(amount, WorkingDays()) * days : amount * hours;
}

constexpr std::string_view kAmountMask = "######.##-";

// The working-time account takes the meal supplements (220 and 372) too.
tWageTypeUnit WorkedWithKeys(WageTypeTable table) {
    const bool mealsToo = table == WageTypeTable::WorkingTime;
    tWageTypeUnit u = Unit(17, " TYP ZIDO 17 ", false);
    u.fields = {{" Odpracované dny    "_cpv, "###.#-R"},     {" Odpracované hodiny "_cpv, "###.##-R"},
                {" Základní mzda      "_cpv, "######.##-R"}, {" Osobní ohodnocení  "_cpv, "######.##-R"},
                {" Prémie             "_cpv, "######.##-R"}, {" Příplatek          "_cpv, "######.##-R"},
                {">Klíč příplatku     "_cpv, "@@@W", 29, 7}};
    u.prefill = [mealsToo](const tLineTexts& line, bool existing, tTypeValues& v) {
        if (existing) {
            v[1] = LineNumber(line, lf::kDays);
            v[2] = LineNumber(line, lf::kHours);
            v[3] = LineNumber(line, lf::PairAmount(1));
            v[4] = LineNumber(line, lf::PairAmount(3));
            v[5] = LineNumber(line, lf::PairAmount(2));
            v[6] = LineNumber(line, lf::PairAmount(4));
            v[7] = StrToIntLoose(line.Text(lf::PairKey(4)));
            return;
        }
        const tEmployee& e = Emp();
        v[1] = WorkingDays();
        v[2] = v[1] * DailyHours();
        v[3] = e.basePay > 1000 ? static_cast<long double>(e.basePay) : v[2] * e.basePay;
        v[4] = e.personalBonus > 100 ? static_cast<long double>(e.personalBonus) : v[2] * e.personalBonus;
        v[5] = e.bonus > 100 ? static_cast<long double>(e.bonus) : v[2] * e.bonus;
        v[6] = 0;
        v[7] = 0;
        // The last standing supplement below key 300 (but for 220 and 372).
        for (const tSupplement& s : Supplements()) {
            if (s.amount == 0 || s.key >= 300 || (!mealsToo && (s.key == 220 || s.key == 372))) continue;
            v[6] = s.affects == 2 ? s.amount * v[2] : s.affects == 1 ? Div(s.amount, WorkingDays()) * v[1] : s.amount;
            v[7] = s.key;
        }
    };
    u.fieldExit = [](int field, tTypeDialogState& d) {
        if (field != 1 && field != 2) return;
        std::vector<std::string>& texts = d.texts;
        const long double days = TextNumber(texts, 1);
        if (field == 1) texts[2] = FormatNum("###.##-", Real48(days * DailyHours()));
        const long double hours = TextNumber(texts, 2);
        const tEmployee& e = Emp();
        texts[3] = FormatNum(kAmountMask, Real48(MonthlyOrHourly(e.basePay, 1000, days, hours)));
        texts[4] = FormatNum(kAmountMask, Real48(MonthlyOrHourly(e.personalBonus, 100, days, hours)));
        texts[5] = FormatNum(kAmountMask, Real48(MonthlyOrHourly(e.bonus, 100, days, hours)));
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        PutDaysAndHours(v, line);
        PutAmount(line, lf::PairAmount(1), v[3]);
        PutAmount(line, lf::PairAmount(2), v[5]);
        PutAmount(line, lf::PairAmount(3), v[4]);
        PutKey(line, lf::PairKey(4), v[7]);
        PutAmount(line, lf::PairAmount(4), v[6]);
    };
    return u;
}

// ---------------------------------------------------------------------------
// Types 18 and 19.

// The key and amount fields of pairs 1 to 8, after the given ones.
std::vector<std::pair<int, int>> WithPairs(std::vector<std::pair<int, int>> fields) {
    for (int n = 1; n <= 8; ++n) fields.emplace_back(lf::PairKey(n), lf::PairAmount(n));
    return fields;
}
// The key and value of the last non-zero value among the fields.
void LastNonZero(const tLineTexts& line, const std::vector<std::pair<int, int>>& fields, tTypeValues& v,
                 std::size_t keyAt, std::size_t valueAt) {
    v[keyAt] = 0;
    v[valueAt] = 0;
    for (const auto& [keyField, valueField] : fields) {
        const long double value = LineNumber(line, valueField);
        if (value == 0) continue;
        v[keyAt] = StrToIntLoose(line.Text(keyField));
        v[valueAt] = value;
    }
}

tWageTypeUnit ShortenedByDays() {
    tWageTypeUnit u = Unit(18, " TYP ZIDO 18 ", false);
    u.fields = {{" Dny     ", "###.#-R"}, {" Klíč ML "_cpv, "@@@W", 30, 2}, {" Hodnota ", "#######.##-R"}};
    u.clearTo = lf::kSpareAmount;
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        v = {};
        if (!existing) return;
        v[1] = LineNumber(line, lf::kDays);
        LastNonZero(line, WithPairs({}), v, 2, 3);
        // The monthly value the amount was shortened from (nothing to
        // derive it from without days).
        v[3] = Div(v[3], v[1]) * WorkingDays();
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        const long double wd = WorkingDays();
        const long double d = std::fabs(v[1]) > wd ? std::copysign(wd, v[1]) : v[1];
        Put(line, lf::kDays, v[1]);
        PutAmount(line, lf::PairAmount(8), Div(v[3], wd) * d);
        PutKey(line, lf::PairKey(8), v[2]);
        PlaceKeyedValue(line);
    };
    return u;
}

// The sick-slip number and personal number of the line as it was stored,
// taken before the dispatch empties the line.
struct tStoredLine {
    double slipNo = 0;
    std::string personalNo;
};
tStoredLine& Stored() {
    static tStoredLine stored;
    return stored;
}

// The working-time account keeps no sick-leave slips, and leaves the value
// in pair 8.
tWageTypeUnit ValueOnKey(WageTypeTable table) {
    const bool account = table == WageTypeTable::WorkingTime;
    tWageTypeUnit u = Unit(19, " TYP ZIDO 19 ", false);
    u.fields = {{">Klíč ML "_cpv, "@@@W", 19, 1}, {" Hodnota ", "#######.##-R"}};
    u.clearTo = lf::kSpareAmount;
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        Stored() = {static_cast<double>(LineNumber(line, lf::kSickSlip)), line.Text(lf::kPersonalNo)};
        v = {};
        if (!existing) return;
        LastNonZero(line, WithPairs({{lf::kDaysKey, lf::kDays}, {lf::kHoursKey, lf::kHours}}), v, 1, 2);
    };
    u.compute = [account](const tTypeValues& v, tLineTexts& line) {
        const int key = static_cast<int>(v[1]);
        // Counts (keys up to 100) are taken as typed, amounts in whole crowns.
        if (key > 100) {
            PutAmount(line, lf::PairAmount(8), v[2]);
        } else {
            Put(line, lf::PairAmount(8), v[2]);
        }
        PutKey(line, lf::PairKey(8), v[1]);
        if (account) return;
        const tGrossMonthValues& m = GrossMonth();
        CorrectSickSlip(key, v[2], line, line.EditingExisting(), Stored().slipNo, Stored().personalNo,
                        m.currentEmployee, m.month, m.year);
        PlaceKeyedValue(line);
    };
    return u;
}

}  // namespace

std::vector<tWageTypeUnit> FreeKeyUnits(WageTypeTable table) {
    return {WorkedWithKeys(table), ShortenedByDays(), ValueOnKey(table)};
}

}  // namespace wage_units

}  // namespace zido
