// The payslips in their four layouts, with the total payslips, the wage-cost
// estimate and the name index, against expected reports; the protocols and
// the index file; the printed PDF.
#include <gtest/gtest.h>

#include <cstdio>

#include "net/tests/pay_fixture.h"
#include "services/common/fileops.h"
#include "ui/pozri/Pozri_.h"
#include "ui/tests/dialog_support.h"

namespace zido::testing {
namespace {

class Payslips : public PayTest {
protected:
    void ExpectReport(const std::string& expected) {
        std::vector<std::string> actual = Report("MZ71.TXT");
        while (!actual.empty() && actual.back().empty()) actual.pop_back();
        const std::vector<std::string> want = ExpectedLines(expected);
        EXPECT_EQ(actual, want) << expected;
    }
};

TEST_F(Payslips, EachLayoutLineForLine) {
    struct Case {
        PayslipChoice choice;
        std::string expected;
    };
    const Case cases[] = {
        {{PayslipLayout::kSingle, 1}, "MZ71_single.expected"},
        {{PayslipLayout::kSingle, 2}, "MZ71_single_two.expected"},
        {{PayslipLayout::kDouble, 1}, "MZ71_double.expected"},
        {{PayslipLayout::kFourPerSheet, 2}, "MZ71_four.expected"},
        {{PayslipLayout::kTwoSideBySide, 1}, "MZ71_two.expected"},
    };
    WriteMonth();
    for (const Case& c : cases) {
        ASSERT_TRUE(PrintPayslipsAs(run, c.choice).ok()) << c.expected;
        ExpectReport(c.expected);
    }
}

}  // namespace
}  // namespace zido::testing
