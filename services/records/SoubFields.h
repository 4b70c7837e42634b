// The fields of a record-file window and the packing of its records.
//
// A record-file window knows its record through its fields: one descriptor
// per field (made by DefineField, from the record's field table of
// RecordFields.h), in the order in which they lie in the record, and
// everything else follows from these descriptors: the byte
// layout of the record (the fields in declaration order, without gaps), the
// conversion of each field between its stored form and the text the user
// sees and types, and the column texts of the list. The rule is shared by
// every record file a list window shows, so the stored layouts of those
// files follow from it.
//
// Stored forms by type:
//   text kinds            length byte and `width` characters   width + 1 bytes
//   Byte                  unsigned byte                         1
//   Int32I, Int32L        signed 32-bit, little-endian          4
//   Real6                 6-byte real                           6
//   dates of 6, Time      length byte and 6 characters          7
//   Word                  unsigned 16-bit                       2
//   Double                8-byte IEEE double                    8
//   Fixed4                signed 64-bit = amount x 10000        8
//   dates of 8            length byte and 8 characters          9
//
// Nothing here reads or writes beyond the record given: a field that does
// not fit wholly into it is neither packed nor unpacked.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zido {

// The type code of a field, derived from the first character of its mask
// (numeric masks from their last character). The numbers are the codes the
// windows compare against.
enum class FieldType : std::uint8_t {
    TextLeft = 0,          // "X": text, left-aligned
    TextRight = 1,         // "Y": text, right-aligned
    ZerosRight = 2,        // "L": digits, zero-filled on the right
    ZerosLeft = 3,         // "P": digits, zero-filled on the left
    FreeText = 4,          // " ": free text, keeps its own length
    Byte = 5,              // "#...B": unsigned byte
    Int32I = 6,            // "#...I": signed 32-bit integer
    Int32L = 7,            // "#...L": signed 32-bit integer
    Real6 = 8,             // "#...R": 6-byte real
    DateYymmdd = 9,        // "D": date stored 'YYMMDD'
    DateDdmmyy = 10,       // "d": date stored 'DDMMYY'
    Word = 11,             // "#...W": unsigned 16-bit integer
    Double = 12,           // "#...D": 8-byte floating point
    Time = 13,             // "T" or "t": time stored 'HHMMSS'
    Fixed4 = 14,           // "#...C": 64-bit fixed point with four decimals
    DateYyyymmdd = 15,     // "Q": date stored 'YYYYMMDD'
    DateDdmmyyyy = 16,     // "q": date stored 'DDMMYYYY'
    TextDigitEntry = 17,   // "K": text, left-aligned, with digit entry
    TextLeftAlt = 20,      // "x": like "X"
    RightOnEntry = 21,     // "y": right-aligned on entry, stored left-aligned
    ZerosRightOnEntry = 22,// "l": zero-filled on the right on entry
    ZerosLeftOnEntry = 23, // "p": zero-filled on the left on entry
    FreePadded = 24,       // "m": free text, padded to the width
    Undefined = 255,       // a mask the rule does not know: stored in no bytes
};

// One field of a record-file window (the descriptor the window allocates for
// each field before declaring it). Texts are code page 1250 and kept within
// the capacities of the descriptor: label 50, mask 30, help text 100, the
// three values 255 characters.
struct tSoubField {
    std::string Label;          // caption in the edit window and in "Údaj ... je chybný"
    std::uint8_t LabelColumn = 0;  // column (cells, from 0) of the label in the edit window
    std::uint8_t EditRow = 0;      // row (from 1) of the field in the edit window
    FieldType Type = FieldType::Undefined;
    std::string Mask;           // as declared; numeric masks without their type letter
    std::string HelpText;       // a remark beside the field when HelpColumn is not 0
    std::uint8_t Width = 0;        // characters of the field: length of the initial value
    std::string Value;          // the current text of the field
    std::string KeptValue;      // the value as last kept; F12 in the edit window restores it
    std::string StartValue;     // the value when the edit window opened
    std::uint8_t HelpColumn = 0;
    std::uint8_t HelpRow = 0;
    // A text field that holds a date typed as digits: 8 for 'DDMMYYYY', 6
    // for 'DDMMYY' (at its front, blanks after it); 0 for any other text.
    std::uint8_t DateDigits = 0;
    // A date of 8 digits kept as 'YYYY-MM-DD' (RecordField::isoDate).
    bool IsoDate = false;
};

inline constexpr std::size_t kFieldLabelCapacity = 50;
inline constexpr std::size_t kFieldMaskCapacity = 30;
inline constexpr std::size_t kFieldHelpCapacity = 100;
inline constexpr std::size_t kFieldValueCapacity = 255;

// The type of a mask: "X" text, "#####.##R" 6-byte real, ... (see FieldType).
constexpr FieldType FieldTypeOfMask(std::string_view mask) {
    if (mask.empty()) return FieldType::Undefined;
    const char first = mask.front();
    if (first == '#' || first == '@') {
        if (mask.size() < 2) return FieldType::Undefined;
        switch (mask.back()) {
            case 'B': return FieldType::Byte;
            case 'I': return FieldType::Int32I;
            case 'L': return FieldType::Int32L;
            case 'R': return FieldType::Real6;
            case 'W': return FieldType::Word;
            case 'D': return FieldType::Double;
            case 'C': return FieldType::Fixed4;
            default: return FieldType::Undefined;
        }
    }
    switch (first) {
        case 'X': return FieldType::TextLeft;
        case 'Y': return FieldType::TextRight;
        case 'L': return FieldType::ZerosRight;
        case 'P': return FieldType::ZerosLeft;
        case ' ': return FieldType::FreeText;
        case 'D': return FieldType::DateYymmdd;
        case 'd': return FieldType::DateDdmmyy;
        case 'T':
        case 't': return FieldType::Time;
        case 'Q': return FieldType::DateYyyymmdd;
        case 'q': return FieldType::DateDdmmyyyy;
        case 'K': return FieldType::TextDigitEntry;
        case 'x': return FieldType::TextLeftAlt;
        case 'y': return FieldType::RightOnEntry;
        case 'l': return FieldType::ZerosRightOnEntry;
        case 'p': return FieldType::ZerosLeftOnEntry;
        case 'm': return FieldType::FreePadded;
        default: return FieldType::Undefined;
    }
}

