#include "services/common/fieldlists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "platform/os/clock.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/real48.h"
#include "services/tests/cat.h"

namespace zido {
namespace {

using zido::testing::Cat;

// ---------------------------------------------------------------------------
// Record bytes written by hand, as the field kinds store them.

std::string Str(std::string_view text, std::size_t width) {
    std::string s(1, static_cast<char>(text.size()));
    s += text;
    s.resize(width + 1, '\0');
    return s;
}

template <typename T>
std::string Raw(T v) {
    std::string s(sizeof v, '\0');
    std::memcpy(s.data(), &v, sizeof v);
    return s;
}

// A number field of a kind holding v.
std::string Number(PolKind kind, long double v) {
    switch (kind) {
        case kPolByte: return Raw(static_cast<std::uint8_t>(v));
        case kPolWord: return Raw(static_cast<std::uint16_t>(v));
        case kPolInt: return Raw(static_cast<std::int32_t>(v));
        case kPolReal6: return Raw(Real48(v));
        case kPolReal8: return Raw(static_cast<double>(v));
        case kPolAmount: return Raw(Curr::From(v).raw);
        default: return {};
    }
}

tPolField Field(PolKind kind, std::int32_t width) {
    tPolField f;
    f.name = "F";
    f.kind = kind;
    f.width = width;
    return f;
}

// ---------------------------------------------------------------------------
// Field conversions on records in memory.

TEST(PolConvertField, TextsAndDatesConvertByTheKindsOfBothFields) {
    const struct {
        PolKind in_kind;
        int in_width;
        std::string in_text;
        PolKind out_kind;
        int out_width;
        std::string out_text;  // the text stored; "-": the default is kept
    } cases[] = {
        // Resized texts are cut on the side opposite their alignment.
        {kPolText, 3, "ABC", kPolText, 5, "ABC  "},
        {kPolDigitsRight, 3, "ABC", kPolDigitsRight, 5, "00ABC"},
        {kPolTextRight, 5, "ABCDE", kPolTextRight, 3, "CDE"},
        {kPolText, 5, "ABCDE", kPolText, 3, "ABC"},
        {kPolDigitsLeft, 3, "123", kPolDigitsLeft, 5, "12300"},
        {kPolDigitsRight, 5, "12345", kPolDigitsRight, 3, "345"},
        {kPolTextRight, 3, "ABC", kPolTextRight, 5, "  ABC"},
        {kPolTextLower, 2, "ab", kPolTextLower, 4, "ab  "},
        {kPolTextRightLower, 4, "abcd", kPolTextRightLower, 2, "cd"},
        {kPolDigitsLeftLower, 1, "7", kPolDigitsLeftLower, 3, "700"},
        {kPolDigitsRightLower, 1, "7", kPolDigitsRightLower, 3, "007"},
        {kPolTextM, 4, "ABCD", kPolTextM, 2, "AB"},
        {kPolTextOther, 2, "AB", kPolTextOther, 4, "AB  "},
        // Same width: the text as it is stored, also when shorter.
        {kPolText, 5, "AB", kPolText, 5, "AB"},
        // A new mask letter keeps the text, fitted by the new kind.
        {kPolText, 3, "ABC", kPolTextRight, 5, "  ABC"},
        {kPolText, 5, "ABC  ", kPolDigitsRight, 5, "ABC  "},
        {kPolTextOther, 4, "1234", kPolTextM, 6, "1234  "},
        // Dates: the two-digit year by the century window.
        {kPolDate6, 6, "311299", kPolDate8, 8, "31121999"},
        {kPolDate6, 6, "150530", kPolDate8, 8, "15052030"},
        {kPolDate6, 6, "0101O5", kPolDate8, 8, "01012005"},
        {kPolDate6, 6, "0101l5", kPolDate8, 8, "01012015"},
        {kPolDate6, 6, "311299", kPolDate8Reversed, 8, "19991231"},
        {kPolDate6Reversed, 6, "991231", kPolDate8, 8, "31121999"},
        {kPolDate6Reversed, 6, "l51231", kPolDate8, 8, "31122015"},
        {kPolDate6Reversed, 6, "051231", kPolDate8Reversed, 8, "20051231"},
        {kPolDate6, 6, "      ", kPolDate8, 8, "        "},
        {kPolDate6Reversed, 6, "      ", kPolDate8Reversed, 8, "        "},
        {kPolDate6, 6, "311225", kPolDate6Reversed, 6, "251231"},
        {kPolDate6Reversed, 6, "251231", kPolDate6, 6, "311225"},
        {kPolDate8, 8, "31122025", kPolDate8Reversed, 8, "20251231"},
        {kPolDate8Reversed, 8, "20251231", kPolDate8, 8, "31122025"},
        {kPolTime6, 6, "123456", kPolTime6, 6, "123456"},
        {kPolDate6, 6, "010203", kPolDate6, 6, "010203"},
        // Pairs without a conversion keep the default.
        {kPolDate8, 8, "31122025", kPolDate6, 6, "-"},
        {kPolDate6, 6, "311225", kPolText, 6, "-"},
        {kPolText, 6, "311225", kPolDate6, 6, "-"},
        {kPolTime6, 6, "123456", kPolDate6, 6, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in_text + " " + std::to_string(c.in_kind) + " -> " + std::to_string(c.out_kind));
        tPolField in = Field(c.in_kind, c.in_width);
        tPolField out = Field(c.out_kind, c.out_width);
        out.offset = 2;  // not at the start, so that offsets are honoured
        const std::string input = Str(c.in_text, static_cast<std::size_t>(c.in_width));
        const std::string defaults = "##" + Str(std::string(static_cast<std::size_t>(c.out_width), '#'), c.out_width) + "##";
        std::string output = defaults;
        PolFieldResult r = PolConvertField(out, output.data(), in, input.data());
        if (c.out_text == "-") {
            EXPECT_EQ(r, PolFieldResult::KeptDefault);
            EXPECT_EQ(output, defaults);
        } else {
            EXPECT_EQ(r, PolFieldResult::Converted);
            EXPECT_EQ(output, "##" + Str(c.out_text, static_cast<std::size_t>(c.out_width)) + "##");
        }
    }
}

TEST(PolConvertField, NumbersWidenAndNeverWrap) {
    const struct {
        PolKind in_kind;
        long double in;
        PolKind out_kind;
        long double out;
        PolFieldResult result;
    } cases[] = {
        {kPolByte, 200, kPolWord, 200, PolFieldResult::Converted},
        {kPolByte, 255, kPolInt, 255, PolFieldResult::Converted},
        {kPolWord, 65535, kPolInt, 65535, PolFieldResult::Converted},
        {kPolWord, 40000, kPolReal6, 40000, PolFieldResult::Converted},
        {kPolInt, -5, kPolReal6, -5, PolFieldResult::Converted},
        {kPolInt, 2147483647, kPolReal6, 2147483647, PolFieldResult::Converted},
        {kPolReal6, 12.5L, kPolReal8, 12.5L, PolFieldResult::Converted},
        {kPolReal8, 1234.5L, kPolReal6, 1234.5L, PolFieldResult::Converted},
        {kPolReal6, 1234.56L, kPolAmount, 1234.56L, PolFieldResult::Converted},
        {kPolReal8, -0.12344L, kPolAmount, -0.1234L, PolFieldResult::Converted},
        {kPolReal8, 0.00016L, kPolAmount, 0.0002L, PolFieldResult::Converted},
        {kPolInt, -7, kPolInt, -7, PolFieldResult::Converted},
        {kPolAmount, 99.9999L, kPolAmount, 99.9999L, PolFieldResult::Converted},
        {kPolReal8, 1e300L, kPolReal6, 0, PolFieldResult::OutOfRange},
        {kPolReal8, 1e17L, kPolAmount, 0, PolFieldResult::OutOfRange},
        {kPolInt, 300, kPolByte, 0, PolFieldResult::KeptDefault},
        {kPolReal6, 2.5L, kPolInt, 0, PolFieldResult::KeptDefault},
        {kPolAmount, 1, kPolReal6, 0, PolFieldResult::KeptDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.in_kind) + " -> " + std::to_string(c.out_kind) + " of " +
                     std::to_string(static_cast<double>(c.in)));
        tPolField in = Field(c.in_kind, PolFieldSize(c.in_kind, 0));
        tPolField out = Field(c.out_kind, PolFieldSize(c.out_kind, 0));
        const std::string input = Number(c.in_kind, c.in);
        std::string output = Number(c.out_kind, 0);
        EXPECT_EQ(PolConvertField(out, output.data(), in, input.data()), c.result);
        EXPECT_EQ(output, Number(c.out_kind, c.out));
    }
    // The double that the 6-byte real cannot hold exactly goes to the nearest.
    tPolField in = Field(kPolReal8, 8), out = Field(kPolReal6, 6);
    const std::string tenth = Raw(0.1);
    std::string output(6, '\0');
    PolConvertField(out, output.data(), in, tenth.data());
    EXPECT_EQ(output, Raw(Real48(static_cast<long double>(0.1))));
}

// ---------------------------------------------------------------------------
// Lists and files.

class FieldLists : public testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
    }

    // Writes a field list into the program folder's "dlib" and gives its path.
    std::string List(const std::string& name, std::string_view text) {
        Write("prog/dlib/" + name, text);
        return ProgPath("\\dlib\\" + name);
    }
    std::string Data(const std::string& name) const { return Read("data/" + name); }
    bool NoWorkFile() const { return !Exists("data/prac.wrk") && !Exists("data/PRAC.WRK"); }

    os::ManualClock clock_{{2026, 8, 27, 14, 5, 33}};
    os::ScopedClock scoped_clock_{clock_};
};

