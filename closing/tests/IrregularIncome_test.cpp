// The overview of irregular income and withholding tax of the month.
#include "closing/IrregularIncome.h"

#include <gtest/gtest.h>

#include <sstream>

#include "closing/tests/closing_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "net/SheetLine.h"
#include "services/common/dates.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/text.h"

namespace zido::testing {
namespace {

class IrregularIncome : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        tEmployee a = EmployeeRecord("00001", "Novák Petr"_cp);
        a.birthNoSuffix = "1234";
        tEmployee b = EmployeeRecord("0000b", "Malá Eva"_cp);
        b.birthDate = "17111990";
        b.birthNoSuffix = "567";
        b.sex = 1;  // a woman
        WriteEmployees({a, b});
    }
    // The report's rows (after the header of the first page).
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        std::istringstream in(Read("MZ87.TXT"));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            while (!line.empty() && line.back() == ' ') line.pop_back();
            rows.push_back(line);
        }
        return rows;
    }
};

TEST_F(IrregularIncome, RowsOfTheMonth) {
    struct Case {
        std::string what;
        std::vector<tSheetLine> lines;
        std::vector<std::string> rows;  // after the header; "" = no header either
    } cases[] = {
        {"agreements with their insurance base",
         {Line("00001", 187, 5000), Line("00001", 180, 1000), Line("00001", 301, 2000), Line("00001", 301, 4000),
          Line("00001", 317, 6000)},
         {"00001 8503051234 Novák Petr                          6000       4000     2000      6000"_cp}},
        {"no base: the whole income again as the difference",
         {Line("00001", 195, 3000), Line("00001", 189, 500)},
         {"00001 8503051234 Novák Petr                          3500                3500"_cp}},
        {"only key 180: a header without rows", {Line("00001", 180, 1000)}, {}},
        {"an employee missing from the file, and lines of a lower-case number",
         {Line("0000B", 188, 100), Line("00099", 190, 700)},
         {"0000B 906117567  Malá Eva                             100                 100"_cp,
          "00099                                                 700                 700"}},
    };
    for (const Case& c : cases) {
        WriteFile<tSheetLine>("ml.dta", c.lines);
        ASSERT_TRUE(PrintIrregularIncome("03", "2026").ok()) << c.what;
        const std::vector<std::string> rows = Rows();
        ASSERT_GE(rows.size(), 6u) << c.what;
        EXPECT_EQ(rows[0], "\f") << c.what;
        // The column titles are cut at the width of the report.
        EXPECT_EQ(rows[4], "Os.č. Rod.číslo  Jméno                          Dohody-HM  Zákl.soc.p.  Rozdíl   Zákl.15%"_cp);
        EXPECT_EQ(rows[5], std::string(90, '='));
        EXPECT_NE(rows[1].find("Datum: " + TodayText()), std::string::npos);
        EXPECT_EQ(rows[2], Spaces(12) + "Dohody, nepravid.výp., zaměstnanci zdanění sráž.daní 15%"_cp + Spaces(6) + "List:   1");
        EXPECT_EQ(rows[3], Spaces(15) + "   za měsíc 03/2026"_cp);
        EXPECT_EQ(std::vector<std::string>(rows.begin() + 6, rows.end()), c.rows) << c.what;
    }
}

TEST_F(IrregularIncome, NoDataOnlyWhenNoRecordReachedTheSort) {
    WriteFile<tSheetLine>("ml.dta", {Line("00001", 101, 1000)});
    ASSERT_TRUE(PrintIrregularIncome("03", "2026").ok());
    EXPECT_EQ(Rows(), std::vector<std::string>{"Nejsou data"});
}

TEST_F(IrregularIncome, RefusedWithoutEmployeesOrNetWagesAndTheLockIsReleased) {
    WriteFile<tSheetLine>("ml.dta", {});
    Status s = PrintIrregularIncome("03", "2026");
    EXPECT_EQ(s.error(), "Nemáte provedeny čisté mzdy"_cp);
    WriteFile<tSheetLine>("ml.dta", {Line("00001", 187, 1)});
    WriteEmployees({});
    s = PrintIrregularIncome("03", "2026");
    EXPECT_EQ(s.error(), "Neexistuje soubor pracovníků"_cp);
    EXPECT_FALSE(Exists("MZ87.TXT"));
    // A damaged month file is refused by name, and its lock is not kept.
    SetUp();
    Write("data/ml.dta", std::string(50, 'x'));
    s = PrintIrregularIncome("03", "2026");
    EXPECT_NE(s.error().find("ml.dta"), std::string::npos) << s.error();
    EXPECT_EQ(WhoHoldsFile(DataPath("ml.dta")), "");
}

}  // namespace
}  // namespace zido::testing
