// The wage types that pay time not worked from an average or from the base
// pay: 20 (stand-by, hours at a percentage of an average chosen by one of
// five methods), 25 (compensation from the base pay), 26 (military service
// or exercise at the holiday average) and 28 (whole days and extra hours at
// a percentage of a rate per hour).
#include <array>
#include <cmath>

#include "gross/WageTypeUnits.h"
#include "platform/os/end_request.h"
#include "services/common/numbers.h"
#include "services/cp.h"
#include "ui/dialogs/Vyber_.h"

namespace zido::wage_units {

namespace {

// ---------------------------------------------------------------------------
// Type 20.

constexpr int kAverageMethodField = 3, kAverageField = 4;

// The average per hour of a method (methods 4 and 5 keep the typed one
// unless the employee has a supplement on key 150).
long double MethodAverage(int method, long double typed) {
    switch (method) {
        case 1: return BaseRatePerHour();
        case 2: return HourlyHolidayAverage();
        case 3: return BaseRatePerHour() + HourlyHolidayAverage();
        case 4: return SupplementOfKey(150, typed);
        default: return typed;
    }
}

tWageTypeUnit StandBy() {
    tWageTypeUnit u = Unit(20, " TYP ZIDO 20 ", false);
    u.fields = {tTypeField(" Hodiny              ", "###.##-R").At(2),
                tTypeField(" Procento            ", "###.#-R").At(3),
                tTypeField(">Způsob výpočtu      "_cpv, "#W", 26, 4).At(4),
                tTypeField(" Průměr/hod.         "_cpv, "#####.##-R").At(5)};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        if (existing) {
            v[1] = LineNumber(line, lf::kHours);
            v[2] = LineNumber(line, lf::kPercent);
            v[3] = 4;
            v[4] = LineNumber(line, lf::kRate);
            return;
        }
        // Stand-by counts a missing working day as 8.5 hours.
        tEmployee& e = GrossMonth().currentEmployee;
        if (e.dailyHours == 0) e.dailyHours = 8.5;
        v[1] = 0;
        v[2] = 25;
        v[3] = 2;
        v[4] = HourlyHolidayAverage();
    };
    // A method the list does not offer computes nothing: it is refused.
    u.choices = {{kAverageMethodField, " Způsob výpočtu "_cpv, {kMethodNames.begin(), kMethodNames.end()}, true}};
    u.fieldExit = [](int field, tTypeDialogState& d) {
        if (field != kAverageMethodField) return;
        const int method = StrToIntLoose(d.texts[kAverageMethodField]);
        d.texts[kAverageField] =
            FormatNum("#####.##-", Real48(MethodAverage(method, TextNumber(d.texts, kAverageField))));
        d.states[kAverageField] = method == 4 ? 1 : -1;
    };
    u.note = [](int, const std::string& text) -> std::string {
        const int method = StrToIntLoose(text);
        return method >= 1 && method <= 5 ? std::string(kMethodNames[static_cast<std::size_t>(method - 1)])
                                          : std::string(27, ' ');
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        const long double h = v[1], p = v[2], average = v[4];
        const int method = static_cast<int>(v[3]);
        PutKey(line, lf::kHoursKey, 23);
        Put(line, lf::kHours, h);
        Put(line, lf::kRate, average);
        Put(line, lf::kPercent, p);
        PutKey(line, lf::PairKey(4), 150);
        const tEmployee& e = Emp();
        if (method >= 1 && method <= 4) PutAmount(line, lf::PairAmount(4), average * h * p / 100);
        if (method == 5) {
            PutAmount(line, lf::PairAmount(4),
                      p > 100 ? Div(e.basePay + e.personalBonus, DailyHours() * WorkingDays()) * h +
                                    e.overtimeAverage * h * (p - 100) / 100
                              : e.overtimeAverage * h * p / 100);
        }
    };
    return u;
}

// ---------------------------------------------------------------------------
// Types 25, 26 and 28.

tWageTypeUnit FromBasePay() {
    tWageTypeUnit u = Unit(25, " TYP ZIDO 25 ");
    u.fields = {{" Dny náhrad    "_cpv, "###.#-R"}, {" Hodiny náhrad "_cpv, "###.##-R"}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        v[1] = existing ? LineNumber(line, lf::kDays) : 0;
        v[2] = existing ? LineNumber(line, lf::kHours) : 0;
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        PutDaysAndHours(v, line);
        PutAmount(line, lf::PairAmount(7), BaseWageByHours(v[2]));
    };
    return u;
}

// The kind of service of type 26 (1 basic service, 2 exercise) and the
// compensation factor of an exercise, which keeps its last value for the
// program's run.
int& ServiceKind() {
    static int kind = 1;
    return kind;
}
long double& CompensationFactor() {
    static long double factor = 0;
    return factor;
}

tWageTypeUnit MilitaryService() {
    tWageTypeUnit u = Unit(26, " TYP ZIDO 26 ", false);
    u.fields = {tTypeField(" Dny                ", "###.#-R").At(2),
                tTypeField(" Počet vyž.osob     "_cpv, "##W").At(3)};
    // The kind must be chosen: the list is offered until it is, or until
    // the end of the program is asked for, which ends the dispatch as Esc.
    u.choose = [] {
        int kind = 0;
        while (kind != 1 && kind != 2) {
            kind = ChooseFromList(20, 6, NoHelp, {" Základní služba "_cp, " Vojenské svičení "_cp}, " Výběr "_cp);
            if (kind == 0 && os::EndRequested()) return false;
        }
        ServiceKind() = kind;
        return true;
    };
    u.openStates = [](std::vector<int>& states) {
        if (ServiceKind() == 1) states[2] = -1;
    };
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        v[1] = existing ? LineNumber(line, lf::kDays) : ServiceKind() == 1 ? 10 : 0;
        v[2] = existing ? LineNumber(line, lf::kQuantity) : 0;
    };
    u.fieldExit = [](int field, tTypeDialogState& d) {
        if (field != 2) return;
        const int dependants = StrToIntLoose(d.texts[2]);
        CompensationFactor() = dependants <= 0 ? 0.6L : dependants == 1 ? 0.75L : dependants == 2 ? 0.9L : 0.95L;
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        const long double perDay = GrossMonth().holidayAveragePerDay;
        Put(line, lf::kDays, v[1]);
        if (ServiceKind() == 1) {
            PutAmount(line, lf::PairAmount(7), v[1] * perDay);
            return;
        }
        PutAmount(line, lf::PairAmount(7), v[1] * perDay * CompensationFactor());
        Put(line, lf::kQuantity, v[2]);
        Put(line, lf::kPercent, CompensationFactor());
    };
    return u;
}

