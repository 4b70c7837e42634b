// The wage types whose rules the working-time account has of its own: the
// split shifts (4), counted as the line's days, and the public holidays
// (29), paid as days at the employee's holiday average per day. Its other
// types are those of the gross wages.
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

std::vector<tWageTypeUnit> AccountUnits() { return {AccountSplitShifts(), AccountPublicHolidays()}; }

}  // namespace zido::wage_units
