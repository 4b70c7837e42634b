// The proposal of the next personal number of a series, over the keys of
// the file in any order.
#include <gtest/gtest.h>

#include "employees/PersonalNumbers.h"

namespace zido {
namespace {

TEST(PersonalNumbers, TheNextFreeNumberOfTheSeries) {
    struct Case {
        std::string what;
        std::string prefix;
        std::vector<std::string> keys;
        std::optional<std::string> proposal;
    } cases[] = {
        {"a gap is filled", "A", {"00001", "A0001", "A0002", "A0005", "B0001"}, "A0003"},
        {"after the last of the series", "A", {"00007", "A0001", "A0002", "A0003"}, "A0004"},
        {"a full series", "ABCD", {"ABCD9"}, std::nullopt},
        // The card refuses 00000: a series begins at 1.
        {"no prefix, an empty file", "", {}, "00001"},
        {"a series without a number yet", "K", {"00001", "A0001"}, "K0001"},
        {"a prefix of four characters on an empty file", "ABCD", {}, "ABCD1"},
        {"no prefix, a file of other series only", "", {"A0001", "B0002"}, "00001"},
        {"no prefix", "", {"00001", "00002", "00004"}, "00003"},
        // Not assumed in key order: another station's appended record
        // stands at the end, and a deleted record (key 00000, left out by
        // the caller) kept its place in the middle.
        {"another station's append at the end", "", {"00001", "00002", "00004", "00003"}, "00005"},
        {"a deleted record's place", "", {"00001", "00002", "00004", "00005"}, "00003"},
        {"the series starts above 1", "A", {"A0005", "A0006"}, "A0007"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProposePersonalNumber(c.prefix, c.keys), c.proposal) << c.what;
}

TEST(PersonalNumbers, ThePrefixIsUpperCasedWithoutBlanks) {
    EXPECT_EQ(SeriesPrefix("a b "), "AB");
    EXPECT_EQ(SeriesPrefix(" x"), "X");
    EXPECT_EQ(SeriesPrefix("abcdef"), "ABCD");
    EXPECT_EQ(SeriesPrefix("    "), "");
}

}  // namespace
}  // namespace zido