TEST_F(FieldLists, AListGivesKindsSizesOffsetsAndKeys) {
    const struct {
        std::string line;
        PolKind kind;
        int width;
        int size;
    } cases[] = {
        {"A: B \"\" \"\"", kPolByte, 1, 1},
        {"A: w", kPolWord, 2, 2},
        {"A: I \"\" \"\"", kPolInt, 4, 4},
        {"A: l \"\" \"\"", kPolInt, 4, 4},
        {"A: R \"x\" \"###.##\"", kPolReal6, 6, 6},
        {"A: D \"\" \"\"", kPolReal8, 8, 8},
        {"A: c \"\" \"\"", kPolAmount, 8, 8},
        {"A: S10;\"x\" \"X\"", kPolText, 10, 11},
        {"A: S10;\"x\" \"Y\"", kPolTextRight, 10, 11},
        {"A: S10;\"x\" \"L\"", kPolDigitsLeft, 10, 11},
        {"A: S10;\"x\" \"P\"", kPolDigitsRight, 10, 11},
        {"A: s 1x2;\"x\" \"x\"", kPolTextLower, 12, 13},
        {"A: S10;\"x\" \"y\"", kPolTextRightLower, 10, 11},
        {"A: S10;\"x\" \"l\"", kPolDigitsLeftLower, 10, 11},
        {"A: S10;\"x\" \"p\"", kPolDigitsRightLower, 10, 11},
        {"A: S10;\"x\" \"m\"", kPolTextM, 10, 11},
        {"A: S6;\"x\" \"D\"", kPolDate6, 6, 7},
        {"A: S8;\"x\" \"d\"", kPolDate6Reversed, 6, 7},
        {"A: S6;\"x\" \"T\"", kPolTime6, 6, 7},
        {"A: S6;\"x\" \"t\"", kPolTime6, 6, 7},
        {"A: S8;\"x\" \"Q\"", kPolDate8, 8, 9},
        {"A: S8;\"x\" \"q\"", kPolDate8Reversed, 8, 9},
        {"A: S8;\"x\" \"@@@\"", kPolTextOther, 8, 9},
        {"A: S8;\"x\" \"\"", kPolTextOther, 8, 9},
        {"A: S255;\"x\" \"X\"", kPolText, 255, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        toPol list;
        ASSERT_TRUE(PolLoad(list, "X.DTA", List("one.pol", "popis\r\n" + c.line + "\r\n")));
        ASSERT_EQ(list.fieldCount(), 1);
        EXPECT_EQ(list.fields[0].kind, c.kind);
        EXPECT_EQ(list.fields[0].width, c.width);
        EXPECT_EQ(list.recordLength, c.size);
    }

    // Names lose their blanks and are upper-cased; fields lie without gaps;
    // the first two texts are the key; the mask is cut to 30.
    toPol list;
    ASSERT_TRUE(PolLoad(list, "MZFMA01.DTA",
                        List("many.pol", "Seznam položek\n"_cp
                                         " poč et : W \"Počet\" \"####\"\n"_cp
                                         "kód: S5;\"Kód\" \"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\"\n"_cp
                                         "sazba: R \"\" \"\"\n"
                                         "název: S20;\"\" \"Y\"\n"_cp
                                         "datum: S6;\"\" \"D\"\n")));
    ASSERT_EQ(list.fieldCount(), 5);
    EXPECT_EQ(list.dataName, "MZFMA01.DTA");
    const struct {
        std::string name;
        int offset;
    } expected[] = {{"POČET"_cp, 0}, {"KÓD"_cp, 2}, {"SAZBA", 8}, {"NÁZEV"_cp, 14}, {"DATUM", 35}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.fields[i].name, expected[i].name);
        EXPECT_EQ(list.fields[i].offset, expected[i].offset);
    }
    EXPECT_EQ(list.fields[1].mask, std::string(30, 'X'));
    EXPECT_EQ(list.recordLength, 42);
    EXPECT_EQ(list.keyCount, 3);
    EXPECT_EQ(list.keyField[0], 2);
    EXPECT_EQ(list.keyOffset[0], 2);
    EXPECT_EQ(list.keyField[1], 4);
    EXPECT_EQ(list.keyOffset[1], 14);
}

