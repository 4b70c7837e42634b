/*
 * Pins down the text helpers on code page 1250 strings: repeating, cutting, padding, overwriting,
 * letter case, diacritics and the Czech sort order. Most tests run a table of inputs and expected
 * results through one check, so a new rule is usually one more row. The rows at the edges, such as
 * zero or negative counts and empty texts, hold behaviour that callers may rely on.
 */
#include "services/common/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "services/cp.h"

using namespace zido;

namespace {

// The length is given up front because the text contains a zero byte. The bytes stand in rising
// order, so the result also serves as the expected sorted text.
std::string AllBytes() {
    std::string s(256, '\0');
    for (int b = 0; b < 256; ++b) s[b] = static_cast<char>(b);
    return s;
}

TEST(TextRepeat, CountsAreClampedAndWrapped) {
    struct Case {
        std::string got, want;
    };
    // Both functions stop at 255 but treat a negative count differently. RepeatChar takes -1 as
    // nothing, while Spaces first reduces the count to 16 bits: -1 becomes 65535 and is then cut
    // to 255, and 65537 becomes 1.
    const Case cases[] = {
        {RepeatChar(3, 'x'), "xxx"},
        {RepeatChar(0, 'x'), ""},
        {RepeatChar(-1, 'x'), ""},
        {RepeatChar(255, '-'), std::string(255, '-')},
        {RepeatChar(256, '-'), std::string(255, '-')},
        {Spaces(5), "     "},
        {Spaces(0), ""},
        {Spaces(300), std::string(255, ' ')},
        {Spaces(-1), std::string(255, ' ')},
        {Spaces(65536), ""},    // the count is a 16-bit word
        {Spaces(65537), " "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextBlanks, CuttingKeepsEverythingButBlanks) {
    struct Case {
        std::string (*f)(std::string_view);
        std::string in, want;
    };
    // CutZeros drops zeros and blanks in front, even when mixed, and blanks at the end, but keeps
    // a zero inside: "0102" gives "102". ZerosToBlanks keeps the length and changes only zeros at
    // the very start, so " 012" stays as it is.
    const Case cases[] = {
        {CutBlanksRight, "  ab c  ", "  ab c"},
        {CutBlanksRight, "ab\t", "ab\t"},  // only the blank counts
        {CutBlanksRight, "   ", ""},
        {CutBlanksLeft, "  ab c  ", "ab c  "},
        {CutBlanksLeft, "\tab", "\tab"},
        {CutBlanks, "  ab c  ", "ab c"},
        {CutBlanks, "", ""},
        {RemoveBlanks, " a b  c ", "abc"},
        {CutZeros, " 00 12 ", "12"},
        {CutZeros, "0000", ""},
        {CutZeros, "0102", "102"},
        {CutZeros, "  ", ""},
        {ZerosToBlanks, "00120", "  120"},
        {ZerosToBlanks, " 012", " 012"},
        {ZerosToBlanks, "000", "   "},
        {DigitsOnly, "12a-3 4/", "1234"},
        {DigitsOnly, "abc", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(c.in), c.want) << '[' << c.in << ']';
}

TEST(TextBlanks, NonDigitIsAnythingButDigitsAndBlanks) {
    struct Case {
        std::string in;
        bool want;
    };
    const Case cases[] = {
        {"", false}, {"123", false}, {" 1 2 ", false}, {"12a", true}, {"1-2", true}, {"1\t2", true},
    };
    for (const Case& c : cases) EXPECT_EQ(HasNonDigit(c.in), c.want) << '[' << c.in << ']';
}

TEST(TextPad, FillsCutsAndAligns) {
    struct Case {
        std::string text;
        char side;
        std::string fill;
        int n;
        std::string want;
    };
    // 'L' aligns to the left and 'P' to the right, in either case of the letter; another side
    // gives an empty text. A text that is too long keeps its aligned end: of "123456" in 4 places,
    // 'P' leaves "3456" and 'L' leaves "1234". A longer fill is cut at the outer edge, so "xyxyab"
    // in 5 places becomes "yxyab".
    const Case cases[] = {
        {"  ab", 'L', " ", 5, "ab   "},
        {"12", 'P', "0", 5, "00012"},
        {"123456", 'P', " ", 4, "3456"},
        {"123456", 'L', " ", 4, "1234"},
        {"ab  ", 'l', ".", 6, "ab  .."},
        {"ab  ", 'p', ".", 4, "..ab"},
        {"  ab", 'p', " ", 5, "   ab"},  // only the side being filled is cut
        {"ab", 'L', "xy", 5, "abxyx"},
        {"ab", 'P', "xy", 5, "yxyab"},
        {"ab", 'L', " ", 0, ""},
        {"ab", 'P', " ", -3, ""},
        {"ab", 'L', "", 4, "ab  "},  // an empty fill would never end
        {"ab", 'R', " ", 5, ""},
        {"ab", 'x', " ", 5, ""},
        {"ab", ' ', " ", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadText(c.text, c.side, c.fill, c.n), c.want) << c.text << ' ' << c.side << ' ' << c.n;
    // Here the fill is a single character and not a string.
    EXPECT_EQ(PadText("7", 'P', '0', 3), "007");
}

TEST(TextOverwrite, WritesInPlaceAndAppendsBeyondTheEnd) {
    struct Case {
        std::string target, text;
        int p;
        std::string want;
    };
    // Positions count from 1: "XY" at 3 replaces the c and d of "abcdef". A position beyond the
    // end appends without a gap, and one below 1 changes nothing.
    const Case cases[] = {
        {"abcdef", "XY", 3, "abXYef"},
        {"abc", "XY", 3, "abXY"},
        {"abc", "XY", 6, "abcXY"},
        {"abc", "XY", 1, "XYc"},
        {"", "XY", 1, "XY"},
        {"abc", "", 2, "abc"},
        {"abc", "XY", 0, "abc"},
        {"abc", "XY", -4, "abc"},
    };
    // The case is taken by value because OverwriteAt changes its target in place and the table is
    // constant.
    for (Case c : cases) {
        OverwriteAt(c.target, c.text, c.p);
        EXPECT_EQ(c.target, c.want) << c.text << " at " << c.p;
    }
}

TEST(TextLetters, UpperCaseAndPlainLetters) {
    struct Case {
        std::string got, want;
    };
    // Only part of the alphabet is converted, and the rows fix which part. UpperCz leaves letters
    // such as ů, ň, ť and ď alone, so "čaj ůňa" becomes "ČAJ ůňA". StripDiacritics does convert
    // those but leaves Ľ, Ä, ä and ô.
    const Case cases[] = {
        {UpperCz("čaj ůňa"_cp), "ČAJ ůňA"_cp},
        {UpperCz("abcxyz 09áéíúýóěřščž"_cp), "ABCXYZ 09ÁÉÍÚÝÓĚŘŠČŽ"_cp},
        {UpperCz("ůňťďäöüľĺô"_cp), "ůňťďäöüľĺô"_cp},
        {UpperCz("ABC Ž"_cp), "ABC Ž"_cp},
        {StripDiacritics("ŠŤŽšťžľÁĹČÉĚÍĎŇÓÖŘŮÚÜÝ"_cp), "STZstzlALCEEIDNOORUUUY"},
        {StripDiacritics("áĺčéěíďňóöřůúüý"_cp), "alceeidnooruuuy"},
        {StripDiacritics("ĽÄäô"_cp), "ĽÄäô"_cp},
        {StripDiacritics("Žluťoučký kůň, 120 Kč"_cp), "Zlutoucky kun, 120 Kc"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextSortKey, SortsByTheCzechAlphabet) {
    struct Case {
        std::string before, after;
    };
    // Each row holds two neighbours in the wanted order. CH counts as one letter between H and I,
    // but only at its first place in the text: in "chch" the second pair is compared as a plain c,
    // which puts it before the d of "chd".
    const Case cases[] = {
        {"Hustopeče"_cp, "Chrudim"},
        {"Chrudim", "Ivančice"_cp},
        {"Cvikov", "Čáslav"_cp},
        {"azalka", "Ábel"_cp},
        {"Ábel"_cp, "Brno"},
        {"Brno", "Cvikov"},
        {"Hz", "CH"},
        {"CH", "Ch"},
        {"Ch", "ch"},
        {"ch", "I"},
        {"cH", "d"},      // cH is no CH
        {"chch", "chd"},  // only the first ch counts
        {"Novák"_cp, "novák"_cp},
        {"Dvorský"_cp, "Dvořák"_cp},
        {"Rybář"_cp, "Řehoř"_cp},
        {"Sova", "Šafr"_cp},
        {"Zeman", "Žák"_cp},
        {"Nováková"_cp, "Novákův"_cp},
        {"12", "A"},
        {"Jan Novák"_cp, "JanNovák"_cp},
        {"žába"_cp, "[x"},  // punctuation above 40 follows the letters
        {"", "A"},
    };
    for (const Case& c : cases)
        EXPECT_LT(CzechSortKey(c.before), CzechSortKey(c.after)) << c.before << " < " << c.after;
    EXPECT_EQ(CzechSortKey(""), "");
    // The key is as long as the text: treating Ch as one letter does not shorten it.
    EXPECT_EQ(CzechSortKey("Chrudim").size(), 7u);
}

TEST(TextSortKey, OrderTableIsAPermutationKeepingLowBytes) {
    // In this text c is followed by d, so the rule for ch does not apply and each key byte shows
    // the place of a single character.
    const std::string key = CzechSortKey(AllBytes());
    ASSERT_EQ(key.size(), 256u);
    for (int b = 0; b <= 0x40; ++b) EXPECT_EQ(static_cast<unsigned char>(key[b]), b);
    std::string sorted = key;
    // Compared as unsigned, since char may be signed and would put the bytes from 0x80 up first.
    // The sorted key equals all 256 values only if no two characters share a place.
    std::sort(sorted.begin(), sorted.end(),
              [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
    EXPECT_EQ(sorted, AllBytes());
}

}  // namespace
