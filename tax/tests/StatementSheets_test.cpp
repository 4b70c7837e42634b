// The rules of the advance-tax statement's sheets over their texts: the
// prefill from the monthly rows, the recomputation of the totals and the
// names of the value files.
#include "tax/StatementSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "services/cp.h"
#include "tax/tests/statement_texts.h"
#include "services/tests/cat.h"

namespace zido {
namespace {

using zido::testing::Cat;

using MapTexts = testing::MapStatementTexts;

// The month is stored as two digits, so 3 becomes "03" and 13 becomes "13". The record is
// value-initialised, which leaves the amounts and the note for each test to set.
tMonthDataRecord MonthRow(int m) {
    tMonthDataRecord r{};
    r.month = Cat(m < 10 ? "0" : "", m);
    return r;
}

// The rows are built for months 1 to 12 and only column 4 is filled. The texts then show that a
// refund is entered under the month after its own, while December stays at "12".
TEST(StatementSheets, RefundLinesCarryTheFollowingMonthAndTheSumHoldsThemAll) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, long double>> refunds;  // month, column 4
        std::vector<std::string> months;                   // emv1..3
        std::vector<std::string> amounts;                  // ec1..3
        std::string sum;
    };
    // The first case has four refunds for three lines: 100 + 300 + 400 + 1100 = 1900, so
    // November's 1100 appears in the sum though it gets no line. The last case shows the sign
    // written behind the figure, in the column that a positive amount leaves blank.
    const Case cases[] = {
        {"January, March, April, November",
         {{1, 100}, {3, 300}, {4, 400}, {11, 1100}},
         {"02", "04", "05"},
         {"       100 ", "       300 ", "       400 "},
         "      1900 "},
        {"December reports as November does", {{11, 50}, {12, 70}}, {"12", "12", ""}, {"        50 ", "        70 ", ""},
         "       120 "},
        {"a refund of minus 20", {{2, -20}}, {"03", "", ""}, {"        20-", "", ""}, "        20-"},
    };
    for (const Case& c : cases) {
        std::vector<tMonthDataRecord> rows;
        for (int m = 1; m <= 12; ++m) rows.push_back(MonthRow(m));
        // The index m - 1 holds only because the rows were pushed in month order from 1.
        for (const auto& [m, amount] : c.refunds) rows[m - 1].column4 = Real48(amount);
        MapTexts t;
        PrefillFirstPart(rows, t);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(t.Get(1, "emv" + std::to_string(k)), c.months[k - 1]) << c.what << k;
            EXPECT_EQ(t.Get(1, "ec" + std::to_string(k)), c.amounts[k - 1]) << c.what << k;
        }
        EXPECT_EQ(t.Get(1, "eprepl"), c.sum) << c.what;
    }
}

// Three things are checked on short row lists: a note of "-1500" gives a positive total, a row of
// month 13 adds nothing, and a total of nought leaves the box as it was.
TEST(StatementSheets, TheBonusTotalTurnsTheSignAndANoughtLeavesItAlone) {
    std::vector<tMonthDataRecord> rows{MonthRow(3), MonthRow(7), MonthRow(13)};
    rows[0].bonusNote = "-1500";
    rows[2].bonusNote = "999";  // no month: changes nothing
    rows[2].column1 = Real48(5.0L);
    MapTexts t;
    PrefillFirstPart(rows, t);
    EXPECT_EQ(t.Get(1, "ebonus"), "      1500 ");
    // Four blanks mean that the prefill wrote the box. The empty text of e131 below is what the
    // map returns for a name never set, so month 13 reached no box of its own.
    EXPECT_EQ(t.Get(1, "em3"), "    ");
    EXPECT_EQ(t.Get(2, "e131"), "");

    // A fresh map is needed here, since the first one already holds 1500 in ebonus and could not
    // show that the box was left untouched.
    rows[0].bonusNote = "0";
    MapTexts kept;
    kept.Set(1, "ebonus", "typed");
    PrefillFirstPart(rows, kept);
    EXPECT_EQ(kept.Get(1, "ebonus"), "typed");
}