TEST_F(FieldLists, ADamagedListIsRefusedWithItsLine) {
    std::string tooMany;
    for (int i = 0; i <= kPolMaxFields; ++i) tooMany += Cat("F", i, ": B \"\" \"\"\n");
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"A: B\nB: Z \"\" \"\"\n", " (řádek 2): neznámý druh položky"_cp},
        {"A: S10 \"\" \"X\"\n", " (řádek 1): chybí ';' za délkou textu"_cp},
        {"A: S;\"\" \"X\"\n", " (řádek 1): chybí délka textu"_cp},
        {"A: S0;\"\" \"X\"\n", " (řádek 1): chybí délka textu"_cp},
        {"A: S256;\"\" \"X\"\n", " (řádek 1): délka textu je větší než 255"_cp},
        {"A: S10;\"Jm\" \"X\n", " (řádek 1): chybí maska textu"_cp},
        {"A: S10;\n", " (řádek 1): chybí maska textu"_cp},
        {"x\n : B\n", " (řádek 2): chybí název položky"_cp},
        {"A:\n", " (řádek 1): neznámý druh položky"_cp},
        {"popis bez polozek\n", ": neobsahuje žádnou položku"_cp},
        {tooMany, " (řádek 265): více než 264 položek"_cp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        messages_.clear();
        const std::string path = List("bad.pol", c.text);
        toPol list;
        EXPECT_FALSE(PolLoad(list, "X.DTA", path));
        EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Chybný popis položek "_cp + path + c.reason}));
        EXPECT_TRUE(list.fields.empty());
    }
}