tWageTypeUnit AtPercentOfRate() {
    tWageTypeUnit u = Unit(28, " TYP ZIDO 28 ", false);
    u.fields = {{" Celé dny náhrad       "_cpv, "###.#-R"},
                {" a navíc hodiny náhrad "_cpv, "###.##-R"},
                {" Sazba/hod.            ", "######.##-R"},
                {" % ze sazby            ", "###.##-R"}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        if (!existing) return PrefillAtHourlyAverage(v);
        v[1] = LineNumber(line, lf::kDays);
        v[2] = LineNumber(line, lf::kHours) - v[1] * DailyHours();
        v[3] = LineNumber(line, lf::kRate);
        v[4] = LineNumber(line, lf::kPercent);
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        const long double hours = v[2] + v[1] * DailyHours();
        Put(line, lf::kDays, v[1]);
        Put(line, lf::kHours, hours);
        Put(line, lf::kRate, v[3]);
        Put(line, lf::kPercent, v[4]);
        PutAmount(line, lf::PairAmount(7), hours * v[3] * v[4] / 100);
    };
    return u;
}

}  // namespace

std::vector<tWageTypeUnit> AverageUnits() { return {StandBy(), FromBasePay(), MilitaryService(), AtPercentOfRate()}; }

}  // namespace zido::wage_units
