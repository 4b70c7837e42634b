// An employee's amounts in the previous month's sheet file: his records by
// personal number, or by name and birth date.
#include "gross/PreviousSheet.h"

#include <gtest/gtest.h>

#include "employees/tests/employee_fixture.h"
#include "gross/tests/month_sheet_fixture.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

class PreviousSheet : public DataFolderTest {};

TEST_F(PreviousSheet, TheEmployeesRecordsByNumberOrByNameAndBirthDateAddUp) {
    tEmployee e = EmployeeRecord("0000a", "Černý  Jan Ing."_cp);
    e.birthDate = "05031985";
    Write("data/mzso0226.dta",
          // his number in upper case; his name without blanks and accents;
          // his name with another birth date; another name
          MonthSheetRecord("0000A", "Novák Petr"_cp, "01011990", 301, 1) +
              MonthSheetRecord("00077", "CERNY JAN ING", "05031985", 301, 20) +
              MonthSheetRecord("00078", "Černý Jan Ing."_cp, "06031985", 301, 300) +
              MonthSheetRecord("00079", "Černá Jana"_cp, "05031985", 301, 4000));
    tRecFile file;
    ASSERT_TRUE(RecFileOpen(file, "mzso0226.dta", 'I', kMonthSheetSize));
    std::array<long double, kWageSheetKeys> keys{};
    SumMonthSheet(file, e, keys);
    RecFileClose(file);
    EXPECT_EQ(keys[301], 21);
    EXPECT_EQ(MonthSheetNameKey(" Černý Jan Ing."_cp), "CERNYJANIN");
    EXPECT_EQ(MonthSheetNameKey("Bo Li"), "BOLI      ");
}

}  // namespace
}  // namespace zido::testing
