/*
 * Computes a wage line from its type number: ComputeWageLine looks up the type's unit, lets its
 * prefill load values from the line or the employee, has them edited in a dialog and lets its
 * compute write keys, hours and amounts back. The units are built once per table from lambdas,
 * which read the open month and current employee when they run. State outlives a call in several
 * places: the values kept per type, the average of type 3, the overflow mark and the pending
 * driver values. The order matters, because prefill must read the line before its fields are
 * emptied, and compute methods read back amounts they have just written.
 */
#include "gross/WageTypes.h"

#include <cctype>
#include <cmath>
#include <map>
#include <span>
#include <utility>

#include "gross/WageLine.h"
#include "gross/WageTypeUnits.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace lf = line_field;

// The value passes through Curr before it is rounded, so PutAmount and the totals of type 10 reach
// whole crowns by the same path and can be subtracted from each other without stray fractions.
long double WholeCrowns(long double x) { return RoundCurr0(Curr::From(x)).ToLongDouble(); }

namespace {

// A mask without its type letter ("####.#R" -> "####.#").
std::string_view NumberMask(std::string_view mask) {
    // The empty test guards back(), and the cast is needed because isalpha is undefined for a
    // negative char. A mask that is only a letter, such as "L", comes back empty.
    if (!mask.empty() && std::isalpha(static_cast<unsigned char>(mask.back()))) mask.remove_suffix(1);
    return mask;
}

}  // namespace

// Fields are numbered from 1 and the table from 0, so field must be at least 1; field 0 would read
// in front of the table.
std::string LineFieldText(int field, long double value) {
    return FormatNum(NumberMask(kWageLineFields[field - 1].mask), Real48(value));
}

// The number comes from the text, so it has only the decimals that the field's mask kept.
long double LineNumber(const tLineTexts& line, int field) { return StrToFloatLoose(line.Text(field)); }

bool PieceworkCustomer() { return GrossMonth().pieceworkCustomerSwitch == "UKOL"; }

// One set for the whole program. Computing a line of type 11 overwrites it as a whole, so the
// values have to be fetched before the next such line is computed.
tPendingDriverValues& PendingDriverValues() {
    static tPendingDriverValues values;
    return values;
}

// try_emplace leaves an existing entry alone, so a type gets back the values its last use left,
// and a prefill that wants a fresh start must set the slot itself. Types 9 and 11 rely on this for
// bonuses and rates they do not set. A map never moves its entries, so the reference stays good
// when other types are added.
tTypeValues& KeptTypeValues(int type) {
    static std::map<int, tTypeValues> kept;
    return kept.try_emplace(type, tTypeValues{}).first->second;
}

namespace wage_units {

// ---------------------------------------------------------------------------
// What the wage types read besides the line.

const tEmployee& Emp() { return GrossMonth().currentEmployee; }
// The default of 8 keeps the divisor DailyHours() * WorkingDays() from becoming zero through
// missing hours; missing working days are left to Div.
long double DailyHours() {
    const long double h = Emp().dailyHours;
    return h == 0 ? 8 : h;
}
long double WorkingDays() { return GrossMonth().periodWorkingDays; }
long double DayFund() { return GrossMonth().monthDayFund; }
// A division whose divisor may be zero (an empty line, a month without
// working days): nothing to divide gives 0.
long double Div(long double a, long double b) { return b == 0 ? 0 : a / b; }

// The base pay per hour: an hourly rate when it is 500 or less, else the
// monthly amount over the month's working hours.
long double BaseRatePerHour() {
    // With a base pay of 150 the result is 150. With 20000, 8 hours and 20 working days it is
    // 20000 / 160 = 125. A monthly pay in a month without working days gives 0.
    const long double base = Emp().basePay;
    return base <= 500 ? base : Div(base, DailyHours() * WorkingDays());
}
// The holiday average per hour (held per hour with the MZ.PAR switch MZPRD).
long double HourlyHolidayAverage() {
    const long double avg = Emp().leaveAverage;
    // Without the switch the average is held per day: 1200 at 8 hours a day gives 150 per hour.
    return GrossMonth().holidayPerHourSwitch == 'A' ? avg : Div(avg, DailyHours());
}

// The order of the three slots is a rule: the searches run through them from first to last, and
// what a later slot gives can replace what an earlier one gave.
std::array<tSupplement, 3> Supplements() {
    const tEmployee& e = Emp();
    return {{{e.supplement1Key, e.supplement1, e.supplement1Affects},
             {e.supplement2Key, e.supplement2, e.supplement2Affects},
             {e.supplement3Key, e.supplement3, e.supplement3Affects}}};
}
// The amount of the last standing supplement of the key (with an amount);
// `otherwise` when none has it.
long double SupplementOfKey(int key, long double otherwise) {
    // There is no break, so the later slot wins: with key 116 at 2.50 in slot 1 and at 3 in slot 3
    // the result is 3. A slot with the key but no amount is passed over and does not reset an
    // earlier find.
    for (const tSupplement& s : Supplements())
        if (s.key == key && s.amount != 0) otherwise = s.amount;
    return otherwise;
}

// ---------------------------------------------------------------------------
// Writing the results.

// The first field of the computation whose value its mask cannot show
// (the formatter would drop leading digits), 0 while all fit.
int& OverflowField() {
    // Put sets this and ComputeWageLine reads it. It keeps its value between calls, so it has to
    // be set to 0 before a unit computes.
    static int field = 0;
    return field;
}

// Finds a lost digit by reading the formatted text back and comparing it with the value. The text
// goes into the line even when it does not fit; ComputeWageLine then sees the mark and puts the
// old texts back.
void Put(tLineTexts& line, int field, long double value) {
    const std::string text = LineFieldText(field, value);
    const std::string_view mask = kWageLineFields[field - 1].mask;
    const std::size_t point = mask.find('.');
    // The two taken off are the point and the single type letter at the end: "####.#R" has 7
    // characters and the point at index 4, which leaves 1 decimal.
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(mask.size() - point - 2);
    // Half a unit of the last decimal is allowed, so plain rounding passes: with one decimal,
    // 12.34 shown as 12.3 is within 0.05, while 12345 shown as 2345 is far outside. The 1e-9
    // absorbs binary error at the exact half. A later overflow does not replace the first, since
    // the message names one field.
    if (std::fabs(StrToFloatLoose(text) - value) > 0.5L * std::pow(10.0L, -decimals) + 1e-9L && OverflowField() == 0)
        OverflowField() = field;
    line.SetText(field, text);
}
// Rounding comes before the fit test, so it is the whole-crown amount that must fit the field.
void PutAmount(tLineTexts& line, int field, long double value) { Put(line, field, WholeCrowns(value)); }
void PutKey(tLineTexts& line, int field, long double key) {
    // A zero key writes nothing, so the field keeps what it holds, which after the emptying in
    // ComputeWageLine is a blank and not a "0".
    if (key != 0) Put(line, field, key);
}
// Must follow the Put of the same field. A bonus derived this way is a percentage of the whole
// crowns shown on the line and not of the unrounded product.
long double Written(const tLineTexts& line, int field) { return LineNumber(line, field); }

// The slots of the values have the numbers of the dialog fields, counted from 1. A unit may call
// this only when its fields 1 and 2 are days and hours.
void PutDaysAndHours(const tTypeValues& v, tLineTexts& line) {
    Put(line, lf::kDays, v[1]);
    Put(line, lf::kHours, v[2]);
}
// The hours in pair 8 for the piece-work installation.
void PutCustomerHours(const tTypeValues& v, tLineTexts& line) {
    if (PieceworkCustomer()) Put(line, lf::PairAmount(8), v[2]);
}
// The days limited to the month's fund, with their sign.
long double DaysInMonth(long double days) {
    const long double fund = DayFund();
    // With a fund of 21, 23 days become 21 and -23 become -21, so a correcting line is limited
    // like the line it corrects. With no fund the result is 0.
    return std::fabs(days) > fund ? std::copysign(fund, days) : days;
}
// The personal evaluation of an hourly wage: per hour when 100 or less.
long double PersonalByHours(long double hours) {
    const long double pb = Emp().personalBonus;
    // 10 for 80 hours gives 800. An evaluation of 2000 for the same 80 hours in a month of 20 days
    // at 8 hours gives 80 * 2000 / 160 = 1000.
    return pb <= 100 ? pb * hours : Div(hours * pb, DailyHours() * WorkingDays());
}
long double BaseWageByHours(long double hours) {
    const long double base = Emp().basePay;
    // Multiplies before it divides, so that a full month gives the full pay without an hourly rate
    // in between: 160 * 20000 / 160 = 20000.
    return base <= 500 ? base * hours : Div(hours * base, DailyHours() * WorkingDays());
}

// The place in this list, from 1, is the method code that type 3 works with, so the order is tied
// to the cases in its compute and the size to the limit of 5 in its note.
const std::array<std::string_view, 5> kMethodNames = {"Ze základní mzdy "_cpv, "Z prům.na dovolenou "_cpv,
                                                      "Ze zákl.mzdy + prům.na dov."_cpv, "Ze zadaného prům."_cpv,
                                                      "Rozpočtová organizace "_cpv};

// Sets only these members. The rest keep their defaults, and ComputeWageLine skips the choose and
// refusal steps where a unit has none.
tWageTypeUnit Unit(int type, std::string_view title, bool hoursFromDays) {
    tWageTypeUnit u;
    u.type = type;
    u.title = title;
    u.hoursFromDays = hoursFromDays;
    return u;
}

void PrefillAtHourlyAverage(tTypeValues& v) {
    // Slots above 4 are left as they stand, so a type with more fields must set those itself.
    v[1] = 0;
    v[2] = 0;
    v[3] = HourlyHolidayAverage();
    v[4] = 100;
}

int ProcessedYear() { return StrToIntLoose(GrossMonth().year); }
long double TextNumber(const std::vector<std::string>& texts, int field) {
    // The texts are indexed by field number from 1, so the vector needs at least field + 1
    // entries.
    return StrToFloatLoose(texts[static_cast<std::size_t>(field)]);
}

}  // namespace wage_units

