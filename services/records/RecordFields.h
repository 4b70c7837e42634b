// A record declared once: the packed struct of a record file and, beside it,
// one constant table of its fields, from which the record-file window builds
// its field descriptors (and so its edit window, its list columns and the
// packing of its records, SoubFields.h). A check at compile time ties the
// table to the struct:
//
//     #pragma pack(push, 1)
//     struct tCategory {
//         PStr<2> category;
//         PStr<30> name;
//         PStr<6> changed;
//     };
//     #pragma pack(pop)
//     ZIDO_RECORD_SIZE(tCategory, 41);
//
//     inline constexpr RecordField kCategoryFields[] = {
//         {.offset = offsetof(tCategory, category), .caption = "Kat.    ", .mask = "P", .initial = "00", .row = 1},
//         {.offset = offsetof(tCategory, name), .caption = "Název   "_cpv, .mask = " ", .width = 30, .row = 2},
//         {.offset = offsetof(tCategory, changed), .caption = "Datum změny "_cpv, .mask = " ", .width = 6, .row = 3},
//     };
//     ZIDO_RECORD_FIELDS(tCategory, kCategoryFields);
//
// ZIDO_RECORD_FIELDS fails to compile when the stored sizes of the fields,
// by the packing rule of SoubFields.h (text kinds width + 1, B 1, I and L 4,
// R 6, dates and times 7 or 9, W 2, D and C 8), do not add up to the size of
// the struct, when a field does not lie at the offset given for it (the
// offset of its struct member), when a mask is one the rule does not know,
// when a text does not fit its descriptor, or when a field said to hold a
// date of 6 or 8 digits is no text as wide as that. A record whose fields cover
// only its front (the rest is read by other code) says where they end with
// ZIDO_RECORD_FRONT_FIELDS(T, table, end).
//
// Values known only at run time (today's date as the initial value of a
// change date, a caption with a path) are set after the table is applied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "services/records/SoubFields.h"

namespace zido {

// How the edit window offers a field (the window's FieldState: -1, 0, 1).
enum class FieldAccess : std::int8_t {
    Hidden = -1,
    ReadOnly = 0,
    Editable = 1,
};

// An offset that the check does not compare (a field without a struct member).
inline constexpr std::size_t kUncheckedOffset = std::numeric_limits<std::size_t>::max();

// One field of a record, in the order in which the fields lie in the record.
// Texts are code page 1250 ("..."_cpv).
struct RecordField {
    std::size_t offset = kUncheckedOffset;  // offsetof the struct member, for the check
    std::string_view caption = {};          // label in the edit window, list column title
    std::string_view mask = {};             // "X", "P", " ", "#####I", "d" ... (SoubFields.h)
    int width = 0;                          // characters; 0: the length of `initial` (or of a number's picture)
    std::string_view initial = {};          // the value of a new record; empty: `width` blanks
    int column = 2;                         // column of the label in the edit window (cells from 0)
    int row = 0;                            // row of the field in the edit window (from 1)
    FieldAccess access = FieldAccess::Editable;
    int helpColumn = 0;                     // a remark beside the field when not 0
    int helpRow = 0;
    std::string_view helpText = {};
    // A text field that holds a date typed as digits: 8 ('DDMMYYYY') or 6
    // ('DDMMYY'). The edit window holds it to the typed-date check as it
    // holds the date kinds "D", "d", "Q" and "q".
    int dateDigits = 0;
    // With dateDigits 8: the field keeps its day as 'YYYY-MM-DD', the form
    // the filing it goes into takes; typed as every date is, or in that form.
    bool isoDate = false;