// An old layout of every field kind, converted to a new one with fields
// reordered, resized, changed in kind, removed and added.
TEST_F(FieldLists, EveryFieldBothListsHoldSurvivesTheConversion) {
    const std::string oldList = List("old.pol",
                                     "Starý popis\r\n"_cp
                                     "KOD: S5;\"Kód\" \"X\"\r\n"_cp
                                     "Jméno: S20;\"\" \"X\"\r\n"_cp
                                     "ZRUSENO: S3;\"\" \"X\"\r\n"
                                     "POCET: B \"\" \"\"\r\n"
                                     "HODINY: W \"\" \"\"\r\n"
                                     "CISLO: I \"\" \"\"\r\n"
                                     "SAZBA: R \"\" \"###.##\"\r\n"
                                     "KURZ: D \"\" \"\"\r\n"
                                     "CASTKA: C \"\" \"\"\r\n"
                                     "NASTUP: S6;\"\" \"D\"\r\n"
                                     "ODCHOD: S6;\"\" \"d\"\r\n"
                                     "CAS: S6;\"\" \"T\"\r\n"
                                     "RC: S10;\"\" \"Y\"\r\n"
                                     "UCET: S6;\"\" \"P\"\r\n"
                                     "Pozn ámka: S5;\"\" \"X\"\r\n"_cp);
    const std::string newList = List("new.pol",
                                     "JMÉNO: S25;\"\" \"X\"\n"_cp
                                     "NOVA: C \"\" \"\"\n"
                                     "KOD: S5;\"\" \"X\"\n"
                                     "NOVYTEXT: S4;\"\" \"X\"\n"
                                     "NOVECISLO: S3;\"\" \"P\"\n"
                                     "NOVEDATUM: S8;\"\" \"Q\"\n"
                                     "ODCHOD: S8;\"\" \"q\"\n"
                                     "NASTUP: S8;\"\" \"Q\"\n"
                                     "CAS: S6;\"\" \"T\"\n"
                                     "POCET: I \"\" \"\"\n"
                                     "HODINY: R \"\" \"\"\n"
                                     "CISLO: I \"\" \"\"\n"
                                     "SAZBA: C \"\" \"\"\n"
                                     "KURZ: R \"\" \"\"\n"
                                     "CASTKA: C \"\" \"\"\n"
                                     "RC: S8;\"\" \"Y\"\n"
                                     "UCET: S10;\"\" \"P\"\n"
                                     "POZNÁMKA: S8;\"\" \"m\"\n"_cp);
    auto oldRecord = [](int i) {
        const std::string n = std::to_string(i);
        std::string name = "Novák "_cp + n;
        name.resize(20, ' ');
        return Str("K" + n + "   ", 5) + Str(name, 20) + Str("ZZZ", 3) +
               Raw<std::uint8_t>(static_cast<std::uint8_t>(250 + i)) +
               Raw<std::uint16_t>(static_cast<std::uint16_t>(60000 + i)) + Raw<std::int32_t>(-100000 * i) +
               Raw(Real48(static_cast<long double>(i) + 0.25L)) + Raw(1.5 * i) +
               Raw<std::int64_t>(123456789LL * i) + Str("31129" + n, 6) + Str("0" + n + "0101", 6) +
               Str("12000" + n, 6) + Str("  12345678", 10) + Str("00012" + n, 6) + Str("ab" + n + "  ", 5);
    };
    auto newRecord = [](int i) {
        const std::string n = std::to_string(i);
        std::string name = "Novák "_cp + n;
        name.resize(25, ' ');
        return Str(name, 25) + Raw<std::int64_t>(0) + Str("K" + n + "   ", 5) + Str("    ", 4) + Str("000", 3) +
               Str("        ", 8) + Str("200" + n + "0101", 8) + Str("3112199" + n, 8) + Str("12000" + n, 6) +
               Raw<std::int32_t>(250 + i) + Raw(Real48(60000.0L + i)) + Raw<std::int32_t>(-100000 * i) +
               Raw<std::int64_t>((i * 10000LL) + 2500) + Raw(Real48(1.5L * i)) +
               Raw<std::int64_t>(123456789LL * i) + Str("12345678", 8) + Str("000000012" + n, 10) +
               Str("ab" + n + "     ", 8);
    };
    std::string before, after;
    for (int i = 1; i <= 3; ++i) {
        before += oldRecord(i);
        after += newRecord(i);
    }
    Write("data/MZOSOB.DTA", before);

    EXPECT_TRUE(ConvertByPol("MZOSOB.DTA", "", oldList, newList));
    EXPECT_TRUE(messages_.messages().empty());
    EXPECT_EQ(Data("MZOSOB.DTA"), after);
    EXPECT_TRUE(NoWorkFile());
    EXPECT_EQ(HeldLockCount(), 0);

    // The converted file is not converted again.
    EXPECT_FALSE(ConvertByPol("MZOSOB.DTA", "", oldList, newList));
    EXPECT_EQ(Data("MZOSOB.DTA"), after);
    EXPECT_TRUE(messages_.messages().empty());

    // Into another file: the input stays as it was.
    Write("data/MZOSOB.DTA", before);
    EXPECT_TRUE(ConvertByPol("MZOSOB.DTA", "MZOSOB2.DTA", oldList, newList));
    EXPECT_EQ(Data("MZOSOB.DTA"), before);
    EXPECT_EQ(Data("MZOSOB2.DTA"), after);
    EXPECT_EQ(HeldLockCount(), 0);
}