namespace {

using namespace wage_units;

// ---------------------------------------------------------------------------
// The fields the time wages share.

constexpr tTypeField kTimeDaysField{" Odpracované dny    "_cpv, "###.#-R"};
constexpr tTypeField kTimeHoursField{" Odpracované hodiny "_cpv, "###.##-R"};

// Days worked (the day fund or the working days) and their hours.
void PrefillDays(const tLineTexts& line, bool existing, tTypeValues& v, long double newDays) {
    // An existing line keeps its own days and hours, and newDays is ignored.
    v[1] = existing ? LineNumber(line, lf::kDays) : newDays;
    // Uses the days set just above, so the two steps cannot be swapped: 21 days at 8 hours give
    // 168.
    v[2] = existing ? LineNumber(line, lf::kHours) : v[1] * DailyHours();
}

// ---------------------------------------------------------------------------
// Time wages.


tWageTypeUnit MonthlyWage() {
    tWageTypeUnit u = Unit(1, " TYP ZIDO 01 ");
    u.fields = {kTimeDaysField, kTimeHoursField, {" Osobní příplatek   "_cpv, "######.##-R"}, {" Procento prémií    "_cpv, "###.#-R"}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        PrefillDays(line, existing, v, DayFund());
        // The line holds the part earned by the days, while the dialog asks for the full month's
        // amount, so it is scaled back up: 500 paid for 10 days with a fund of 20 gives 500 / 10 *
        // 20 = 1000. An existing line with no days gives 0.
        v[3] = existing ? Div(LineNumber(line, lf::PairAmount(3)), v[1]) * DayFund() : static_cast<long double>(Emp().personalBonus);
        v[4] = existing ? LineNumber(line, lf::kPercent) : static_cast<long double>(Emp().bonusPercent);
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        // Only the amounts use the limited days. The line still shows the days as entered: 23 days
        // in a fund of 21 are written as 23 and paid as 21.
        const long double d = DaysInMonth(v[1]);
        PutDaysAndHours(v, line);
        Put(line, lf::kPercent, v[4]);
        PutAmount(line, lf::PairAmount(1), Div(d * Emp().basePay, DayFund()));
        // Reads pair 1, so it must come after it. A base pay of 20000 for 10 of 20 days gives
        // 10000 in pair 1, and 15 percent of that gives 1500 here.
        PutAmount(line, lf::PairAmount(2), v[4] * Written(line, lf::PairAmount(1)) / 100);
        PutAmount(line, lf::PairAmount(3), Div(d * v[3], DayFund()));
    };
    return u;
}

// Differs from type 1 in taking the bonus as an amount, which the last field either reduces by the
// days worked or leaves whole.
tWageTypeUnit MonthlyWageBonusAmount() {
    tWageTypeUnit u = Unit(2, " TYP ZIDO 02 ");
    u.fields = {kTimeDaysField, kTimeHoursField, {" Osobní příplatek   "_cpv, "######.##-R"}, {" Prémie             "_cpv, "######.##-R"},
                {" Krátit prémie (A,N)"_cpv, "L"}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        PrefillDays(line, existing, v, DayFund());
        v[3] = existing ? Div(LineNumber(line, lf::PairAmount(3)), v[1]) * DayFund() : static_cast<long double>(Emp().personalBonus);
        v[4] = existing ? LineNumber(line, lf::PairAmount(2)) : static_cast<long double>(Emp().bonus);
        // The bonus on an existing line may already be reduced, so it opens with 'N'. With 'A', a
        // bonus of 1000 cut to 500 for half a month would be cut to 250 on confirming it again.
        // The slot holds the letter as its character code.
        v[5] = existing ? 'N' : 'A';
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        const long double d = DaysInMonth(v[1]);
        PutDaysAndHours(v, line);
        PutAmount(line, lf::PairAmount(1), Div(d * Emp().basePay, DayFund()));
        // The letter is turned back from its code and a small 'a' counts too; other letters leave
        // the bonus whole.
        const bool shorten = std::toupper(static_cast<int>(v[5])) == 'A';
        PutAmount(line, lf::PairAmount(2), shorten ? Div(d * v[4], DayFund()) : v[4]);
        PutAmount(line, lf::PairAmount(3), Div(d * v[3], DayFund()));
    };
    return u;
}

// Types 5 and 6: the hourly wage, with (5) or without (6) the supplement.
tWageTypeUnit HourlyWage(int type) {
    // Both types are built here so that their shared rules stay in one place. Field and slot 6,
    // the supplement percent, exist for type 5 only, and each access to them is behind that test.
    tWageTypeUnit u = Unit(type, type == 5 ? " TYP ZIDO 05 " : " TYP ZIDO 06 ");
    u.fields = {kTimeDaysField, kTimeHoursField, {" Sazba/hodinu       ", "######.##-R"}, {" Procento ze sazby  ", "###.#-R"},
                {" Procento prémií    "_cpv, "###.#-R"}};
    if (type == 5) u.fields.push_back({" Procento příplatku "_cpv, "###.#-R"});
    // The type is captured by value because the lambda lives on in the unit tables after this
    // function has returned.
    u.prefill = [type](const tLineTexts& line, bool existing, tTypeValues& v) {
        PrefillDays(line, existing, v, WorkingDays());
        if (!existing) {
            v[3] = BaseRatePerHour();
            v[4] = 100;
            v[5] = Emp().bonusPercent;
            if (type == 5) v[6] = 25;
            return;
        }
        v[3] = LineNumber(line, lf::kRate);
        // The line does not store this percent, so it is worked out from the amount: 12000 * 100 /
        // (100 hours * 120) = 100. As the amount was rounded to whole crowns, the percent may come
        // back slightly off what was entered.
        v[4] = Div(LineNumber(line, lf::PairAmount(1)) * 100, v[2] * v[3]);
        v[5] = LineNumber(line, lf::kPercent);
        if (type == 5) {
            // Basic wage, bonus and personal evaluation together are what the supplement percent
            // applies to. Compute must use the same sum, or reopening a line would show another
            // percent.
            const long double earned = LineNumber(line, lf::PairAmount(1)) + LineNumber(line, lf::PairAmount(2)) +
                                       LineNumber(line, lf::PairAmount(3));
            v[6] = Div(LineNumber(line, lf::PairAmount(4)) * 100, earned);
        }
    };
    u.compute = [type](const tTypeValues& v, tLineTexts& line) {
        PutDaysAndHours(v, line);
        Put(line, lf::kRate, v[3]);
        Put(line, lf::kPercent, v[5]);
        PutAmount(line, lf::PairAmount(1), v[3] * v[2] * v[4] / 100);
        // At 120 per hour, 100 hours and 100 percent pair 1 holds 12000, and a bonus of 10 percent
        // adds 1200.
        PutAmount(line, lf::PairAmount(2), Written(line, lf::PairAmount(1)) * v[5] / 100);
        PutAmount(line, lf::PairAmount(3), PersonalByHours(v[2]));
        if (type == 5) {
            const long double earned = Written(line, lf::PairAmount(1)) + Written(line, lf::PairAmount(2)) +
                                       Written(line, lf::PairAmount(3));
            // Needs pairs 1 to 3 already written, so it stays last of the amounts. With 12000,
            // 1200 and 800 earned, 25 percent gives 3500.
            PutAmount(line, lf::PairAmount(4), earned * v[6] / 100);
        }
        PutCustomerHours(v, line);
    };
    return u;
}

// ---------------------------------------------------------------------------
// Overtime and allowances.

// The components of type 3 (weekday, afternoon, night, weekend and holiday)
// with their hours and allowance keys, the percent and the method a chosen
// component sets.
struct tComponent {
    // Percent and method are texts because they are copied as they are into the dialog's fields
    // when the component is chosen.
    std::string_view name;
    int hoursKey, allowanceKey;
    std::string_view percent, method;
};
// The place in the table, from 1, is the code entered for the component, so a new row in the
// middle would shift the codes after it. Method "2" takes the holiday average, "4" the standing
// supplement with the allowance key.
const std::array<tComponent, 4> kComponents = {{
    {"Všední den - kl.151,22 "_cpv, 22, 151, "125", "2"},
    {"Odpolední  - kl.153,26 "_cpv, 26, 153, "100", "4"},
    {"Noční      - kl.152,25 "_cpv, 25, 152, "100", "4"},
    {"S+N+svátky - kl.149,27 "_cpv, 27, 149, "200", "2"},
}};
// The working-time account has no weekday component (its overtime is the
// account's business), and pays the weekend and holiday hours at 100 %.
const std::array<tComponent, 3> kAccountComponents = {{
    {"Odpolední  - kl.153,26 "_cpv, 26, 153, "100", "4"},
    {"Noční      - kl.152,25 "_cpv, 25, 152, "100", "4"},
    {"S+N+svátky - kl.149,27 "_cpv, 27, 149, "100", "2"},
}};
// The same code means different components in the two tables: 1 is the weekday here for the gross
// wages and the afternoon for the account. The spans point at constants that last as long as the
// program, so the lambdas may keep them.
std::span<const tComponent> ComponentsOf(WageTypeTable table) {
    if (table == WageTypeTable::WorkingTime) return kAccountComponents;
    return kComponents;
}
// The range is tested before 1 is taken off, as an index below zero would wrap round. With four
// components, 4 gives the last one, and 0 or 5 give null, which callers must test for.
const tComponent* Component(std::span<const tComponent> components, long double n) {
    return n >= 1 && n <= static_cast<long double>(components.size()) ? &components[static_cast<std::size_t>(n) - 1]
                                                                       : nullptr;
}

// The hourly holiday average that type 3 took when it last opened for a
// new line (the account: when it last opened).
long double& OvertimeAverage() {
    static long double average = 0;
    return average;
}

// These are places in the field list of type 3, counted from 1. They must move along when a field
// is inserted there.
constexpr int kComponentField = 1, kMethodField = 4, kAverageField = 5;
const std::string_view kAverageMask = "#####.##-";

std::string AverageText(long double v) { return FormatNum(kAverageMask, Real48(v)); }

// Type 3 of the gross wages, or of the working-time account: its
// components, the percent a new line opens with, and the notes of what the
// year has paid already (the gross wages' only).
tWageTypeUnit Overtime(WageTypeTable table) {
    const bool account = table == WageTypeTable::WorkingTime;
    const std::span<const tComponent> components = ComponentsOf(table);
    tWageTypeUnit u = Unit(3, " TYP ZIDO 03 ", false);
    u.fields = {{">Mzdová složka  "_cpv, "#W", 23, 1},
                {" Hodiny         ", "###.##-R", 2, 7},
                {" Procento       ", "###.#-R", 2, 8},
                {">Způsob výpočtu "_cpv, "#W", 23, 4},
                {" Průměr/hod.    "_cpv, "#####.##-R", 2, 9}};
    // Fields count from 1 and the vector from 0, hence the shift by one.
    if (account)
        for (int f : {2, 3, kAverageField}) u.fields[static_cast<std::size_t>(f - 1)].noteColumn = 0;
    u.prefill = [account, components](const tLineTexts& line, bool existing, tTypeValues& v) {
        v = {};
        // Has to happen before the dialog runs, because leaving the component or method field
        // copies this average into the average field.
        if (!existing || account) OvertimeAverage() = HourlyHolidayAverage();
        if (!existing) {
            v[1] = 1;
            // The account opens with only the extra 25 percent, the gross wages with the hour
            // itself as well, 125.
            v[3] = account ? 25 : 125;
            v[4] = 2;
            return;
        }
        // The line stores no component code, so the component is found by its allowance key. When
        // no component has the key, the slot stays 0 from the clearing above.
        const int key = StrToIntLoose(line.Text(lf::PairKey(4)));
        for (std::size_t i = 0; i < components.size(); ++i)
            if (components[i].allowanceKey == key) v[1] = static_cast<long double>(i + 1);
        v[2] = LineNumber(line, lf::kHours);
        v[3] = LineNumber(line, lf::kPercent);
        // The line does not tell which method made its rate. Method 4 computes from whatever rate
        // stands in the field, so the stored one can be used again.
        v[4] = 4;
        v[5] = LineNumber(line, lf::kRate);
    };
    u.fieldExit = [components](int field, tTypeDialogState& d) {
        std::vector<std::string>& texts = d.texts;
        // On an existing line the stored percent and rate must survive a mere pass through the
        // field, so the component's defaults are filled in only when d.chosen is set.
        if (field == kComponentField && (!d.existing || d.chosen)) {
            const tComponent* c = Component(components, StrToIntLoose(texts[kComponentField]));
            if (!c) return;
            texts[3] = std::string(c->percent);
            texts[kMethodField] = std::string(c->method);
            if (c->method == "2") {
                texts[kAverageField] = AverageText(OvertimeAverage());
            } else {
                // The text already in the field is the fallback, so it stays when the employee has
                // no standing supplement with this key.
                texts[kAverageField] = AverageText(SupplementOfKey(c->allowanceKey, StrToFloatLoose(texts[kAverageField])));
            }
            return;
        }
        if (field != kMethodField) return;
        const int method = StrToIntLoose(texts[kMethodField]);
        d.states[kAverageField] = method == 4 ? 1 : -1;
        // Method 1 takes the base rate, 2 and 3 the holiday average. Method 5 leaves the field
        // alone, since its amount comes from the employee's own overtime average.
        if (method == 1) texts[kAverageField] = AverageText(BaseRatePerHour());
        if (method == 2 || method == 3) texts[kAverageField] = AverageText(OvertimeAverage());
        if (method == 4) {
            const tComponent* c = Component(components, StrToIntLoose(texts[kComponentField]));
            if (c) texts[kAverageField] = AverageText(SupplementOfKey(c->allowanceKey, StrToFloatLoose(texts[kAverageField])));
        }
    };
    // A code the lists do not offer computes nothing: it is refused.
    u.choices = {{kComponentField, " Volba mzdové složky "_cpv, {}, true}, {kMethodField, " Způsob výpočtu "_cpv, {}, true}};
    // The names go in by table order, because the position in the list is the code that Component
    // looks up.
    for (const tComponent& c : components) u.choices[0].names.push_back(c.name);
    for (std::string_view m : kMethodNames) u.choices[1].names.push_back(m);
    u.note = [components](int field, const std::string& text) -> std::string {
        const int n = StrToIntLoose(text);
        if (field == kComponentField) {
            const tComponent* c = Component(components, n);
            return c ? std::string(c->name) : std::string();
        }
        if (field == kMethodField) return n >= 1 && n <= 5 ? std::string(kMethodNames[static_cast<std::size_t>(n) - 1]) : "";
        // What the previous months of the year have paid already.
        const tGrossMonthValues& m = GrossMonth();
        if (!m.previousSheetFound) return {};
        const auto paid = [&](long double v) { return "Od poč.roku již vykázáno "_cp + FormatNumZero("####", Real48(v)); };
        const auto& k = m.previousSheetKeys;
        // The three totals only borrow the rows of hours, percent and average as places to show
        // them; they do not depend on what is typed there. The indexes 22, 25, 26 and 27 are the
        // hours keys of the component table.
        if (field == 2) return paid(k[22]) + " přesč.hod. ve všedních dnech"_cp;
        if (field == 3) return paid(k[27]) + " přesč.hod.nebo hod.přípl.SO+NE+SV"_cp;
        if (field == kAverageField) return paid(k[25] + k[26]) + " přesč.hod.nebo přípl.odpol.a nočních"_cp;
        return {};
    };
    u.compute = [components](const tTypeValues& v, tLineTexts& line) {
        // With an unknown component no keys are written, though hours, rate and percent still are.
        if (const tComponent* c = Component(components, v[1])) {
            PutKey(line, lf::kHoursKey, c->hoursKey);
            PutKey(line, lf::PairKey(4), c->allowanceKey);
        }
        const long double h = v[2], p = v[3], a = v[5];
        Put(line, lf::kHours, h);
        Put(line, lf::kRate, a);
        Put(line, lf::kPercent, p);
        const int method = static_cast<int>(v[4]);
        const tEmployee& e = Emp();
        // For instance 150 * 10 hours * 125 / 100 = 1875. Methods 1, 2 and 4 differ only in where
        // the average came from, which was settled in the dialog.
        if (method == 1 || method == 2 || method == 4) PutAmount(line, lf::PairAmount(4), a * h * p / 100);
        // The percent applies to the average alone and the hours themselves are paid on top at the
        // base rate: 150 * 10 * 25 / 100 = 375, plus 120 * 10, makes 1575.
        if (method == 3) PutAmount(line, lf::PairAmount(4), a * h * p / 100 + BaseRatePerHour() * h);
        if (method == 5) {
            // Above 100 percent the hour is paid from base pay and personal evaluation, and only
            // the excess from the overtime average. With 20000 together, 160 hours in the month, 8
            // hours, an average of 130 and 125 percent this is 1000 + 130 * 8 * 25 / 100 = 1260.
            if (p > 100) {
                // The time part is held as a stored amount before the sum.
                const long double time =
                    Real48(Div(h * (e.basePay + e.personalBonus), DailyHours() * WorkingDays())).value();
                PutAmount(line, lf::PairAmount(4), time + e.overtimeAverage * h * (p - 100) / 100);
            } else {
                // Up to 100 percent there is no time part: 130 * 8 * 50 / 100 = 520.
                PutAmount(line, lf::PairAmount(4), e.overtimeAverage * h * p / 100);
            }
        }
    };
    return u;
}

tWageTypeUnit SplitShifts() {
    // No days or hours here: the count of shifts is stored in the amount of pair 8 and read back
    // from there.
    tWageTypeUnit u = Unit(4, "", false);
    u.fields = {{" Počet dělených směn  "_cpv, "###R"}, {" Sazba                ", "#####.##-R"},
                {" % ze sazby pro přípl."_cpv, "###.#-R"}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        v[1] = existing ? LineNumber(line, lf::PairAmount(8)) : 0;
        v[2] = existing ? LineNumber(line, lf::kRate) : HourlyHolidayAverage();
        v[3] = existing ? LineNumber(line, lf::kPercent) : 30;
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        Put(line, lf::PairAmount(8), v[1]);
        Put(line, lf::kRate, v[2]);
        Put(line, lf::kPercent, v[3]);
        // Four shifts at a rate of 150 and 30 percent give 180.
        PutAmount(line, lf::PairAmount(4), v[2] * v[1] * v[3] / 100);
    };
    return u;
}

}  // namespace

