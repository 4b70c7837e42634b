#include "services/records/SoubFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/cp.h"

namespace zido {
namespace {

using namespace std::string_literals;

tSoubField Field(std::string_view mask, std::string_view initial) {
    tSoubField f;
    DefineField(f, "Pole", 1, 1, mask, initial, 0, 0, "");
    return f;
}

// One field packed alone: its type code, the bytes stored and the text that
// unpacking the bytes gives back.
struct PackRow {
    const char* mask;
    std::string initial;  // gives the width
    std::string value;
    int type;
    std::string stored;
    std::string shown;
};

TEST(SoubFields, EveryTypeCodePacksByteForByteAndUnpacksAgain) {
    const std::string w2 = "  ", w3 = "   ", w8(8, ' '), w10(10, ' ');
    const PackRow rows[] = {
        // Texts: padded to the width, so the length byte is the width.
        {"X", w3 + "  ", "ab", 0, "\x05" "ab   ", "ab   "},
        {"Y", w2, "7", 1, "\x02" " 7", " 7"},
        {"L", w2, "7 ", 2, "\x02" "70", "70"},
        {"L", "    ", " 1 2", 2, "\x04" "1020", "1020"},
        {"P", w2, " 7", 3, "\x02" "07", "07"},
        {"P", "    ", "1 2 ", 3, "\x04" "0102", "0102"},
        // A free text keeps its own length; the rest of its room is zeroed.
        {" ", w10, "abc", 4, "\x03" "abc" + std::string(7, '\0'), "abc"},
        {"K", w3, "12", 17, "\x03" "12 ", "12 "},
        {"x", w3, "a", 20, "\x03" "a  ", "a  "},
        // Aligned or zero-filled only on entry: stored left-aligned.
        {"y", w3, "7", 21, "\x03" "7  ", "7  "},
        {"l", w3, "7", 22, "\x03" "7  ", "7  "},
        {"p", w3, "7", 23, "\x03" "7  ", "7  "},
        {"m", w3 + " ", "ab", 24, "\x04" "ab  ", "ab  "},
        // A value longer than the width is cut.
        {"X", w3, "abcdef", 0, "\x03" "abc", "abc"},
        // Numbers: low bytes of the integer, little-endian.
        {"@@@B", w3, "7", 5, "\x07", "007"},
        {"###B", w3, "300", 5, "\x2C", " 44"},
        {"####I", w3, "-2", 6, "\xFE\xFF\xFF\xFF", "  -2"},
        {"######L", w3, "123456", 7, "\x40\xE2\x01\x00"s, "123456"},
        {"@@@@@W", w3, "65535", 11, "\xFF\xFF", "65535"},
        {"##.##R", w3, "12,5", 8, "\x84\0\0\0\0\x48"s, "12.50"},
        {"###.##R", w3, "-12.5", 8, "\x84\0\0\0\0\xC8"s, "-12.50"},
        {"####.##D", w3, "3,25", 12, "\0\0\0\0\0\0\x0A\x40"s, "   3.25"},
        {"### ###.####C", w3, "1234,5678", 14, "\x4E\x61\xBC\0\0\0\0\0"s, "  1 234.5678"},
        // Zero shows blanks unless the mask ends in '@'.
        {"###.##R", w3, "0", 8, std::string(6, '\0'), "      "},
        {"@@@W", w3, "", 11, "\0\0"s, "000"},
        // Dates and times.
        {"D", w8, "15.3.26", 9, "\x06" "260315", "15.03.26"},
        {"D", w8, "32.13.26", 9, "\x06" "      ", "        "},
        {"d", w8, "15.3.26", 10, "\x06" "150326", "15.03.26"},
        {"T", w8, "8:05:30", 13, "\x06" "080530", "08:05:30"},
        {"t", w8, "", 13, "\x06" "000000", "00:00:00"},
        {"Q", w10, "01.02.2024", 15, "\x08" "20240201", "01.02.2024"},
        {"q", w10, "01.02.2024", 16, "\x08" "01022024", "01.02.2024"},
    };
    for (const PackRow& r : rows) {
        SCOPED_TRACE(std::string("mask '") + r.mask + "' value '" + r.value + "'");
        tSoubField f = Field(r.mask, r.initial);
        EXPECT_EQ(static_cast<int>(f.Type), r.type);
        ASSERT_EQ(FieldStoredSize(f), static_cast<int>(r.stored.size()));
        f.Value = r.value;
        std::string record(r.stored.size(), '\x55');
        PackFields(std::span<tSoubField>(&f, 1), record);
        EXPECT_EQ(record, r.stored);
        f.Value = "?";
        UnpackRecord(std::span<tSoubField>(&f, 1), record);
        EXPECT_EQ(f.Value, r.shown);
        EXPECT_EQ(FormatRecordColumns(std::span<const tSoubField>(&f, 1), record), std::vector<std::string>{r.shown});
    }
}

TEST(SoubFields, FieldsLieInDeclarationOrderWithoutGaps) {
    std::vector<tSoubField> f(3);
    DefineField(f[0], "Kód"_cp, 1, 1, "P", "  ", 0, 0, "");
    DefineField(f[1], "Název"_cp, 1, 2, "X", std::string(20, ' '), 30, 2, "jméno pojišťovny"_cp);
    DefineField(f[2], "Zkratka", 1, 3, "X", "   ", 0, 0, "");
    EXPECT_EQ(RecordSizeOfFields(f), 28);
    f[0].Value = "7";
    f[1].Value = "VZP";
    f[2].Value = "AB";
    std::string record(28, '\0');
    PackFields(f, record);
    EXPECT_EQ(record, "\x02" "07" "\x14" "VZP" + std::string(17, ' ') + "\x03" "AB ");
    // The text kinds keep their packed form.
    EXPECT_EQ(f[0].Value, "07");
    EXPECT_EQ(f[2].Value, "AB ");

    // A record shorter than the fields: only the fields that fit wholly are
    // written and read; nothing beyond the record is touched.
    std::string shorter(10, '#');
    f[1].Value = "X";
    PackFields(f, shorter);
    EXPECT_EQ(shorter, "\x02" "07" "#######");
    EXPECT_EQ(FormatRecordColumns(f, shorter), (std::vector<std::string>{"07", "", ""}));
}

TEST(SoubFields, DeclarationTakesWidthTypeAndPictureFromItsArguments) {
    tSoubField f;
    DefineField(f, std::string(60, 'L'), 2, 3, "### ###.##-R", "0000000000", 40, 5, std::string(120, 'h'));
    EXPECT_EQ(f.Type, FieldType::Real6);
    EXPECT_EQ(f.Mask, "### ###.##-");
    EXPECT_EQ(f.Width, 10);
    EXPECT_EQ(f.Value, "0000000000");
    EXPECT_EQ(f.KeptValue, "0000000000");
    EXPECT_EQ(f.Label.size(), kFieldLabelCapacity);
    EXPECT_EQ(f.HelpText.size(), kFieldHelpCapacity);
    EXPECT_EQ(f.LabelColumn, 2);
    EXPECT_EQ(f.EditRow, 3);
    EXPECT_EQ(f.HelpColumn, 40);
    EXPECT_EQ(f.HelpRow, 5);

    // A numeric mask with another last letter, or no letter at all, has no
    // type: it takes no bytes and shows its value unchanged.
    for (const char* mask : {"###Z", "#", "Z", ""}) {
        DefineField(f, "x", 0, 0, mask, "abc", 0, 0, "");
        EXPECT_EQ(f.Type, FieldType::Undefined) << mask;
        EXPECT_EQ(FieldStoredSize(f), 0) << mask;
    }
    std::string none;
    EXPECT_EQ(FormatRecordColumns(std::span<const tSoubField>(&f, 1), none), std::vector<std::string>{"abc"});
}

TEST(SoubFields, DamagedLengthBytesAndNumbersAreShownWithinTheRecord) {
    tSoubField f[2] = {Field("X", "   "), Field("####.##D", "")};
    std::string record = "\xFF" "abc" "\0\0\0\0\0\0\xF0\x7F"s;  // length 255, then +infinity
    EXPECT_EQ(FormatRecordColumns(f, record), (std::vector<std::string>{"abc", "*******"}));
}

// The typed text as the edit window shows it after Enter.
struct TypedRow {
    const char* mask;
    std::string initial;
    std::string typed;
    std::string shown;
};

TEST(SoubFields, TypedTextsAreNormalisedByTheirType) {
    const std::string w2 = "  ", w3 = "   ", w8(8, ' '), w10(10, ' ');
    const TypedRow rows[] = {
        {"X", w8, "  ab c  ", "ab c"},
        {"K", w8, " 12 ", "12"},
        {"x", w8, " a ", "a"},
        {"Y", w3, "7  ", "  7"},
        {"y", w3, "7", "  7"},
        {"L", w2, "7", "70"},
        {"l", w3, " 7", "700"},
        {"P", w2, " 7", "07"},
        {"p", w3, "7 ", "007"},
        {" ", w3 + w2, "ab", "ab   "},
        {"m", w3, "abcdef", "abc"},
        {"##.##R", w3, "12,5", "12.50"},
        {"###B", w3, "7.6", "  8"},
        {"###.##R", w3, "", "      "},
        {"### ###.####C", w3, "1234,5678", "  1 234.5678"},
        {"D", w8, "15.3.26", "15.03.26"},
        {"d", w8, "150326", "15.03.26"},
        {"D", w8, "15.03.2026", "15.03.26"},
        {"D", w8, "0", "        "},
        {"T", w8, "8:5", "08:50:00"},
        {"Q", w10, "01.02.2024", "01.02.2024"},
        {"q", w10, "1,2,2024", "01.02.2024"},
    };
    for (const TypedRow& r : rows) {
        tSoubField f = Field(r.mask, r.initial);
        std::string t = r.typed;
        EXPECT_TRUE(FormatFieldText(f, t)) << r.mask << " '" << r.typed << "'";
        EXPECT_EQ(t, r.shown) << r.mask << " '" << r.typed << "'";
    }
    // A text that is no one number is refused and left as typed, not read
    // as the digits before its second separator.
    for (const char* typed : {"1,2,3", "abc4,2x", "1-2"}) {
        tSoubField f = Field("####I", "   ");
        std::string refused = typed;
        EXPECT_FALSE(FormatFieldText(f, refused)) << typed;
        EXPECT_EQ(refused, typed);
    }
    // A date that is no day, or more than the box's digits, is refused and
    // left as typed, in the date kinds and in a text that holds a date;
    // blanks and zeros are no date and taken, a text's day kept as its
    // digits.
    struct DateRow {
        const char* mask;
        std::string initial;
        int dateDigits;
        std::string typed;
        FieldRefusal refusal;
        std::string shown;
    };
    const DateRow dates[] = {
        {"D", w8, 0, "31.2.26", FieldRefusal::Date, ""},
        {"d", w8, 0, "0101xx", FieldRefusal::Date, ""},
        {"d", w8, 0, "29.02.2100", FieldRefusal::Date, ""},
        {"Q", w10, 0, "31022025", FieldRefusal::Date, ""},
        {"q", w10, 0, "0101xx99", FieldRefusal::Date, ""},
        {"Q", w10, 0, "29.2.2100", FieldRefusal::Date, ""},
        {"q", w10, 0, "1.3.12", FieldRefusal::Date, ""},
        {"q", w10, 0, "29.2.2024", FieldRefusal::None, "29.02.2024"},
        {"Q", w10, 0, "00000000", FieldRefusal::None, "  .  .    "},
        {"Q", w10, 0, "  .  .    ", FieldRefusal::None, "  .  .    "},
        {"d", w8, 0, "  .  .  ", FieldRefusal::None, "        "},
        {"P", "00000000", 8, "0101xx99", FieldRefusal::Date, ""},
        {"P", "00000000", 8, "31022025", FieldRefusal::Date, ""},
        {"P", "00000000", 8, "", FieldRefusal::None, "00000000"},
        {"P", "00000000", 8, "1032012", FieldRefusal::None, "01032012"},
        {"X", w10, 8, " 0103 2012", FieldRefusal::None, "01032012"},
        // A day with dots is kept as its digits, as the field's readers
        // take it; letters between the dots are none.
        {"X", w10, 8, "01.03.2012", FieldRefusal::None, "01032012"},
        {"X", w10, 8, "1.3.2012", FieldRefusal::None, "01032012"},
        {"X", w10, 8, "01.xx.2012", FieldRefusal::Date, ""},
        {" ", std::string(15, ' '), 8, "29022100", FieldRefusal::Date, ""},
        {" ", std::string(15, ' '), 8, " 31122030", FieldRefusal::None, "31122030       "},
        {"X", "      ", 6, "300228", FieldRefusal::Date, ""},
        {"X", "      ", 6, "000000", FieldRefusal::None, "000000"},
    };
    for (const DateRow& r : dates) {
        tSoubField f = Field(r.mask, r.initial);
        f.DateDigits = static_cast<std::uint8_t>(r.dateDigits);
        std::string t = r.typed;
        EXPECT_EQ(FormatFieldText(f, t).refusal, r.refusal) << r.mask << " '" << r.typed << "'";
        EXPECT_EQ(t, r.refusal == FieldRefusal::None ? r.shown : r.typed) << r.mask << " '" << r.typed << "'";
    }
    // A number no 6-byte real holds is refused and left as typed.
    tSoubField big = Field("#####R", "");
    std::string t = std::string(40, '9');
    EXPECT_FALSE(FormatFieldText(big, t));
    EXPECT_EQ(t, std::string(40, '9'));
}

TEST(SoubFields, EditorValuesArePaddedToTheWidthForTextsDatesAndTimes) {
    EXPECT_EQ(EditorValue(Field("X", "    "), "ab"), "ab  ");
    EXPECT_EQ(EditorValue(Field("X", "  "), "abcd"), "ab");
    EXPECT_EQ(EditorValue(Field("D", std::string(8, ' ')), "1.1.26"), "1.1.26  ");
    EXPECT_EQ(EditorValue(Field("q", std::string(10, ' ')), "01.01.2026"), "01.01.2026");
    EXPECT_EQ(EditorValue(Field("###.##R", "  "), " 12.50"), " 12.50");
}

TEST(SoubFields, KeptAndStartValuesAreCopiesOfTheValues) {
    tSoubField f[2] = {Field("X", "a"), Field("X", "b")};
    f[0].Value = "c";
    KeepStartValues(f);
    EXPECT_EQ(f[0].StartValue, "c");
    EXPECT_EQ(f[0].KeptValue, "a");
    KeepFieldValues(f);
    EXPECT_EQ(f[0].KeptValue, "c");
    EXPECT_EQ(f[1].KeptValue, "b");
}

}  // namespace
}  // namespace zido
