// The chosen year and its files: the archives or the current year's files,
// the settlement input always the year's own; nothing before a choice.
#include "services/records/ChosenYear.h"

#include <gtest/gtest.h>

namespace zido {
namespace {

TEST(ChosenYear, TheYearAndItsFiles) {
    ForgetChosenYear();
    EXPECT_EQ(ChosenYear(), "");
    EXPECT_EQ(ChosenYearContext().year, 0);
    EXPECT_EQ(YearSettlementFile(), "");

    struct Case {
        int year;
        YearFiles files;
        const char *text, *cumulative, *employees, *settlement;
    } const cases[] = {
        {2025, YearFiles::Archives, "2025", "mlnr2025.dta", "mzpr2025.dta", "mzrz2025.dta"},
        {2026, YearFiles::Current, "2026", "mlnar.dta", "pr2000.dta", "mzrz2026.dta"},
        {24, YearFiles::Archives, "0024", "mlnr0024.dta", "mzpr0024.dta", "mzrz0024.dta"},
    };
    for (const Case& c : cases) {
        SetChosenYearContext(YearContextOf(c.year, c.files));
        EXPECT_EQ(ChosenYear(), c.text);
        EXPECT_EQ(YearCumulativeFile(), c.cumulative);
        EXPECT_EQ(YearEmployeeFile(), c.employees);
        EXPECT_EQ(YearSettlementFile(), c.settlement);
    }
    ForgetChosenYear();
    EXPECT_EQ(ChosenYear(), "");
}

}  // namespace
}  // namespace zido
