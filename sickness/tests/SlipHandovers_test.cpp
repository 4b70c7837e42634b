#include "sickness/SlipHandovers.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_line.h"

namespace zido::testing {
namespace {

namespace lf = line_field;

TEST(SlipIntoLine, TheKeysFollowTheKind) {
    struct tCase {
        std::string kind, daysKey, totalKey, calendarKey;
    };
    const tCase cases[] = {{"NEMOC", "008", "230", "007"}, {"KARAN", "008", "230", "007"},
                           {"OCR  ", "015", "232", "014"}, {"MAT.D", "010", "233", "009"}};
    for (const tCase& c : cases) {
        tSickSlip2008 s{};
        s.slipNo = "0000012";
        s.kind = c.kind;
        s.fromDate = "05032008";
        s.toDate = "14032008";
        s.workingDays = Real48(8);
        s.calendarDays = Real48(10);
        s.total = Real48(2688);
        tFakeLine line;
        line.texts[lf::PairKey(1)] = "101";  // another field stays
        TakeSlipIntoLine(s, line);
        EXPECT_EQ(line.Text(lf::kFromTo), "0514") << c.kind;
        EXPECT_EQ(line.Text(lf::kDaysKey), c.daysKey) << c.kind;
        EXPECT_EQ(line.Text(lf::kDays), LineFieldText(lf::kDays, 8)) << c.kind;
        EXPECT_EQ(line.Text(lf::PairKey(6)), c.totalKey) << c.kind;
        EXPECT_EQ(line.Text(lf::PairAmount(6)), LineFieldText(lf::PairAmount(6), 2688)) << c.kind;
        EXPECT_EQ(line.Text(lf::PairKey(8)), c.calendarKey) << c.kind;
        EXPECT_EQ(line.Text(lf::PairAmount(8)), LineFieldText(lf::PairAmount(8), 10)) << c.kind;
        EXPECT_EQ(line.Text(lf::kSickSlip), LineFieldText(lf::kSickSlip, 12)) << c.kind;
        EXPECT_EQ(line.Text(lf::PairKey(1)), "101") << c.kind;
    }
}

}  // namespace
}  // namespace zido::testing
