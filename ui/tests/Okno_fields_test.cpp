// The plain rules of the entry dialog's fields: definition, packing and
// unpacking byte for byte, the formatting of typed texts, the message of an
// invalid field and the places of the controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/common/text.h"
#include "services/cp.h"
#include "ui/okno/Okno.h"

namespace zido {
namespace {

// A stored text: its length byte and its characters.
std::string Stored(std::string_view text) { return std::string(1, static_cast<char>(text.size())) + std::string(text); }

// Builds the string byte by byte, so that zero bytes are kept; a string made from a plain literal
// would end at the first of them.
std::string Raw(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// Label and place are the same for all fields and there is no note; only the mask and the initial
// text vary. The length of the initial text gives the field its width.
tEntryField Defined(std::string_view mask, std::string_view initial) {
    tEntryField f;
    DefineEntryField(f, "Pole", 2, 3, mask, initial, 0, 0, "");
    return f;
}

// A type letter after a picture is cut off, "###B" leaving "###", while a mask of a single letter
// stays whole. The same letter can so mean two types: "L" alone is a text filled with zeros,
// "@@@@@@L" a 4-byte number. Texts take their width and a length byte, numbers the size of their
// type, and dates 7 bytes (a length byte and six digits) though they are 8 wide.
TEST(EntryFieldRules, DefinitionTakesTypeWidthAndPicture) {
    struct Case {
        std::string mask;
        std::string initial;
        FieldType type;
        std::string picture;
        int width;
        int bytes;
    };
    const Case cases[] = {
        {"X", "     ", FieldType::TextLeft, "X", 5, 6},
        {"Y", "    ", FieldType::TextRight, "Y", 4, 5},
        {"L", "    ", FieldType::ZerosRight, "L", 4, 5},
        {"P", "00", FieldType::ZerosLeft, "P", 2, 3},
        {" ", "      ", FieldType::FreeText, " ", 6, 7},
        {"###B", "   ", FieldType::Byte, "###", 3, 1},
        {"######I", "      ", FieldType::Int32I, "######", 6, 4},
        {"@@@@@@L", "000000", FieldType::Int32L, "@@@@@@", 6, 4},
        {"###.##-R", "       ", FieldType::Real6, "###.##-", 7, 6},
        {"D", "        ", FieldType::DateYymmdd, "D", 8, 7},
        {"d", "        ", FieldType::DateDdmmyy, "d", 8, 7},
        {"@@@@@W", "     ", FieldType::Word, "@@@@@", 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        tEntryField f = Defined(c.mask, c.initial);
        EXPECT_EQ(f.Type, c.type);
        EXPECT_EQ(f.Mask, c.picture);
        EXPECT_EQ(f.Width, c.width);
        EXPECT_EQ(f.Value, c.initial);
        // Both texts begin alike; StartValue is checked apart because Value changes with typing
        // and unpacking.
        EXPECT_EQ(f.StartValue, c.initial);
        EXPECT_EQ(EntryFieldSize(f), c.bytes);
    }

    // The texts are cut to their capacities.
    tEntryField f;
    // Each text is longer than its field can hold: the label of 40 and the note of 35 are cut to
    // 30, and the initial text of 80 limits the width to 73.
    DefineEntryField(f, std::string(40, 'a'), 3, 4, "X", std::string(80, ' '), 50, 6, std::string(35, 'n'));
    EXPECT_EQ(f.Label.size(), 30u);
    EXPECT_EQ(f.Width, 73);
    EXPECT_EQ(f.NoteText.size(), 30u);
    EXPECT_EQ(f.NoteColumn, 50);
    EXPECT_EQ(f.NoteRow, 6);
}

// Texts and dates are stored with a length byte, numbers in binary with the low byte first. For
// the 6-byte real, 12.5 is 1.5625 times 2 to the 3rd: the first byte is 129 + 3 = 0x84, and the
// fraction .5625 gives 0x48 in the last, whose top bit is the sign.
TEST(EntryFieldRules, EveryMaskPacksAndUnpacksByteForByte) {
    struct Case {
        std::string mask;
        std::string initial;  // gives the width
        std::string value;    // as typed
        std::string bytes;    // stored
        std::string packed;   // the value after packing
        std::string shown;    // the value after unpacking the bytes
    };
    // Packing brings texts to their stored form in the field too, while numbers and dates stay as
    // typed until they are unpacked. A "#" picture shows 0 as blanks, an "@" picture as zeros. The
    // "-" keeps a last place for the sign, which is blank for a positive number. A date that is no
    // day is stored as six blanks.
    const Case cases[] = {
        {"X", "     ", "ab", Stored("ab   "), "ab   ", "ab   "},
        {"Y", "  ", "7", Stored(" 7"), " 7", " 7"},
        {"L", "    ", "12", Stored("1200"), "1200", "1200"},
        {"P", "    ", "12", Stored("0012"), "0012", "0012"},
        {"L", "  ", "7 ", Stored("70"), "70", "70"},
        {"P", "  ", " 7", Stored("07"), "07", "07"},
        {"L", "    ", " 1 2", Stored("1020"), "1020", "1020"},
        {" ", "      ", "abc", Stored("abc") + std::string(3, '\0'), "abc", "abc"},
        {"###B", "   ", "200", Raw({0xC8}), "200", "200"},
        {"###B", "   ", "", Raw({0x00}), "", "   "},
        {"######-I", "       ", "-1234", Raw({0x2E, 0xFB, 0xFF, 0xFF}), "-1234", "  1234-"},
        {"@@@@@@L", "000000", "123456", Raw({0x40, 0xE2, 0x01, 0x00}), "123456", "123456"},
        {"###.##-R", "       ", "12,5", Raw({0x84, 0, 0, 0, 0, 0x48}), "12,5", " 12.50 "},
        {"###.##-R", "       ", "-0.5", Raw({0x80, 0, 0, 0, 0, 0x80}), "-0.5", "  0.50-"},
        {"###.##-R", "       ", "0", Raw({0, 0, 0, 0, 0, 0}), "0", "       "},
        {"D", "        ", "15.3.26", Stored("260315"), "15.3.26", "15.03.26"},
        {"d", "        ", "15.3.26", Stored("150326"), "15.3.26", "15.03.26"},
        {"D", "        ", "31.2.26", Stored("      "), "31.2.26", "        "},
        {"@@@@@W", "     ", "65535", Raw({0xFF, 0xFF}), "65535", "65535"},
        {"@@@@@W", "     ", "0", Raw({0x00, 0x00}), "0", "00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask + " '" + c.value + "'");
        tEntryField f = Defined(c.mask, c.initial);
        f.Value = c.value;
        // The record starts full of 0x5A, so that a byte which packing fails to write shows up in
        // the comparison.
        std::string record(c.bytes.size(), '\x5A');
        PackEntryFields({&f, 1}, {record.data(), record.size()});
        EXPECT_EQ(record, c.bytes);
        EXPECT_EQ(f.Value, c.packed);
        // Unpacking reads the expected bytes and not the record just packed, so each direction is
        // checked on its own.
        UnpackEntryFields({&f, 1}, {c.bytes.data(), c.bytes.size()});
        EXPECT_EQ(f.Value, c.shown);
    }
}

// The fields take 3, 6 and 7 bytes and so begin at 0, 3 and 9. The position of each follows from
// the sizes before it; a changed size moves all that come after.
TEST(EntryFieldRules, FieldsLieInOrderWithoutGapsAndNothingBeyondTheRecord) {
    std::vector<tEntryField> fields = {Defined("P", "  "), Defined("###.##R", "      "), Defined("d", "        ")};
    fields[0].Value = "5";
    fields[1].Value = "1";
    fields[2].Value = "1.1.24";
    std::string record(3 + 6 + 7, '\0');
    PackEntryFields(fields, {record.data(), record.size()});
    EXPECT_EQ(record, Stored("05") + Raw({0x81, 0, 0, 0, 0, 0}) + Stored("010124"));

    // A record too short for the third field: it is neither written nor read.
    std::string shorter(3 + 6 + 3, '\x5A');
    fields[2].Value = "2.2.24";
    PackEntryFields(fields, {shorter.data(), shorter.size()});
    // From offset 9 the date would need 7 bytes and only 3 are left. It is skipped whole, not
    // written in part.
    EXPECT_EQ(shorter.substr(9), "\x5A\x5A\x5A");
    UnpackEntryFields(fields, {shorter.data(), shorter.size()});
    EXPECT_EQ(fields[1].Value, "  1.00");
    // The skipped field keeps the text typed into it, while the real before it is read and
    // formatted.
    EXPECT_EQ(fields[2].Value, "2.2.24");
}

// The text is changed in place, and the return value tells whether it was accepted. An empty
// number is accepted and stays blank, commas pass as decimal point and as date separators, and
// text beyond the width is cut. With digit entry on, the letters of the Czech number row become
// digits before the field's own format applies: "ř" gives "  5".
TEST(EntryFieldRules, TypedTextIsFormattedByTypeAndWidth) {
    struct Case {
        std::string mask;
        std::string initial;
        std::string typed;
        DigitEntry digits;
        std::string shown;
    };
    const Case cases[] = {
        {"X", "      ", "  ab ", DigitEntry::kOff, "ab    "},
        {"Y", "    ", "7  ", DigitEntry::kOff, "   7"},
        {"L", "    ", "12", DigitEntry::kOff, "1200"},
        {"P", "    ", "12", DigitEntry::kOff, "0012"},
        {" ", "     ", "abcdefg", DigitEntry::kOff, "abcde"},
        {"###.##-R", "       ", "12,5", DigitEntry::kOff, " 12.50 "},
        {"###.##-R", "       ", "", DigitEntry::kOff, "       "},
        {"###B", "   ", "7", DigitEntry::kOff, "  7"},
        {"D", "        ", "15.3.26", DigitEntry::kOff, "15.03.26"},
        {"d", "        ", "1,2,24", DigitEntry::kOff, "01.02.24"},
        {"X", "   ", "ěšč"_cp, DigitEntry::kOn, "234"},
        {"###B", "   ", "ř"_cp, DigitEntry::kOn, "  5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask + " '" + c.typed + "'");
        std::string text = c.typed;
        EXPECT_TRUE(FormatEntryText(Defined(c.mask, c.initial), text, c.digits));
        EXPECT_EQ(text, c.shown);
    }
    // A date that is no day is refused and left as typed, not blanked.
    std::string refused = "32.1.26";
    EXPECT_FALSE(FormatEntryText(Defined("D", "        "), refused, DigitEntry::kOff));
    // The blanks on the right are cut before comparing, since only the typed characters matter
    // here.
    EXPECT_EQ(CutBlanksRight(refused), "32.1.26");

    // A number that no 6-byte real holds is refused and only cut to the width.
    tEntryField wide = Defined("###.##-R", std::string(45, ' '));
    // A 6-byte real reaches about 1.7 times 10 to the 38th, so 44 nines are too many. The width of
    // 45 leaves them whole and adds one blank.
    std::string text = std::string(44, '9');
    EXPECT_FALSE(FormatEntryText(wide, text, DigitEntry::kOff));
    EXPECT_EQ(text, std::string(44, '9') + " ");

    // A letter in a number is refused, not read as the digits around it;
    // the text stays for the correction.
    for (const std::string typed : {"x1,5y", "16O", "abc"}) {
        // A fresh copy for each round, as the call may change its argument. "16O" ends in the
        // letter O, not in a zero.
        text = typed;
        EXPECT_FALSE(FormatEntryText(Defined("###.##-R", "       "), text, DigitEntry::kOff)) << typed;
        EXPECT_EQ(CutBlanksRight(text), typed);
    }
}

TEST(EntryFieldRules, InvalidFieldMessageIsOneLine) {
    EXPECT_EQ(InvalidFieldMessage("Kód"_cp, MessageFit::kOneLine), "Údaj Kód je chybný"_cp);
    EXPECT_EQ(InvalidFieldMessage(std::string(30, 'a'), MessageFit::kOneLine),
              "Údaj "_cp + std::string(30, 'a') + " je chybný"_cp);
    // A label beyond its capacity is cut: the message keeps 45 characters.
    std::string message = InvalidFieldMessage(std::string(40, 'b'), MessageFit::kOneLine);
    // 5 characters before the label, 30 of the label and 10 after it make the 45.
    EXPECT_EQ(message, "Údaj "_cp + std::string(30, 'b') + " je chybný"_cp);
    // The record edit window names its longer labels whole.
    EXPECT_EQ(InvalidFieldMessage(std::string(40, 'b'), MessageFit::kWhole),
              "Údaj "_cp + std::string(40, 'b') + " je chybný"_cp);
}

// Left edges are columns times the cell width: column 2 gives 16, the note's column 30 gives 240.
// The edit begins 10 pixels after the label and is two cells wider than its characters, so 4
// characters take 48 pixels. The note, one row below the label, lies 22 pixels lower.
TEST(EntryFieldRules, PlacesOfTheControls) {
    struct Case {
        std::string label;
        std::string mask;
        std::string initial;
        double scale;
        EntryFieldPlace want;
    };
    // Column 2 and row 3 are the label's place, 30 and 4 the note's; the cases vary only the texts
    // and the scale.
    auto field = [](const Case& c) {
        tEntryField f;
        DefineEntryField(f, c.label, 2, 3, c.mask, c.initial, 30, 4, "pozn");
        return f;
    };
    const Case cases[] = {
        {"Kód"_cp, "X", "    ", 1.0, {16, 48, 24, 18, 50, 46, 48, 18, 240, 70, 32, 18}},
        // A label of one character takes two cells.
        {"A", "X", "    ", 1.0, {16, 48, 16, 18, 42, 46, 48, 18, 240, 70, 32, 18}},
        // Dates take two more cells.
        {"Od", "D", "        ", 1.0, {16, 48, 16, 18, 42, 46, 96, 18, 240, 70, 32, 18}},
        // Scaled for 120 dots per inch: one character is no longer one cell.
        {"A", "X", "    ", 1.25, {20, 60, 10, 22, 40, 58, 60, 22, 300, 87, 40, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + " " + std::to_string(c.scale));
        // The scaled sizes lose their fractions: at 1.25 a height of 18 is 22.5 and becomes 22,
        // and the note's top of 70 is 87.5 and becomes 87.
        EntryFieldPlace p = PlaceEntryField(field(c), 8, 18, c.scale);
        const EntryFieldPlace& w = c.want;
        EXPECT_EQ((std::vector<int>{p.label_left, p.label_top, p.label_width, p.label_height, p.edit_left, p.edit_top,
                                    p.edit_width, p.edit_height, p.note_left, p.note_top, p.note_width, p.note_height}),
                  (std::vector<int>{w.label_left, w.label_top, w.label_width, w.label_height, w.edit_left, w.edit_top,
                                    w.edit_width, w.edit_height, w.note_left, w.note_top, w.note_width, w.note_height}));
    }

    // Cells count from 1, so column 10 lies at 9 * 8 = 72 and row 5 at 4 * 18 = 72. The 50 columns
    // from 10 to 60 give 400 pixels, and 16 more are added.
    FormPlace b = EntryDialogPlace(10, 5, 60, 15, 8, 18);
    EXPECT_EQ((std::vector<int>{b.left, b.top, b.width, b.height}), (std::vector<int>{72, 72, 416, 246}));
}

}  // namespace
}  // namespace zido