// Only a file in the input layout is converted; the layout is told from the
// size and the key fields of the second record.
TEST_F(FieldLists, OnlyAFileInTheInputLayoutIsConverted) {
    // Old: key of 4 and a 16-bit number (7 bytes); new: the number 32-bit (9 bytes).
    const std::string oldList = List("o.pol", "KEY: S4;\"\" \"X\"\nN: W \"\" \"\"\n");
    const std::string newList = List("n.pol", "KEY: S4;\"\" \"X\"\nN: I \"\" \"\"\n");
    auto olds = [](int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += Str("AB" + std::to_string(10 + i), 4) + Raw<std::uint16_t>(static_cast<std::uint16_t>(i));
        return s;
    };
    auto news = [](int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += Str("AB" + std::to_string(10 + i), 4) + Raw<std::int32_t>(i);
        return s;
    };
    std::string shortKey = olds(3);
    shortKey[7] = 3;  // the second record's key claims 3 characters
    const std::string path = ProgramFolder("data") + "X.DTA";
    const struct {
        std::string what;
        std::optional<std::string> file;  // nullopt: no file
        std::string name;
        bool converted;
        std::string message;
    } cases[] = {
        {"one old record", olds(1), "X.DTA", true, ""},
        {"three old records", olds(3), "X.DTA", true, ""},
        {"nine old records, whole records of both", olds(9), "X.DTA", true, ""},
        {"one new record (the size of an output record)", news(1), "X.DTA", false, ""},
        {"three new records", news(3), "X.DTA", false, ""},
        {"seven new records, whole records of both", news(7), "X.DTA", false, ""},
        {"second key not of its width", shortKey, "X.DTA", false, ""},
        {"a third layout", std::string(22, '\x01'), "X.DTA", false, ""},
        {"old records cut short", olds(3) + "AB", "X.DTA", false,
         "Soubor "_cp + path + " má délku 23 B, která není násobkem délky věty 7 B podle "_cp +
             ProgPath("\\dlib\\o.pol") + "; soubor nebyl převeden."_cp},
        {"an empty file", std::string(), "X.DTA", false, "Chybí vstupní soubor X.DTA"_cp},
        {"one byte", std::string(1, 'x'), "X.DTA", false, "Chybí vstupní soubor X.DTA"_cp},
        {"no file", std::nullopt, "X.DTA", false, "Chybí vstupní soubor X.DTA"_cp},
        {"no file, and the name says it may be missing", std::nullopt, "X,DTA", false, ""},
        {"the name with ','", olds(2), "X,DTA", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        std::filesystem::remove(dir_ / "data" / "X.DTA");
        if (c.file) Write("data/X.DTA", *c.file);
        EXPECT_EQ(ConvertByPol(c.name, "", oldList, newList), c.converted);
        EXPECT_EQ(messages_.messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        if (c.converted) {
            EXPECT_EQ(Data("X.DTA"), news(static_cast<int>(c.file->size() / 7)));
        } else if (c.file) {
            EXPECT_EQ(Data("X.DTA"), *c.file);
        } else {
            EXPECT_FALSE(Exists("data/X.DTA"));
        }
        EXPECT_TRUE(NoWorkFile());
        EXPECT_EQ(HeldLockCount(), 0);
    }
}

// Whatever stops a conversion, it is said in the program's words and the
// data file is left exactly as it was.
TEST_F(FieldLists, AFailedConversionChangesNothing) {
    const std::string good = "KEY: S4;\"\" \"X\"\nN: D \"\" \"\"\n";
    const std::string goodOut = "KEY: S4;\"\" \"X\"\nN: R \"\" \"\"\nM: S2;\"\" \"X\"\n";
    const std::string data = Str("AB11", 4) + Raw(2.0) + Str("AB12", 4) + Raw(1e300);
    const std::string in = ProgPath("\\dlib\\in.pol");
    const std::string out = ProgPath("\\dlib\\out.pol");
    const struct {
        std::string what;
        std::optional<std::string> inList, outList;  // nullopt: no file
        bool workFolder;                              // a folder stands where the work file goes
        std::string message;
    } cases[] = {
        {"no input list", std::nullopt, goodOut, false, "Chybí popis vstupní položky "_cp + in},
        {"an input list of one byte", "x", goodOut, false, "Chybí popis vstupní položky "_cp + in},
        {"no output list", good, std::nullopt, false, "Chybí popis výstupní položky "_cp + out},
        {"a damaged input list", "KEY: S4 \"\" \"X\"\n", goodOut, false,
         "Chybný popis položek "_cp + in + " (řádek 1): chybí ';' za délkou textu"_cp},
        {"a damaged output list", good, "KEY: S4;\"\" \"X\"\nN: Q\n", false,
         "Chybný popis položek "_cp + out + " (řádek 2): neznámý druh položky"_cp},
        {"an input list without a text", "N: D \"\" \"\"\nM: D \"\" \"\"\n", goodOut, false,
         "Chybný popis položek "_cp + in + ": chybí textová položka, podle které se pozná tvar souboru"_cp},
        {"lists of one record length", good, "KEY: S4;\"\" \"Y\"\nN: C \"\" \"\"\n", false,
         "Popisy položek "_cp + in + " a " + out + " mají stejnou délku věty 13 B; soubor X.DTA podle nich nelze převést."_cp},
        {"a value the new field cannot hold", good, goodOut, false,
         "Údaj N věty 2 souboru "_cp + ProgramFolder("data") + "X.DTA se do nového tvaru nevejde; soubor nebyl převeden."_cp},
        {"the work file cannot be made", good, "KEY: S4;\"\" \"X\"\nN: D \"\" \"\"\nM: S2;\"\" \"X\"\n", true,
         "Chyba   5 při otevírání "_cp + ProgramFolder("data") + "prac.wrk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        std::filesystem::remove(dir_ / "prog" / "dlib" / "in.pol");
        std::filesystem::remove(dir_ / "prog" / "dlib" / "out.pol");
        std::filesystem::remove_all(dir_ / "data" / "prac.wrk");
        if (c.inList) List("in.pol", *c.inList);
        if (c.outList) List("out.pol", *c.outList);
        if (c.workFolder) std::filesystem::create_directories(dir_ / "data" / "prac.wrk");
        Write("data/X.DTA", data);
        EXPECT_FALSE(ConvertByPol("X.DTA", "", in, out));
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(Data("X.DTA"), data);
        EXPECT_EQ(Exists("data/prac.wrk"), c.workFolder);
        EXPECT_EQ(HeldLockCount(), 0);
    }
}

// A file passed through two conversions in a row (an older and an old layout
// to the current one) is converted by the one that fits, without a word from
// the other.
TEST_F(FieldLists, AChainOfConversionsConvertsByTheListThatFits) {
    const std::string older = List("older.pol", "KEY: S4;\"\" \"X\"\nN: B \"\" \"\"\n");
    const std::string old = List("old.pol", "KEY: S4;\"\" \"X\"\nN: W \"\" \"\"\n");
    const std::string current = List("cur.pol", "KEY: S4;\"\" \"X\"\nN: I \"\" \"\"\n");
    const std::string file = Str("AB11", 4) + Raw<std::uint16_t>(513) + Str("AB12", 4) + Raw<std::uint16_t>(7);
    Write("data/X.DTA", file);
    EXPECT_FALSE(ConvertByPol("X.DTA", "", older, current));
    EXPECT_TRUE(ConvertByPol("X.DTA", "", old, current));
    EXPECT_TRUE(messages_.messages().empty());
    EXPECT_EQ(Data("X.DTA"), Str("AB11", 4) + Raw<std::int32_t>(513) + Str("AB12", 4) + Raw<std::int32_t>(7));
}

}  // namespace
}  // namespace zido