// Whether the field is stored as a text of its width (the text kinds).
constexpr bool IsTextType(FieldType type) {
    const int c = static_cast<int>(type);
    return c <= 4 || c == 17 || (c >= 20 && c <= 24);
}

// Whether the field holds a number (the types of the masks "#...B" to "#...C").
constexpr bool IsNumberType(FieldType type) {
    switch (type) {
        case FieldType::Byte:
        case FieldType::Int32I:
        case FieldType::Int32L:
        case FieldType::Real6:
        case FieldType::Word:
        case FieldType::Double:
        case FieldType::Fixed4: return true;
        default: return false;
    }
}

// Characters of the stored text of the short dates and times, and of the
// long dates.
inline constexpr int kShortDateChars = 6;
inline constexpr int kLongDateChars = 8;

// Bytes a field of this type and width (characters) takes in the record:
// the packing rule of the table above. 0 for a type the rule does not know.
constexpr int StoredSizeOf(FieldType type, int width) {
    if (IsTextType(type)) return width + 1;
    switch (type) {
        case FieldType::Byte: return 1;
        case FieldType::Int32I:
        case FieldType::Int32L: return 4;
        case FieldType::Real6: return 6;
        case FieldType::DateYymmdd:
        case FieldType::DateDdmmyy:
        case FieldType::Time: return kShortDateChars + 1;
        case FieldType::Word: return 2;
        case FieldType::Double:
        case FieldType::Fixed4: return 8;
        case FieldType::DateYyyymmdd:
        case FieldType::DateDdmmyyyy: return kLongDateChars + 1;
        default: return 0;
    }
}
// Whether the field is one of the date and time types shown with dots or
// colons (types 9, 10 and 13), which the list gives one more character.
bool IsShortDateOrTime(FieldType type);

// Declares a field: stores the arguments (the initial value as value and as
// kept value), takes the width from the initial value's length (a window
// passes n blanks, or a default such as "00000", for width n) and the type
// from the mask.
void DefineField(tSoubField& field, std::string_view label, int labelColumn, int editRow, std::string_view mask,
                 std::string_view initialValue, int helpColumn, int helpRow, std::string_view helpText);

// Bytes the field takes in the record.
int FieldStoredSize(const tSoubField& field);
// Bytes of a record of these fields.
int RecordSizeOfFields(std::span<const tSoubField> fields);

// Field values -> record. The text kinds' values are normalised first (and
// keep the normalised text): padded with blanks, right-aligned or
// zero-filled by their type. Numbers are read tolerantly; dates and times
// go through the date parsers (an unusable date is stored as the parsers'
// blanks). A number that a 6-byte real cannot hold leaves that field's
// stored bytes as they were.
void PackFields(std::span<tSoubField> fields, std::span<char> record);
// Record -> field values (numbers through the field's mask, dates with dots,
// times with colons).
void UnpackRecord(std::span<tSoubField> fields, std::span<const char> record);
// Record -> the column texts of a list row, one per field, formatted as
// UnpackRecord does; the field values are not touched.
std::vector<std::string> FormatRecordColumns(std::span<const tSoubField> fields, std::span<const char> record);

// Why a typed text cannot become a field's value.
enum class FieldRefusal : std::uint8_t {
    None,
    Number,  // a number too large for the stored form, or a character no number has
    Date,    // a date that is no day of the calendar, or more than the box's digits
};
struct FieldTextOutcome {
    FieldRefusal refusal = FieldRefusal::None;
    explicit operator bool() const { return refusal == FieldRefusal::None; }
};

// The digits of the date a field holds (the short dates 6, the long dates
// 8, a text field its DateDigits); 0 for a field that holds no date.
int TypedDateDigitsOf(const tSoubField& field);

// A typed text normalised by the field's type, as the edit window does it on
// Enter, on entering and on leaving a field: numbers through the mask (a
// comma taken as the point), dates with dots, texts trimmed, aligned or
// zero-filled. The digit entry of "K" fields is the edit window's.
// Refused, with the text unchanged: a number too large for the field's
// stored form or a number text holding a character that no number has
// (NumberTextAllowed); in a field that holds a date, a typed date that the
// one typed-date check refuses (TypedDate6Invalid / TypedDate8Invalid of the
// date as the box reads it, TypedDateDigits); blanks and zeros are no date
// and taken. A text field's date taken is kept as its digits.
FieldTextOutcome FormatFieldText(const tSoubField& field, std::string& text);
// The characters a number field takes: digits, blanks, the point or the
// comma, and the signs.
bool NumberTextAllowed(std::string_view text);
// The value of an edit control as the edit window takes it back: the text
// kinds, dates and times padded with blanks to the width and cut to it.
std::string EditorValue(const tSoubField& field, std::string_view text);

// Every value to its kept value, or to its start value.
void KeepFieldValues(std::span<tSoubField> fields);
void KeepStartValues(std::span<tSoubField> fields);

}  // namespace zido
