// The field table of a record: the descriptors it gives the record-file
// window, the offsets and sizes by the packing rule, and the check against
// the struct (compile-time; the cases that must not compile are the build's
// tests record_fields_check_*, tests/compile/record_fields_check.cpp).
#include "services/records/RecordFields.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {
namespace {

// A record of every size class of the packing rule.
#pragma pack(push, 1)
struct tEveryKind {
    // Each PStr<n> takes n + 1 bytes, a length byte and then the characters, so code fills bytes 0
    // to 4 and name starts at offset 5.
    PStr<4> code;          // P
    PStr<10> name;         // X
    std::uint8_t count;    // ###B
    std::int32_t number;   // #####I
    std::int32_t longer;   // @@@@@@L
    Real48 amount;         // #####.##R
    PStr<6> date;          // D
    PStr<8> longDate;      // Q
    std::uint16_t word;    // @@@@@W
    double real;           // ####.##D
    // An integer in ten-thousandths: the text 12.3456 is stored as 123456.
    std::int64_t money;    // #####.####C
    PStr<6> time;          // T
};
#pragma pack(pop)
// The sizes in order are 5 + 11 + 1 + 4 + 4 + 6 + 7 + 9 + 2 + 8 + 8 + 7 = 72; this holds only
// while the struct is packed to one byte.
ZIDO_RECORD_SIZE(tEveryKind, 72);

// The entries stand in the order of the members, because a field's offset follows from the sizes
// of those before it. The tests also pick fields by index (5 is amount, 6 is date), so an entry
// put in between shifts those numbers. Width is the edited text, not the stored one: date is 8
// wide on screen but keeps 6 digits.
constexpr RecordField kEveryKindFields[] = {
    {.offset = offsetof(tEveryKind, code), .caption = "Kód"_cpv, .mask = "P", .initial = "0000", .row = 1},
    {.offset = offsetof(tEveryKind, name), .caption = "Název"_cpv, .mask = "X", .width = 10, .row = 2, .helpColumn = 30,
     .helpRow = 2, .helpText = "poznámka"_cpv},
    {.offset = offsetof(tEveryKind, count), .caption = "Počet"_cpv, .mask = "###B", .width = 3, .row = 3},
    {.offset = offsetof(tEveryKind, number), .caption = "Číslo"_cpv, .mask = "#####I", .width = 5, .row = 4},
    {.offset = offsetof(tEveryKind, longer), .caption = "Dlouhé"_cpv, .mask = "@@@@@@L", .initial = "000000",
     .row = 5},
    {.offset = offsetof(tEveryKind, amount), .caption = "Částka"_cpv, .mask = "#####.##R", .width = 8, .row = 6},
    {.offset = offsetof(tEveryKind, date), .caption = "Datum", .mask = "D", .width = 8, .row = 7},
    {.offset = offsetof(tEveryKind, longDate), .caption = "Dlouhé datum"_cpv, .mask = "Q", .width = 10, .row = 8},
    {.offset = offsetof(tEveryKind, word), .caption = "Slovo", .mask = "@@@@@W", .width = 5, .row = 9,
     .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tEveryKind, real), .caption = "Reálné"_cpv, .mask = "####.##D", .width = 7, .row = 10},
    {.offset = offsetof(tEveryKind, money), .caption = "Peníze"_cpv, .mask = "#####.####C", .width = 10, .row = 11},
    {.offset = offsetof(tEveryKind, time), .caption = "Čas"_cpv, .mask = "T", .width = 8, .row = 12,
     .access = FieldAccess::Hidden},
};
ZIDO_RECORD_FIELDS(tEveryKind, kEveryKindFields);

// The offsets the rule gives are the members' (the check above says so at
// compile time; here as values).
static_assert(FieldOffset(kEveryKindFields, 5) == offsetof(tEveryKind, amount));
// The total also covers the end of the struct: a member added after time without an entry here
// would leave every earlier offset right but make this fail.
static_assert(StoredSizeOfFields(kEveryKindFields) == sizeof(tEveryKind));