// The typed boxes and the computed totals live in the same map, so each later pass changes one
// typed box and recomputes over the earlier results.
TEST(StatementSheets, TheRecomputationFollowsTheColumnsAndRecapitulates) {
    MapTexts t;
    t.Set(2, "e11", "5000");
    t.Set(2, "e13kc", "0");
    t.Set(2, "e14", "1000");
    t.Set(2, "e15", "200");
    t.Set(3, "e16", "0");
    t.Set(3, "e17", "50");
    t.Set(2, "e21", "700");
    t.Set(3, "ekc1", "3800");
    t.Set(3, "ekc2", "700");
    t.Set(4, "e3", "");
    t.Set(4, "e5", "");
    RecomputeStatement(t);
    // The deductions of the first month less its e17: 1000 + 200 - 50 = 1150.
    EXPECT_EQ(t.Get(3, "l18"), "          1150");
    EXPECT_EQ(t.Get(3, "l19"), "          3800");
    EXPECT_EQ(t.Get(3, "l28"), std::string(14, ' '));  // a 0 shows blank
    EXPECT_EQ(t.Get(3, "l29"), "           700");
    // Column totals add both months: 5000 + 700 = 5700 here, and 3800 + 700 = 4500 in l9. Sheet 4
    // repeats them in boxes of another width, so the padding matters to the comparison.
    EXPECT_EQ(t.Get(2, "l1"), "        5700");
    EXPECT_EQ(t.Get(3, "l8"), "         1150");
    EXPECT_EQ(t.Get(3, "l9"), "         4500");
    EXPECT_EQ(t.Get(4, "l1"), "        5700");
    EXPECT_EQ(t.Get(4, "l11"), "        4500");
    // 5700 - 1000 - 200 + 50 = 4550; paid 4500, then 4600.
    EXPECT_EQ(t.Get(4, "lrek"), "        4550");
    t.Set(3, "ekc1", "3900");
    RecomputeStatement(t);
    // The difference is what was paid less the recapitulation: 3900 + 700 - 4550 = 50.
    EXPECT_EQ(t.Get(4, "lrozdil"), "       50");
    // Paid what the recapitulation says: a single 0 in the last of nine.
    t.Set(3, "ekc1", "3850");
    RecomputeStatement(t);
    EXPECT_EQ(t.Get(4, "lrozdil"), "        0");
}

// The year file takes the last three digits of the year as its extension. A set name has its
// extension replaced or added, and a dot in a folder name, as in a.b, does not count as one.
TEST(StatementSheets, TheFileNames) {
    EXPECT_EQ(StatementYearFile(2025), "mzvd.025");
    EXPECT_EQ(StatementYearFile(2024), "mzvd.024");
    EXPECT_EQ(StatementSetName("vyuct.txt"), "vyuct.rzd");
    EXPECT_EQ(StatementSetName("vyuct"), "vyuct.rzd");
    EXPECT_EQ(StatementSetName("c:\\a.b\\vyuct"), "c:\\a.b\\vyuct.rzd");
    EXPECT_EQ(kStatementDefaultSet.find(':'), std::string_view::npos);
}

// The load keys must hold more than the save keys: a heading box that is never saved has to be
// named on loading, or the text of the previous set would stay in it.
TEST(StatementSheets, ALoadedSetEmptiesTheHeadingBoxesItDoesNotHold) {
    const std::vector<std::string> load = StatementLoadKeys(1);
    const std::vector<std::string> save = StatementSaveKeys(1);
    for (const char* k : {"ekod", "edatum"}) {
        EXPECT_NE(std::find(load.begin(), load.end(), k), load.end()) << k;
        EXPECT_EQ(std::find(save.begin(), save.end(), k), save.end()) << k;
    }
    EXPECT_EQ(StatementSaveKeys(2).size(), 72u);
    EXPECT_EQ(StatementSaveKeys(3).size(), 72u);
}

}  // namespace
}  // namespace zido