namespace wage_units {

// The supplement a new line of types 7 and 9 starts from: the last standing
// supplement below key 300 that affects the given key, with its key; key
// 119 when none gives one.
std::pair<long double, long double> StandingAllowance(int affects, long double key) {
    long double amount = 0;
    // Amount and key are taken together, so the key returned belongs to the supplement whose
    // amount is paid. Keys of 300 and above are passed over even when they affect the given key.
    for (const tSupplement& s : Supplements())
        if (s.amount != 0 && s.key < 300 && s.affects == affects) {
            amount = s.amount;
            key = s.key;
        }
    // With no match, a given key of 102 returns 0 and 102, and a given key of 0 returns 0 and 119.
    return {amount, key == 0 ? 119 : key};
}

}  // namespace wage_units

namespace {

// Fields 3 and 4 of type 7 take an amount above 100 as one for all hours.
void PerHourFromAmount(int field, std::vector<std::string>& texts) {
    // Uses the hours in field 2, which must be filled in first. With 160 hours, 800 becomes 5,
    // while exactly 100 still counts as a rate per hour.
    const long double value = StrToFloatLoose(texts[static_cast<std::size_t>(field)]);
    if (value > 100) texts[static_cast<std::size_t>(field)] = FormatNum("####.####-", Real48(Div(value, StrToFloatLoose(texts[2]))));
}

tWageTypeUnit HourlyWageWithAllowance() {
    tWageTypeUnit u = Unit(7, " TYP ZIDO 07 ");
    u.fields = {kTimeDaysField, kTimeHoursField, {" Prémie/hodinu      "_cpv, "####.####-R"}, {" Příplatek/hodinu   "_cpv, "####.####-R"},
                {" Klíč ML pro přípl. "_cpv, "@@@W", 30, 5}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        PrefillDays(line, existing, v, WorkingDays());
        if (existing) {
            const long double hours = LineNumber(line, lf::kHours);
            // The line stores totals and the dialog asks for rates, so both are divided by the
            // hours; a line without hours opens with 0.
            v[3] = Div(LineNumber(line, lf::PairAmount(2)), hours);
            v[4] = Div(LineNumber(line, lf::PairAmount(4)), hours);
            v[5] = StrToIntLoose(line.Text(lf::PairKey(4)));
            return;
        }
        // Key 102 stays in use when no standing supplement affects 2.
        const auto [extra, key] = StandingAllowance(2, 102);
        v[3] = Emp().bonus;
        // Personal evaluation and supplement are paid as one sum under one key, so an existing
        // line cannot separate them again.
        v[4] = Emp().personalBonus + extra;
        v[5] = key;
    };
    u.fieldExit = [](int field, tTypeDialogState& d) {
        if (field == 3 || field == 4) PerHourFromAmount(field, d.texts);
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        PutDaysAndHours(v, line);
        PutAmount(line, lf::PairAmount(1), BaseWageByHours(v[2]));
        PutAmount(line, lf::PairAmount(2), v[3] * v[2]);
        PutKey(line, lf::PairKey(4), v[5]);
        PutAmount(line, lf::PairAmount(4), v[4] * v[2]);
        PutCustomerHours(v, line);
    };
    return u;
}

// ---------------------------------------------------------------------------
// Piece work.

constexpr tTypeField kPieceQuantityField{" Množství           "_cpv, "######.##-R"};

tWageTypeUnit PieceRate() {
    tWageTypeUnit u = Unit(8, " TYP ZIDO 08 ");
    u.fields = {kTimeDaysField, kTimeHoursField, kPieceQuantityField, {" Sazba/mj           ", "######.##-R"},
                {" Procento ze sazby  ", "###.#-R"}, {" Procento prémií    "_cpv, "###.#-R"}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        PrefillDays(line, existing, v, WorkingDays());
        if (existing) {
            v[3] = LineNumber(line, lf::kQuantity);
            v[4] = LineNumber(line, lf::kRate);
            // The percent is not on the line. 900 for 100 pieces at 10 gives 900 * 100 / 1000 =
            // 90; without quantity or rate it is 0.
            v[5] = Div(LineNumber(line, lf::PairAmount(1)) * 100, v[3] * v[4]);
            v[6] = LineNumber(line, lf::kPercent);
            return;
        }
        v[3] = 0;
        // At a rate of 1 the quantity itself is the amount: 500 at 100 percent pays 500. Otherwise
        // the base pay is taken as the price of a unit.
        v[4] = PieceworkCustomer() ? 1 : static_cast<long double>(Emp().basePay);
        v[5] = 100;
        v[6] = Emp().bonusPercent;
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        PutDaysAndHours(v, line);
        Put(line, lf::kRate, v[4]);
        Put(line, lf::kQuantity, v[3]);
        Put(line, lf::kPercent, v[6]);
        PutAmount(line, lf::PairAmount(1), v[3] * v[4] * v[5] / 100);
        PutAmount(line, lf::PairAmount(2), Written(line, lf::PairAmount(1)) * v[6] / 100);
        PutCustomerHours(v, line);
    };
    return u;
}

tWageTypeUnit PieceRateWithAllowance() {
    tWageTypeUnit u = Unit(9, " TYP ZIDO 09 ");
    u.fields = {kTimeDaysField, kTimeHoursField, kPieceQuantityField, {" Prémie/mj          "_cpv, "####.##-R"},
                {" Příplatek/mj       "_cpv, "####.##-R"}, {" Klíč ML pro přípl. "_cpv, "@@@W", 30, 6}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        PrefillDays(line, existing, v, WorkingDays());
        if (existing) {
            v[3] = LineNumber(line, lf::kQuantity);
            // Division by the quantity turns the stored totals back into amounts per unit; a line
            // with no quantity opens with 0.
            v[4] = Div(LineNumber(line, lf::PairAmount(2)), v[3]);
            v[5] = Div(LineNumber(line, lf::PairAmount(4)), v[3]);
            v[6] = StrToIntLoose(line.Text(lf::PairKey(4)));
            return;
        }
        v[3] = 0;
        // The bonus per unit stays as the dialog's previous use left it.
        const auto [extra, key] = StandingAllowance(0, v[6]);
        // The call above was given the key left by the previous use of this type, which it returns
        // when no supplement affects 0. If that key is 0, it returns 119.
        v[5] = extra;
        v[6] = key;
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        PutDaysAndHours(v, line);
        Put(line, lf::kQuantity, v[3]);
        // The base pay counts per unit in this type, without the test for 500 that tells an hourly
        // from a monthly pay.
        PutAmount(line, lf::PairAmount(1), Emp().basePay * v[3]);
        PutAmount(line, lf::PairAmount(2), v[4] * v[3]);
        PutKey(line, lf::PairKey(4), v[6]);
        PutAmount(line, lf::PairAmount(4), v[5] * v[3]);
        PutCustomerHours(v, line);
    };
    return u;
}

// ---------------------------------------------------------------------------
// Tariff, driver and hour-based wages.

// Type 10 splits the amount into basic wage, personal evaluation and bonus,
// each at most what is left of it. The working-time account limits the
// days, and each part, by magnitude: a negative line is split like a
// positive one.
tWageTypeUnit TariffWage(WageTypeTable table) {
    const bool byMagnitude = table == WageTypeTable::WorkingTime;
    tWageTypeUnit u = Unit(10, " TYP ZIDO 10 ");
    u.fields = {kTimeDaysField, kTimeHoursField, {" Částka             "_cpv, "######.##-R"}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        PrefillDays(line, existing, v, WorkingDays());
        // The entered amount is not stored as such, but the three parts always add up to it in
        // whole crowns, so their sum restores it.
        v[3] = existing ? LineNumber(line, lf::PairAmount(1)) + LineNumber(line, lf::PairAmount(2)) +
                              LineNumber(line, lf::PairAmount(3))
                        : 0;
    };
    u.compute = [byMagnitude](const tTypeValues& v, tLineTexts& line) {
        PutDaysAndHours(v, line);
        const tEmployee& e = Emp();
        const long double wd = WorkingDays();
        // With 20 working days, -22 days become -20 for the account and stay -22 for the gross
        // wages; 22 days become 20 in both.
        const long double d = byMagnitude ? (std::fabs(v[1]) > wd ? std::copysign(wd, v[1]) : v[1])
                                          : (v[1] > wd ? wd : v[1]);
        // Whether a part exceeds what is left for it.
        const auto exceeds = [byMagnitude](long double part, long double left) {
            return byMagnitude ? std::fabs(part) > std::fabs(left) : part > left;
        };
        // Rounded before it is split, so that the differences below are whole and the three parts
        // add up to it exactly.
        const long double total = WholeCrowns(v[3]);
        const bool monthly = e.basePay > 500;
        const long double basic = WholeCrowns(monthly ? Div(d, wd) * e.basePay : v[2] * e.basePay);
        // Total 15000 with a basic wage of 10000 leaves 5000 for the rest; a total of 8000 goes
        // into the basic wage as a whole and leaves 0.
        PutAmount(line, lf::PairAmount(1), exceeds(basic, total) ? total : basic);
        const long double rest = total - Written(line, lf::PairAmount(1));
        PutAmount(line, lf::PairAmount(3), monthly ? Div(d, wd) * e.personalBonus : v[2] * e.personalBonus);
        // The evaluation is written first and then compared, so the test sees it in whole crowns.
        // With 1000 left, an evaluation of 2000 is cut to 1000.
        if (exceeds(Written(line, lf::PairAmount(3)), rest)) PutAmount(line, lf::PairAmount(3), rest);
        // The bonus takes the remainder, not an amount of its own: 5000 left less an evaluation of
        // 2000 gives 3000. It must come last for the sum to hold.
        PutAmount(line, lf::PairAmount(2), rest - Written(line, lf::PairAmount(3)));
    };
    return u;
}

tWageTypeUnit DriverWage() {
    tWageTypeUnit u = Unit(11, " TYP ZIDO 11 ");
    u.fields = {kTimeDaysField,
                kTimeHoursField,
                {" Ujeté km           "_cpv, "####.##-R"},
                {" Sazba/km           ", "####.##-R"},
                {" Hod.údžby          "_cpv, "####.##-R"},
                {" Sazba/h. na údržbu "_cpv, "####.##-R"},
                {" Prémie             "_cpv, "########.##-R"},
                {" Hod.čekání         "_cpv, "####.##-R"},
                {" Sazba/h.čekání     "_cpv, "####.##-R"}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        if (existing) {
            // A line holds one count and one rate only, so the other slots are cleared lest they
            // show values of the previous use.
            v = {};
            PrefillDays(line, existing, v, 0);
            v[7] = LineNumber(line, lf::PairAmount(2));
            const int key = StrToIntLoose(line.Text(lf::PairKey(1)));
            const long double count = LineNumber(line, lf::PairAmount(8)), rate = LineNumber(line, lf::kRate);
            // The key of pair 1 tells which couple the line carries: 116 goes to slots 3 and 4,
            // 114 to 5 and 6, 117 to 8 and 9. With another key these slots stay 0.
            const int at = key == 116 ? 3 : key == 114 ? 5 : key == 117 ? 8 : 0;
            if (at) {
                v[static_cast<std::size_t>(at)] = count;
                v[static_cast<std::size_t>(at) + 1] = rate;
            }
            return;
        }
        PrefillDays(line, existing, v, WorkingDays());
        v[3] = 0;
        // The rates come from standing supplements with the same keys. The slot's own value is the
        // fallback, so a rate entered last time is offered again when the employee has none.
        v[4] = SupplementOfKey(116, v[4]);
        v[5] = 0;
        v[6] = SupplementOfKey(114, v[6]);
        v[8] = 0;
        v[9] = SupplementOfKey(117, v[9]);
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        PutDaysAndHours(v, line);
        Put(line, lf::PairAmount(2), v[7]);
        // Whole kilometres: the fraction and the sign dropped.
        const long double km = StrToIntLoose(FormatNum("##########.##", Real48(std::fabs(v[3]))));
        // The line below has room for the kilometres only, so maintenance and waiting hours go out
        // here with their rates. The order is count, then rate, for each of the three. Slot 7 is
        // left out because the bonus is already in pair 2.
        PendingDriverValues() = {km, v[4], v[5], v[6], v[8], v[9]};
        PutKey(line, lf::kDaysKey, 1);
        PutKey(line, lf::kHoursKey, 2);
        PutKey(line, lf::PairKey(1), 116);
        // Pays the whole kilometres: 100.7 driven at 3.50 are paid as 100 and give 350.
        PutAmount(line, lf::PairAmount(1), km * v[4]);
        PutKey(line, lf::PairKey(2), 131);
        Put(line, lf::kRate, v[4]);
        PutKey(line, lf::PairKey(8), 70);
        Put(line, lf::PairAmount(8), km);
    };
    return u;
}

tWageTypeUnit HourBasedSalary() {
    tWageTypeUnit u = Unit(12, " TYP ZIDO 12 ", false);
    u.fields = {{" Odpracované dny      "_cpv, "###.##-R"},   {" Odpracované hodiny   "_cpv, "###.##-R"},
                {" >Klíč ML pro zákl.mz."_cpv, "@@@W", 35, 3}, {" Prémie               "_cpv, "######.##-R"},
                {" >Klíč ML pro prémie  "_cpv, "@@@W", 35, 5}, {" Příplatek            "_cpv, "######.##-R"},
                {" >Klíč ML pro přípl.  "_cpv, "@@@W", 35, 7}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        PrefillDays(line, existing, v, DayFund());
        if (existing) {
            v[3] = StrToIntLoose(line.Text(lf::PairKey(1)));
            v[4] = LineNumber(line, lf::PairAmount(2));
            v[5] = StrToIntLoose(line.Text(lf::PairKey(2)));
            // The stored amount is brought back to a rate per hour, which compute multiplies again
            // while it is below 100.
            v[6] = Div(LineNumber(line, lf::PairAmount(4)), LineNumber(line, lf::kHours));
            v[7] = StrToIntLoose(line.Text(lf::PairKey(4)));
            return;
        }
        const tEmployee& e = Emp();
        v[3] = 101;
        // A bonus below 100 counts per hour: 5 at 168 hours opens as 840.
        if (e.bonus < 100) v[4] = e.bonus * v[2];
        v[5] = 132;
        long double supplement = 0, key = v[7];
        if (e.personalBonus != 0) {
            key = 102;
            // The monthly evaluation is scaled to the day fund: 2000 with 20 working days and a
            // fund of 21 gives 2100.
            supplement = Div(e.personalBonus, WorkingDays()) * DayFund();
        }
        bool first = true;
        for (const tSupplement& s : Supplements()) {
            // The first slot may replace even the personal evaluation, while the second and third
            // count only as long as no key has been found. This differs from StandingAllowance,
            // where the last match wins.
            if ((first || key == 0) && s.amount != 0 && s.key < 300) {
                // A supplement affecting 2 is an hourly one: 10 at 168 hours gives 1680. Others
                // are taken as a fixed sum.
                supplement = s.affects == 2 ? s.amount * v[2] : s.amount;
                key = s.key;
            }
            first = false;
        }
        v[6] = supplement;
        v[7] = key;
    };
    u.fieldExit = [](int field, tTypeDialogState& d) {
        if (field != 1) return;
        const long double days = StrToFloatLoose(d.texts[1]);
        // Hours follow the days only when the days differ from those the dialog opened with, so
        // hours entered by hand are not overwritten by passing through the field.
        if (days != d.opened[1] && days != 0) d.texts[2] = FormatNum("###.##-", Real48(days * DailyHours()));
        // A supplement of the personal evaluation follows the days.
        if (d.opened[7] == 102)
            d.texts[6] = FormatNum("######.##-", Real48(Div(Emp().personalBonus, WorkingDays()) * days));
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        const long double hours = v[2];
        const long double base = Emp().basePay;
        PutKey(line, lf::kDaysKey, 1);
        PutDaysAndHours(v, line);
        PutKey(line, lf::PairKey(1), v[3]);
        // Divides by the day fund and not by the working days, so BaseWageByHours cannot take its
        // place here. With 20000, a fund of 21 and 8 hours, 84 hours give 10000.
        PutAmount(line, lf::PairAmount(1), base <= 500 ? base * hours : Div(hours * base, DayFund() * DailyHours()));
        PutKey(line, lf::PairKey(2), v[5]);
        // An entry below 100 is a rate, from 100 on a sum: 5 at 168 hours pays 840, and 500 pays
        // 500. The supplement in pair 4 follows the same limit.
        PutAmount(line, lf::PairAmount(2), v[4] < 100 ? v[4] * hours : v[4]);
        PutKey(line, lf::PairKey(4), v[7]);
        PutAmount(line, lf::PairAmount(4), v[6] < 100 ? v[6] * hours : v[6]);
    };
    return u;
}

// The one place where the wage types with a dialog are registered: the
// units of a table, built with its parameters. The working-time account
// takes the types it has, its own units in place of the shared ones where
// its rules differ, and empties the rest of a confirmed line (but for the
// key types 18 and 19) up to its reserve.
std::map<int, tWageTypeUnit> UnitsBuiltFor(WageTypeTable table) {
    std::map<int, tWageTypeUnit> m;
    for (tWageTypeUnit u : {MonthlyWage(), MonthlyWageBonusAmount(), Overtime(table), SplitShifts(), HourlyWage(5),
                            HourlyWage(6), HourlyWageWithAllowance(), PieceRate(), PieceRateWithAllowance(),
                            TariffWage(table), DriverWage(), HourBasedSalary()})
        m.emplace(u.type, std::move(u));
    // emplace does not replace, so if two sources give the same type, the one added first stays.
    for (tWageTypeUnit& u : FreeKeyUnits(table)) m.emplace(u.type, std::move(u));
    for (auto* more : {&LeaveUnits, &AverageUnits, &AgreementUnits})
        for (tWageTypeUnit& u : more()) m.emplace(u.type, std::move(u));
    if (table != WageTypeTable::WorkingTime) return m;
    // The account's units are built completely from the shared map before the first is stored, and
    // insert_or_assign lets them replace the shared ones of the same type.
    for (tWageTypeUnit& u : AccountUnits(m)) m.insert_or_assign(u.type, std::move(u));
    // Comes after the account's own units are in, so the table's refusal applies to them too.
    std::erase_if(m, [table](const auto& unit) { return TableRefusesType(unit.first, table); });
    // Done last, so that it also overrides the limit in units the account has just brought in.
    for (auto& [type, u] : m) u.clearTo = type == 18 || type == 19 ? lf::PairAmount(8) : lf::kReserve;
    return m;
}

// Each table is built once, at its first use, and then only read. A unit must therefore not store
// anything of the month or employee while being built, as it would keep serving those values after
// a change.
const std::map<int, tWageTypeUnit>& Units(WageTypeTable table) {
    static const std::map<int, tWageTypeUnit> gross = UnitsBuiltFor(WageTypeTable::Gross);
    static const std::map<int, tWageTypeUnit> account = UnitsBuiltFor(WageTypeTable::WorkingTime);
    return table == WageTypeTable::WorkingTime ? account : gross;
}

// Empty until SetTypeDialogRunner fills it, and an empty runner means that RunWageTypeDialog is
// used.
tTypeDialogRunner& Runner() {
    static tTypeDialogRunner runner;
    return runner;
}

}  // namespace

