// The code-page conversions: UTF-8, code page 852 and Kamenický to and from
// code page 1250.
#include "services/codepage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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

TEST(CodePageUtf8, DecodesToCodePage1250) {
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

TEST(CodePageUtf8, EncodesEveryByte) {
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

TEST(CodePageUtf8, AllBytesRoundTripThroughWellFormedUtf8) {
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

TEST(CodePageUtf8, RandomBytesNeverBreakTheDecoder) {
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

TEST(CodePage852, ConvertsTowardsCodePage852) {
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

TEST(CodePage852, ConvertsBackEveryCommonCharacter) {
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

TEST(CodePage852, CommonCharactersRoundTrip) {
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

// The frames and rules of reports (the DOS code page's line-drawing bytes
// kept in code page 1250 text) show as lines; the same bytes within words
// stay letters.
TEST(CodePageDrawn, FramesBecomeLinesAndLettersStay) {
    struct Case {
        std::string cp1250, utf8;
    };
    const Case cases[] = {
        {"\xC9\xCD\xCD\xCD\xBB", Utf8(u8"╔═══╗")},
        {"\xC8\xCD\xCD\xBC", Utf8(u8"╚══╝")},
        {"\xC7\xC4\xC4\xC4\xB6", Utf8(u8"╟───╢")},
        {"\xC9\xCD\xCB\xCD\xBB", Utf8(u8"╔═╦═╗")},
        // A frame round a line that begins with a letter of the same byte.
        {std::string("\xBA") + "Číslo účtu   "_cp + "\xB3" + "kód b."_cp + "\xB3" + "\xBA", Utf8(u8"║Číslo účtu   │kód b.│║")},
        {"\xDA\xC4\xC4\xBF 12 \xB3", Utf8(u8"┌──┐ 12 │")},
        // Letters: Czech words, a Polish name, a single "Í".
        {"ČÍSLO ÚČTU PŘÍJEMCE, Ú Ů Á É Í Č Ä"_cp, Utf8(u8"ČÍSLO ÚČTU PŘÍJEMCE, Ú Ů Á É Í Č Ä")},
        {"Michał Kowalski"_cp, Utf8(u8"Michał Kowalski")},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp1250ToUtf8Drawn(c.cp1250), c.utf8) << c.utf8;
}

TEST(CodePageKamenicky, ConvertsBothWays) {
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

TEST(CodePageKamenicky, LettersOfBothDirectionsRoundTrip) {
    // í goes to a plain i for printers and does not come back.
    const std::string letters = "ŠŤŽšťžÁČÉĚÍĎŇÓŘŮÚÝáčéěďňóřůúý"_cp;
    for (char c : letters) {
        const std::string one(1, c);
        EXPECT_EQ(KamenickyToCp1250(Cp1250ToKamenicky(one)), one);
        const std::string dos = Cp1250ToKamenicky(one);
        EXPECT_EQ(Cp1250ToKamenicky(KamenickyToCp1250(dos)), dos);
    }
}

}  // namespace
