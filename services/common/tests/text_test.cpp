#include "services/common/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "services/cp.h"

using namespace zido;

namespace {

// UTF-8 test input written as u8 literals.
std::string Utf8(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

std::string AllBytes() {
    std::string s(256, '\0');
    for (int b = 0; b < 256; ++b) s[b] = static_cast<char>(b);
    return s;
}

TEST(TextRepeat, CountsAreClampedAndWrapped) {
    struct Case {
        std::string got, want;
    };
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
    EXPECT_EQ(PadText("7", 'P', '0', 3), "007");
}

TEST(TextOverwrite, WritesInPlaceAndAppendsBeyondTheEnd) {
    struct Case {
        std::string target, text;
        int p;
        std::string want;
    };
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
    for (Case c : cases) {
        OverwriteAt(c.target, c.text, c.p);
        EXPECT_EQ(c.target, c.want) << c.text << " at " << c.p;
    }
}

TEST(TextLetters, UpperCaseAndPlainLetters) {
    struct Case {
        std::string got, want;
    };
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

TEST(TextUtf8, DecodesToCodePage1250) {
    struct Case {
        std::string utf8, want;
    };
    const Case cases[] = {
        {"\xC3\xA1", "á"_cp},
        {"\xC4\xBD", "Ľ"_cp},
        {"\xC5\xBE", "ž"_cp},
        {"\xC3\xA2", "â"_cp},                   // in the code page, so it comes back
        {"\xC3\xA0", " "},                       // à is not
        {"a\xC5", "a "},                         // lone lead byte at the end
        {"\xE2\x82\xAC 5", "€ 5"_cp},
        {"\xE2\x80\x9E" "x" "\xE2\x80\x9C", "„x“"_cp},
        {"\xC2\xA7\xC2\xA0", "§"_cp + "\xA0"},
        {"\xC2\x81", "\x81"},                    // the empty positions carry C1 controls
        {"\xC2\x80", " "},
        {"\xE2\x82", " "},                       // cut-off sequence: one blank
        {"\xE2\x82" "A", " A"},
        {"\xF0\x9F\x98\x80!", " !"},             // a character outside the code page
        {"\x80" "a" "\xFF", " a "},              // stray bytes
        {"\xC0\xAF", "  "},                      // overlong forms are malformed
        {"\xE0\x80\xA7", "   "},
        {"\xED\xA0\x80", "   "},                 // surrogate
        {"\xF4\x90\x80\x80", "    "},             // above 10FFFF
        {Utf8(u8"Žluťoučký kůň úpěl"), "Žluťoučký kůň úpěl"_cp},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1250(c.utf8), c.want) << c.utf8;
}

TEST(TextUtf8, EncodesEveryByte) {
    struct Case {
        std::string text, want;
    };
    const Case cases[] = {
        {"Žluťoučký"_cp, Utf8(u8"Žluťoučký")},
        {"áäéíóöúüýÁÄÉÍÓÖÚÜÝčďěČĎĚĽľňřšťůžŇŘŠŤŮŽ"_cp,
         Utf8(u8"áäéíóöúüýÁÄÉÍÓÖÚÜÝčďěČĎĚĽľňřšťůžŇŘŠŤŮŽ")},
        {"§"_cp, "\xC2\xA7"},
        {"€"_cp, "\xE2\x82\xAC"},
        {"\x81", "\xC2\x81"},
        {"abc\r\n\t", "abc\r\n\t"},
        {std::string("\0", 1), std::string("\0", 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp1250ToUtf8(c.text), c.want);
}

TEST(TextUtf8, AllBytesRoundTripThroughWellFormedUtf8) {
    const std::string all = AllBytes();
    const std::string utf8 = Cp1250ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1250(utf8), all);
    for (int b = 0; b < 256; ++b) {
        const std::string one = Cp1250ToUtf8(std::string(1, static_cast<char>(b)));
        std::size_t i = 0;
        const long cp = DecodeUtf8(one.data(), one.size(), i);
        EXPECT_EQ(i, one.size()) << b;
        EXPECT_EQ(Cp1250ByteOf(static_cast<char32_t>(cp)), b);
    }
}

TEST(TextUtf8, RandomBytesNeverBreakTheDecoder) {
    std::mt19937 rng(20260115);
    std::uniform_int_distribution<int> len(0, 40), byte(0, 255), kind(0, 3);
    for (int round = 0; round < 4000; ++round) {
        std::string in;
        for (int n = len(rng); n > 0; --n) {
            // Lean towards lead and continuation bytes so sequences occur.
            int b = byte(rng);
            if (kind(rng) == 0) b = 0x80 | (b & 0x3F);
            else if (kind(rng) == 0) b = 0xC2 + b % 0x33;
            in += static_cast<char>(b);
        }
        const std::string out = Utf8ToCp1250(in);
        ASSERT_LE(out.size(), in.size());
        ASSERT_EQ(Utf8ToCp1250(Cp1250ToUtf8(out)), out);
    }
}

TEST(TextCp852, ConvertsTowardsCodePage852) {
    struct Case {
        std::string text, want;
    };
    const Case cases[] = {
        {"ěščřžýáíéúůóňďťĚŠČŘŽÝÍÉÚŇĎŤÓÁ"_cp,
         "\xD8\xE7\x9F\xFD\xA7\xEC\xA0\xA1\x82\xA3\x85\xA2\xE5\xD4\x9C"
         "\xB7\xE6\xAC\xFC\xA6\xED\xD6\x90\xE9\xD5\xD2\x9B\xE0\xB5"},
        {"ĽľäôöüÖÜß§°"_cp, "\x95\x96\x84\x93\x94\x81\x99\x9A\xE1\xF5\xF8"},
        {"abc 123\r\n", "abc 123\r\n"},
        // Characters code page 852 lacks, and the empty positions.
        {"€‚„…†‡‰‹‘’“”•–—™›¦©®±µ¶"_cp, std::string(23, ' ')},
        {"\x81\x83\x88\x90\x98", "     "},
        // The five rows earlier versions wrote this way.
        {"\xA0\xA4\xAC\xB7\xFF", "\xAA  \xFA "},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp1250ToCp852(c.text), c.want);
}

TEST(TextCp852, ConvertsBackEveryCommonCharacter) {
    struct Case {
        std::string cp852, want;
    };
    const Case cases[] = {
        {"\xD8\xE7\x9F\xFD\xA7\xEC\xA0\xA1\x82\xA3\x85\xA2\xE5\xD4\x9C"
         "\xB7\xE6\xAC\xFC\xA6\xED\xD6\x90\xE9\xD5\xD2\x9B\xE0\xB5",
         "ěščřžýáíéúůóňďťĚŠČŘŽÝÍÉÚŇĎŤÓÁ"_cp},
        {"\x95\x96\x84\x93\x94\x81\x99\x9A\xE1\xF5\xF8", "ĽľäôöüÖÜß§°"_cp},
        {"\xFF\xCF\xAA\xFA", "\xA0" + "¤¬˙"_cp},
        // Box drawing and the like have no character in code page 1250.
        {"\xB0\xB3\xC4\xC5\xDB\xFE", "\xB0\xB3\xC4\xC5\xDB\xFE"},
        {"abc\r\n", "abc\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp852ToCp1250(c.cp852), c.want);
}

TEST(TextCp852, CommonCharactersRoundTrip) {
    const std::string special = "\xA0\xA4\xAC\xB7\xFF";  // rows kept as earlier versions wrote them
    int common = 0;
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string dos = Cp1250ToCp852(one);
        if (special.find(one) != std::string::npos || (dos == " " && b != ' ')) continue;
        EXPECT_EQ(Cp852ToCp1250(dos), one) << std::hex << b;
        ++common;
    }
    EXPECT_EQ(common, 128 + 128 - 28 - 5);  // all but the missing characters and the five rows
}

TEST(TextKamenicky, ConvertsBothWays) {
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {KamenickyToCp1250("\x80\x82\x83\x85\x86\x87\x88\x89\x8B\x8F\x90\x91\x92\x94\x95\x96\x97"
                           "\x98\x99\x9A\x9B\x9D\x9E\x9F\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA8\xA9"),
         "ČéďĎŤčěĚÍÁÉžŽöÓůÚýÖÜŠÝŘťáíóúňŇŮšř"_cp},
        {KamenickyToCp1250("\xB3\xB6\xB9\xBA\xC3\xC5\xC7\xCE"), "||||||||"},
        {KamenickyToCp1250("\xBB\xBC\xC0\xC1\xC2\xC4\xC8\xC9\xCA\xCD\xCF\xD1\xD8"), "-------------"},
        {KamenickyToCp1250("\xBF\xDA"), "  "},
        {KamenickyToCp1250("abc\x81\x84\x93\xB0\xDB\xFF"), "abc\x81\x84\x93\xB0\xDB\xFF"},
        {Cp1250ToKamenicky("ŠŤŽšťžÁČÉĚÍĎŇÓŘŮÚÝáčéěíďňóřůúý"_cp),
         "\x9B\x86\x92\xA8\x9F\x91\x8F\x80\x90\x89\x8B\x85\xA5\x95\x9E\xA6\x97\x9D"
         "\xA0\x87\x82\x88i\x83\xA4\xA2\xA9\x96\xA3\x98"},
        {Cp1250ToKamenicky("abc öÖÜĽ€"_cp), "abc öÖÜĽ€"_cp},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextKamenicky, LettersOfBothDirectionsRoundTrip) {
    // í goes to a plain i for printers and does not come back.
    const std::string letters = "ŠŤŽšťžÁČÉĚÍĎŇÓŘŮÚÝáčéěďňóřůúý"_cp;
    for (char c : letters) {
        const std::string one(1, c);
        EXPECT_EQ(KamenickyToCp1250(Cp1250ToKamenicky(one)), one);
        const std::string dos = Cp1250ToKamenicky(one);
        EXPECT_EQ(Cp1250ToKamenicky(KamenickyToCp1250(dos)), dos);
    }
}

TEST(TextSortKey, SortsByTheCzechAlphabet) {
    struct Case {
        std::string before, after;
    };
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
    EXPECT_EQ(CzechSortKey("Chrudim").size(), 7u);
}

TEST(TextSortKey, OrderTableIsAPermutationKeepingLowBytes) {
    const std::string key = CzechSortKey(AllBytes());
    ASSERT_EQ(key.size(), 256u);
    for (int b = 0; b <= 0x40; ++b) EXPECT_EQ(static_cast<unsigned char>(key[b]), b);
    std::string sorted = key;
    std::sort(sorted.begin(), sorted.end(),
              [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
    EXPECT_EQ(sorted, AllBytes());
}

}  // namespace