// The modal entry dialog of a wage type (WageTypeDialog.cpp).
bool RunWageTypeDialog(const tWageTypeUnit& unit, tTypeValues& values, bool existing);

// The open month decides which table is searched. Null means that the type has no unit there;
// otherwise the pointer stays good, since the tables are never changed.
const tWageTypeUnit* WageTypeUnit(int type) {
    const std::map<int, tWageTypeUnit>& units = Units(GrossMonth().wageTable);
    const auto it = units.find(type);
    return it == units.end() ? nullptr : &it->second;
}

void SetTypeDialogRunner(tTypeDialogRunner runner) { Runner() = std::move(runner); }

// Returns false when the entry was called off, refused or overflowed, or when sick slips are not
// available or report failure. A type that matches no branch leaves the fields as they are and
// returns true.
bool ComputeWageLine(tLineTexts& line) {
    const int type = StrToIntLoose(line.Text(lf::kWageType));
    bool computed = true;
    if (type == 0) {
        for (int f = lf::kFromTo; f <= lf::kSickSlip; ++f) line.SetState(f, 1);
    } else if (type >= 30 && type <= 32) {
        if (const auto* entry = Modules().Find(kSickSlipEntry)) {
            computed = (*entry)(type, line);
        } else {
            computed = false;
            ShowMessage("Nemocenské lístky nejsou v tomto programu k dispozici, řádek zůstává beze změny."_cp);
        }
    } else if (const tWageTypeUnit* unit = WageTypeUnit(type)) {
        const bool existing = line.EditingExisting();
        // A reference on purpose: what the prefill and the dialog put in is kept for the type's
        // next use, even when the entry is called off.
        tTypeValues& values = KeptTypeValues(type);
        // A unit's own choice comes first and can end the entry before any value is loaded.
        bool confirmed = !unit->choose || unit->choose();
        if (confirmed) {
            unit->prefill(line, existing, values);
            confirmed = Runner() ? Runner()(*unit, values, existing) : RunWageTypeDialog(*unit, values, existing);
        }
        // Checked while the line is still untouched, so a refusal needs no restoring.
        if (confirmed && unit->refusal) {
            if (const std::string why = unit->refusal(values); !why.empty()) {
                ShowMessage(why);
                confirmed = false;
            }
        }
        if (confirmed) {
            // The dialog's closing empties the computed fields (the unit's
            // table says how far: the gross wages' types 18 and 19 also the
            // slip number and the spare amount, which only their slip
            // correction writes again; the working-time account also its
            // job order and reserve).
            const int last = unit->clearTo;
            // Indexed by field number, which starts at 1, hence one element more than the highest
            // field.
            std::array<std::string, lf::kReserve + 1> before;
            for (int f = lf::kDaysKey; f <= last; ++f) {
                // Compute writes only the fields its type uses, so amounts of an earlier
                // computation would remain without this emptying. The old texts are saved in case
                // a result does not fit.
                before[static_cast<std::size_t>(f)] = line.Text(f);
                line.SetText(f, "");
            }
            // Without this an overflow of an earlier line would reject this one.
            OverflowField() = 0;
            unit->compute(values, line);
            // A result too large for its field would lose its leading
            // digits: the line keeps what it had.
            if (const int f = OverflowField(); f != 0) {
                ShowMessage("Výsledek v údaji "_cp + CutBlanksRight(kWageLineFields[f - 1].caption) +
                            " je příliš velký, řádek zůstává beze změny."_cp);
                // Restores just the range that was emptied, so compute should write its results
                // within it: a field outside would keep the new value.
                for (int g = lf::kDaysKey; g <= last; ++g) line.SetText(g, before[static_cast<std::size_t>(g)]);
                confirmed = false;
            }
        }
        computed = confirmed;
    }
    // Runs on each path, including a refused entry, so the explanation matches what the line now
    // holds.
    line.RefreshExplanation();
    return computed;
}

}  // namespace zido