    // Characters of the field: of its initial value; a number declared
    // without one is as wide as its picture (the mask without its type
    // letter), so that its edit and its list column show the whole number.
    constexpr int Width() const {
        if (width > 0) return width;
        if (!initial.empty()) return static_cast<int>(initial.size());
        return IsNumberType(Type()) ? static_cast<int>(mask.size()) - 1 : 0;
    }
    constexpr FieldType Type() const { return FieldTypeOfMask(mask); }
    // Bytes of the field in the record.
    constexpr int StoredSize() const { return StoredSizeOf(Type(), Width()); }
};

// The byte offset of field `index` (from 0) by the packing rule.
constexpr std::size_t FieldOffset(std::span<const RecordField> fields, std::size_t index) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < index && i < fields.size(); ++i) at += static_cast<std::size_t>(fields[i].StoredSize());
    return at;
}

// Bytes of a record of these fields.
constexpr std::size_t StoredSizeOfFields(std::span<const RecordField> fields) {
    return FieldOffset(fields, fields.size());
}

// The descriptor of a declared field, as DefineField makes it: the initial
// value (or the blanks of the width) as value and kept value.
tSoubField MakeSoubField(const RecordField& field);

// The first text, date or time field (from 0) whose length byte gives more
// characters than the field holds, or -1 when every text field of the record is whole.
// A record read from a damaged file (a byte lost or inserted in front of it)
// is told by this before any of its texts is used.
int FirstOverlongText(std::span<const char> record, std::span<const RecordField> fields);

// ---- the check of a table against its struct ----
//
// The functions below are never defined: the check calls one of them when it
// finds a fault, which stops the compilation with its name in the message
// and the number of the field (from 0) in the call.
namespace record_check {
void field_does_not_lie_at_its_struct_member(std::size_t field, std::size_t offsetByRule, std::size_t memberOffset);
void field_has_a_mask_the_packing_rule_does_not_know(std::size_t field);
void field_initial_value_is_not_as_wide_as_the_field(std::size_t field);
void field_text_longer_than_its_descriptor_holds(std::size_t field);
void field_date_digits_are_not_a_date_of_its_text(std::size_t field);
void fields_do_not_fill_the_record(std::size_t bytesOfFields, std::size_t bytesOfRecord);
}  // namespace record_check

// True when the fields, laid out by the packing rule, fill exactly `size`
// bytes and each lies at its given offset; otherwise not a constant
// expression (see record_check).
consteval bool FieldsFill(std::span<const RecordField> fields, std::size_t size) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const RecordField& f = fields[i];
        if (f.StoredSize() <= 0 || f.Width() < 0 || f.Width() > 255)
            record_check::field_has_a_mask_the_packing_rule_does_not_know(i);
        if (f.width > 0 && !f.initial.empty() && static_cast<int>(f.initial.size()) != f.width)
            record_check::field_initial_value_is_not_as_wide_as_the_field(i);
        if (f.caption.size() > kFieldLabelCapacity || f.mask.size() > kFieldMaskCapacity ||
            f.helpText.size() > kFieldHelpCapacity)
            record_check::field_text_longer_than_its_descriptor_holds(i);
        if (f.dateDigits != 0 && ((f.dateDigits != 6 && f.dateDigits != 8) || !IsTextType(f.Type()) ||
                                  f.Width() < f.dateDigits))
            record_check::field_date_digits_are_not_a_date_of_its_text(i);
        if (f.isoDate && (f.dateDigits != 8 || f.Width() < 10))
            record_check::field_date_digits_are_not_a_date_of_its_text(i);
        if (f.offset != kUncheckedOffset && f.offset != at)
            record_check::field_does_not_lie_at_its_struct_member(i, at, f.offset);
        at += static_cast<std::size_t>(f.StoredSize());
    }
    if (at != size) record_check::fields_do_not_fill_the_record(at, size);
    return true;
}

}  // namespace zido

// The fields of the table are the whole record T.
#define ZIDO_RECORD_FIELDS(T, table) \
    static_assert(::zido::FieldsFill(table, sizeof(T)), #table " does not describe " #T)
// The fields of the table are the front of the record T, up to byte `end`.
#define ZIDO_RECORD_FRONT_FIELDS(T, table, end) \
    static_assert(::zido::FieldsFill(table, (end)), #table " does not describe the front of " #T)
