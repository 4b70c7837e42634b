// The wage types whose rules the working-time account has of its own: the
// split shifts (4), counted as the line's days, the hours with a supplement
// (7) and the salary by hours (12), which take the employee's standing
// supplement otherwise, and the public holidays (29), paid as days at the
// employee's holiday average per day. Its other types are those of the
// gross wages, some built with the account's table (3, 10, 17, 19).
#include "gross/WageTypeUnits.h"
#include "services/cp.h"

namespace zido::wage_units {

namespace {

tWageTypeUnit AccountSplitShifts() {
    tWageTypeUnit u = Unit(4, "", false);
    u.fields = {{" Počet dělených směn  "_cpv, "###R"}, {" Sazba                ", "#####.##-R"},
                {" % ze sazby pro přípl."_cpv, "###.#-R"}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        v[1] = existing ? LineNumber(line, lf::kDays) : 0;
        v[2] = existing ? LineNumber(line, lf::kRate) : HourlyHolidayAverage();
        v[3] = existing ? LineNumber(line, lf::kPercent) : 30;
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        Put(line, lf::kDays, v[1]);
        Put(line, lf::kRate, v[2]);
        Put(line, lf::kPercent, v[3]);
        PutAmount(line, lf::PairAmount(4), v[2] * v[1] * v[3] / 100);
    };
    return u;
}

// The shared unit whose prefill of a new line the account finishes its own
// way, from the values the dialog held before (its last use).
tWageTypeUnit WithNewLineFinished(const tWageTypeUnit& shared, void (*finish)(const tTypeValues& kept, tTypeValues& v)) {
    tWageTypeUnit u = shared;
    u.prefill = [prefill = shared.prefill, finish](const tLineTexts& line, bool existing, tTypeValues& v) {
        const tTypeValues kept = v;
        prefill(line, existing, v);
        if (!existing) finish(kept, v);
    };
    return u;
}

// A new line of type 7 keeps the bonus per hour of the dialog's last use,
// and takes the supplement that affects the hours (code 2), with the key of
// the last use when none does.
tWageTypeUnit AccountHoursWithSupplement(const tWageTypeUnit& shared) {
    return WithNewLineFinished(shared, [](const tTypeValues& kept, tTypeValues& v) {
        v[3] = kept[3];
        const auto [supplement, key] = StandingAllowance(2, kept[5]);
        v[4] = supplement;
        v[5] = key;
    });
}

// A new line of type 12 takes the first standing supplement below key 300
// (for all its hours when it affects them), and none of the personal
// evaluation; without one the supplement and its key of the last use stay.
// Nor does the supplement follow the days.
tWageTypeUnit AccountSalaryByHours(const tWageTypeUnit& shared) {
    tWageTypeUnit u = WithNewLineFinished(shared, [](const tTypeValues& kept, tTypeValues& v) {
        v[6] = kept[6];
        v[7] = kept[7];
        for (const tSupplement& s : Supplements()) {
            if (s.amount == 0 || s.key >= 300) continue;
            v[6] = s.affects == 2 ? s.amount * v[2] : s.amount;
            v[7] = s.key;
            break;
        }
    });
    u.fieldExit = [fieldExit = shared.fieldExit](int field, tTypeDialogState& d) {
        const std::string supplement = d.texts[6];
        fieldExit(field, d);
        d.texts[6] = supplement;
    };
    return u;
}

tWageTypeUnit AccountPublicHolidays() {
    tWageTypeUnit u = Unit(29, " TYP ZIDO 29", false);
    u.fields = {{" Dny svátků     "_cpv, "###.#-R"}, {" Sazba          ", "#####.##-R"}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        const tGrossMonthValues& m = GrossMonth();
        v[1] = existing ? LineNumber(line, lf::kDays) : static_cast<long double>(m.periodHolidays);
        v[2] = existing ? LineNumber(line, lf::kRate) : m.holidayAveragePerDay;
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        Put(line, lf::kDays, v[1]);
        Put(line, lf::kRate, v[2]);
        PutKey(line, lf::PairKey(7), 154);
        PutAmount(line, lf::PairAmount(7), v[1] * v[2]);
    };
    return u;
}

}  // namespace

std::vector<tWageTypeUnit> AccountUnits(const std::map<int, tWageTypeUnit>& shared) {
    return {AccountSplitShifts(), AccountHoursWithSupplement(shared.at(7)), AccountSalaryByHours(shared.at(12)),
            AccountPublicHolidays()};
}

}  // namespace zido::wage_units