TEST(RecordFields, TheTableGivesTheDescriptorsDefineFieldGives) {
    struct Row {
        // Position in kEveryKindFields, not in rows, which takes only a selection of the fields.
        std::size_t index;
        std::string label, mask, initial, help;
        // The table sets no label column, so the 2 expected in each row checks the default;
        // likewise the zeros for a field without help.
        int column, row, helpColumn, helpRow;
    };
    const Row rows[] = {
        {0, "Kód"_cp, "P", "0000", "", 2, 1, 0, 0},
        {1, "Název"_cp, "X", std::string(10, ' '), "poznámka"_cp, 2, 2, 30, 2},
        {3, "Číslo"_cp, "#####I", std::string(5, ' '), "", 2, 4, 0, 0},
        {4, "Dlouhé"_cp, "@@@@@@L", "000000", "", 2, 5, 0, 0},
        {10, "Peníze"_cp, "#####.####C", std::string(10, ' '), "", 2, 11, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        tSoubField expected;
        DefineField(expected, r.label, r.column, r.row, r.mask, r.initial, r.helpColumn, r.helpRow, r.help);
        const tSoubField made = MakeSoubField(kEveryKindFields[r.index]);
        EXPECT_EQ(made.Label, expected.Label);
        EXPECT_EQ(made.LabelColumn, expected.LabelColumn);
        EXPECT_EQ(made.EditRow, expected.EditRow);
        EXPECT_EQ(made.Type, expected.Type);
        EXPECT_EQ(made.Mask, expected.Mask);
        EXPECT_EQ(made.Width, expected.Width);
        EXPECT_EQ(made.Value, expected.Value);
        EXPECT_EQ(made.KeptValue, expected.KeptValue);
        EXPECT_EQ(made.HelpText, expected.HelpText);
        EXPECT_EQ(made.HelpColumn, expected.HelpColumn);
        EXPECT_EQ(made.HelpRow, expected.HelpRow);
        // The size is reached in two ways, from the finished descriptor and from the table entry;
        // they must agree, or packing by descriptors would miss the offsets computed from the
        // table.
        EXPECT_EQ(FieldStoredSize(made), kEveryKindFields[r.index].StoredSize());
    }
}

TEST(RecordFields, TheDescriptorsPackTheStructByteForByte) {
    std::vector<tSoubField> fields;
    for (const RecordField& f : kEveryKindFields) fields.push_back(MakeSoubField(f));
    EXPECT_EQ(RecordSizeOfFields(fields), static_cast<int>(sizeof(tEveryKind)));
    // One text per field, in table order and as a user would type it; the loop below indexes this
    // array by the number of fields, so a new field needs a text here too.
    const std::string values[] = {"12", "Jméno"_cp, "7", "-42", "123456", "12.5", "31.12.25", "01.02.2026",
                                  "65535", "3.25", "12.3456", "12:34:56"};
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i].Value = values[i];
    tEveryKind record{};
    PackFields(fields, {reinterpret_cast<char*>(&record), sizeof record});
    // A P field is filled with zeros from the left, while the X field below is filled with blanks
    // on the right.
    EXPECT_EQ(record.code.str(), "0012");
    EXPECT_EQ(record.name.str(), "Jméno     "_cp);
    // The numbers copied out of the packed record before they are compared.
    EXPECT_EQ(static_cast<int>(record.count), 7);
    // EXPECT_EQ takes its arguments by reference, and number lies at offset 17, which is not
    // aligned for four bytes; the cast makes a temporary to refer to.
    EXPECT_EQ(static_cast<std::int32_t>(record.number), -42);
    EXPECT_EQ(static_cast<std::int32_t>(record.longer), 123456);
    // 12.5, like 3.25 below, is exact in binary, so comparing for equality is sound.
    EXPECT_EQ(static_cast<double>(record.amount.value()), 12.5);
    // Day, month and year are turned round and the dots dropped: 31.12.25 becomes 251231.
    EXPECT_EQ(record.date.str(), "251231");
    EXPECT_EQ(record.longDate.str(), "20260201");
    // The largest 16-bit value, which a signed reading would turn into -1.
    EXPECT_EQ(static_cast<int>(record.word), 65535);
    EXPECT_EQ(static_cast<double>(record.real), 3.25);
    EXPECT_EQ(static_cast<std::int64_t>(record.money), 123456);
    EXPECT_EQ(record.time.str(), "123456");
}

TEST(RecordFields, TheWidthComesFromTheInitialValueWhenNotGiven) {
    constexpr RecordField given{.caption = "A", .mask = "X", .width = 4};
    constexpr RecordField initial{.caption = "A", .mask = "P", .initial = "000"};
    // The stored size of a text is its width plus the length byte: 4 + 1 = 5, and for the three
    // characters of "000" 3 + 1 = 4.
    static_assert(given.Width() == 4 && given.StoredSize() == 5);
    static_assert(initial.Width() == 3 && initial.StoredSize() == 4);
    EXPECT_EQ(MakeSoubField(given).Value, "    ");
    EXPECT_EQ(MakeSoubField(initial).Value, "000");
}

TEST(RecordFields, ALengthByteBeyondItsFieldMarksTheRecordAsNotWhole) {
    tEveryKind record{};
    const std::span<const char> bytes{reinterpret_cast<const char*>(&record), sizeof record};
    // All length bytes are zero here, and an empty text counts as whole; -1 means that no field is
    // overlong.
    EXPECT_EQ(FirstOverlongText(bytes, kEveryKindFields), -1);
    // Full texts and dates are whole; one byte more is not.
    struct Case {
        std::size_t field;
        unsigned char length;
        // Index of the first overlong field, or -1; each text field is tried at its full length
        // and at one more.
        int first;
    } cases[] = {{0, 4, -1}, {0, 5, 0}, {1, 10, -1}, {1, 11, 1}, {6, 6, -1}, {6, 7, 6}, {7, 8, -1}, {7, 9, 7}};
    for (const Case& c : cases) {
        tEveryKind r{};
        // The length byte is the first byte of a text field, so it lies at the field's offset, for
        // longDate (index 7) at 38. Setting it to 9 there exceeds the 8 characters and must give
        // 7.
        reinterpret_cast<unsigned char*>(&r)[FieldOffset(kEveryKindFields, c.field)] = c.length;
        EXPECT_EQ(FirstOverlongText({reinterpret_cast<const char*>(&r), sizeof r}, kEveryKindFields), c.first)
            << "field " << c.field << " length " << int(c.length);
    }
}

}  // namespace
}  // namespace zido
