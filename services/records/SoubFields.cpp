#include "services/records/SoubFields.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/numbertext.h"
#include "services/common/text.h"
#include "services/real48.h"

namespace zido {

namespace {

std::string Cut(std::string_view text, std::size_t capacity) { return std::string(text.substr(0, capacity)); }

std::uint8_t ToByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

std::string FillRight(std::string text, std::size_t width, char fill) {
    if (text.size() < width) text.append(width - text.size(), fill);
    return text;
}

std::string FillLeft(std::string text, std::size_t width, char fill) {
    if (text.size() < width) text.insert(0, width - text.size(), fill);
    return text;
}

// Digits of a code field: every blank within the width becomes '0'.
std::string BlanksToZeros(std::string text, std::size_t width) {
    for (std::size_t i = 0; i < text.size() && i < width; ++i)
        if (text[i] == ' ') text[i] = '0';
    return text;
}

std::string ZeroFillRight(std::string_view text, std::size_t width) {
    return BlanksToZeros(FillRight(CutBlanksLeft(text), width, '0'), width);
}

std::string ZeroFillLeft(std::string_view text, std::size_t width) {
    return BlanksToZeros(FillLeft(CutBlanksRight(text), width, '0'), width);
}

// The length-prefixed text stored at p with the given capacity; a length
// byte beyond the capacity (a damaged record) is taken as the capacity.
std::string ReadText(const char* p, std::size_t capacity) {
    std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(p[0]), capacity);
    return std::string(p + 1, n);
}

// Stores the text cut at the capacity; the unused bytes are zeroed, as in
// every other record of the program, so that equal texts give equal records.
void WriteText(char* p, std::string_view text, std::size_t capacity) {
    std::size_t n = std::min(text.size(), capacity);
    p[0] = static_cast<char>(n);
    std::memcpy(p + 1, text.data(), n);
    std::memset(p + 1 + n, 0, capacity - n);
}

template <class T>
T ReadNumber(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void WriteNumber(char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// A number in the field's picture mask; a value that no 6-byte real can
// hold (a damaged 8-byte double) shows as stars over the mask's width.
std::string MaskText(const tSoubField& f, long double v) {
    std::optional<Real48> r = Real48::TryFrom(v);
    if (!r) return std::string(f.Mask.size(), '*');
    return FormatMask(f.Mask, *r);
}

// The shown text of one stored field (unpacking and list columns alike).
std::string ShownText(const tSoubField& f, const char* p) {
    switch (f.Type) {
        case FieldType::Byte: return MaskText(f, ReadNumber<std::uint8_t>(p));
        case FieldType::Int32I:
        case FieldType::Int32L: return MaskText(f, ReadNumber<std::int32_t>(p));
        case FieldType::Word: return MaskText(f, ReadNumber<std::uint16_t>(p));
        case FieldType::Real6: {
            Real48 r;
            std::memcpy(r.b, p, sizeof r.b);
            return FormatMask(f.Mask, r);
        }
        case FieldType::Double: return MaskText(f, ReadNumber<double>(p));
        // The amount is formatted from the fixed-point value itself, which
        // keeps all its digits (a 6-byte real holds about twelve).
        case FieldType::Fixed4: return FormatCurrMask(f.Mask, Curr::FromRaw(ReadNumber<std::int64_t>(p)));
        case FieldType::DateYymmdd: return DateWithDots(SwapDate6(ReadText(p, kShortDateChars)));
        case FieldType::DateDdmmyy: return DateWithDots(ReadText(p, kShortDateChars));
        case FieldType::Time: return TimeWithColons(ReadText(p, kShortDateChars));
        case FieldType::DateYyyymmdd: return YyyymmddToDotted(ReadText(p, kLongDateChars));
        case FieldType::DateDdmmyyyy: return YyyymmddToDotted(DdmmyyyyToYyyymmdd(ReadText(p, kLongDateChars)));
        case FieldType::Undefined: return f.Value;
        default: return ReadText(p, f.Width);
    }
}

// The value of a text kind as packed: padded, aligned or zero-filled.
std::string PackedText(const tSoubField& f) {
    switch (f.Type) {
        case FieldType::TextRight: return FillLeft(f.Value, f.Width, ' ');
        case FieldType::ZerosRight: return ZeroFillRight(f.Value, f.Width);
        case FieldType::ZerosLeft: return ZeroFillLeft(f.Value, f.Width);
        case FieldType::FreeText: return f.Value;
        default: return FillRight(f.Value, f.Width, ' ');
    }
}

// Writes one field at p. The text kinds' values keep their packed form.
void PackField(tSoubField& f, char* p) {
    if (IsTextType(f.Type)) {
        f.Value = Cut(PackedText(f), kFieldValueCapacity);
        WriteText(p, f.Value, f.Width);
        return;
    }
    switch (f.Type) {
        case FieldType::Byte: WriteNumber(p, static_cast<std::uint8_t>(StrToIntLoose(f.Value))); break;
        case FieldType::Int32I:
        case FieldType::Int32L: WriteNumber(p, StrToIntLoose(f.Value)); break;
        case FieldType::Word: WriteNumber(p, static_cast<std::uint16_t>(StrToIntLoose(f.Value))); break;
        case FieldType::Real6:
            if (std::optional<Real48> r = Real48::TryFrom(StrToFloatLoose(f.Value))) std::memcpy(p, r->b, sizeof r->b);
            break;
        case FieldType::Double: WriteNumber(p, StrToFloatLoose(f.Value)); break;
        case FieldType::Fixed4: WriteNumber(p, StrToCurrLoose(f.Value).raw); break;
        case FieldType::DateYymmdd: WriteText(p, SwapDate6(ParseDate6(f.Value)), kShortDateChars); break;
        case FieldType::DateDdmmyy: WriteText(p, ParseDate6(f.Value), kShortDateChars); break;
        case FieldType::Time: WriteText(p, ParseTime6(f.Value), kShortDateChars); break;
        case FieldType::DateYyyymmdd:
            WriteText(p, DdmmyyyyToYyyymmdd(ParseDate8(f.Value)), kLongDateChars);
            break;
        case FieldType::DateDdmmyyyy: WriteText(p, ParseDate8(f.Value), kLongDateChars); break;
        default: break;
    }
}

// Types 5 to 12 and 14 to 16 take a typed comma as the decimal point.
bool TakesCommaAsPoint(FieldType t) {
    const int c = static_cast<int>(t);
    return (c >= 5 && c <= 12) || (c >= 14 && c <= 16);
}

}  // namespace

bool IsShortDateOrTime(FieldType t) {
    return t == FieldType::DateYymmdd || t == FieldType::DateDdmmyy || t == FieldType::Time;
}

void DefineField(tSoubField& f, std::string_view label, int labelColumn, int editRow, std::string_view mask,
                 std::string_view initialValue, int helpColumn, int helpRow, std::string_view helpText) {
    f.Label = Cut(label, kFieldLabelCapacity);
    f.LabelColumn = ToByte(labelColumn);
    f.EditRow = ToByte(editRow);
    f.Type = FieldTypeOfMask(mask);
    // A numeric mask is kept without its type letter: the rest is the
    // picture of the number.
    std::string_view picture = mask;
    if (IsNumberType(f.Type)) picture.remove_suffix(1);
    f.Mask = Cut(picture, kFieldMaskCapacity);
    f.Value = Cut(initialValue, kFieldValueCapacity);
    f.KeptValue = f.Value;
    f.StartValue.clear();
    f.Width = ToByte(static_cast<int>(f.Value.size()));
    f.HelpColumn = ToByte(helpColumn);
    f.HelpRow = ToByte(helpRow);
    f.HelpText = Cut(helpText, kFieldHelpCapacity);
}

int FieldStoredSize(const tSoubField& f) { return StoredSizeOf(f.Type, f.Width); }

int RecordSizeOfFields(std::span<const tSoubField> fields) {
    int size = 0;
    for (const tSoubField& f : fields) size += FieldStoredSize(f);
    return size;
}

void PackFields(std::span<tSoubField> fields, std::span<char> record) {
    std::size_t offset = 0;
    for (tSoubField& f : fields) {
        const std::size_t size = static_cast<std::size_t>(FieldStoredSize(f));
        if (offset + size > record.size()) return;
        PackField(f, record.data() + offset);
        offset += size;
    }
}

void UnpackRecord(std::span<tSoubField> fields, std::span<const char> record) {
    std::size_t offset = 0;
    for (tSoubField& f : fields) {
        const std::size_t size = static_cast<std::size_t>(FieldStoredSize(f));
        if (offset + size > record.size()) return;
        f.Value = Cut(ShownText(f, record.data() + offset), kFieldValueCapacity);
        offset += size;
    }
}

std::vector<std::string> FormatRecordColumns(std::span<const tSoubField> fields, std::span<const char> record) {
    std::vector<std::string> texts;
    texts.reserve(fields.size());
    std::size_t offset = 0;
    bool beyond = false;
    for (const tSoubField& f : fields) {
        const std::size_t size = static_cast<std::size_t>(FieldStoredSize(f));
        // The fields after one that does not fit lie beyond the record too.
        beyond = beyond || offset + size > record.size();
        texts.push_back(beyond ? std::string() : ShownText(f, record.data() + offset));
        offset += size;
    }
    return texts;
}

// One number (IsNumberText): not digits picked out of other characters.
bool NumberTextAllowed(std::string_view text) { return IsNumberText(text); }

int TypedDateDigitsOf(const tSoubField& f) {
    switch (f.Type) {
        case FieldType::DateYymmdd:
        case FieldType::DateDdmmyy: return kShortDateChars;
        case FieldType::DateYyyymmdd:
        case FieldType::DateDdmmyyyy: return kLongDateChars;
        default: return IsTextType(f.Type) ? f.DateDigits : 0;
    }
}

namespace {

// A day kept as 'YYYY-MM-DD' as the typed check reads a date, 'DD.MM.YYYY';
// any other text as it stands.
std::string IsoAsTyped(std::string_view text) {
    const std::string t = CutBlanks(text);
    const bool iso = t.size() == 10 && t[4] == '-' && t[7] == '-' &&
                     RemoveBlanks(t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2)).size() == 8;
    return iso ? t.substr(8, 2) + "." + t.substr(5, 2) + "." + t.substr(0, 4) : std::string(text);
}

// Whether a date typed into the field is refused by the one typed-date
// check: the box's reading of it (a date shown or typed with dots is read
// as its parts), blanks and zeros being no date.
bool TypedDateRefused(const tSoubField& f, std::string_view typed) {
    const int digits = TypedDateDigitsOf(f);
    const std::string date = TypedDateDigits(f.IsoDate ? IsoAsTyped(typed) : std::string(typed), digits);
    // Blanks, zeros and the dots of an empty date box: no date.
    if (date.find_first_not_of("0.") == std::string::npos) return false;
    return digits == kShortDateChars ? TypedDate6Invalid(date) : TypedDate8Invalid(date);
}

}  // namespace

FieldTextOutcome FormatFieldText(const tSoubField& f, std::string& text) {
    std::string t = text;
    if (TakesCommaAsPoint(f.Type)) std::replace(t.begin(), t.end(), ',', '.');
    switch (f.Type) {
        case FieldType::TextLeft:
        case FieldType::TextDigitEntry:
        case FieldType::TextLeftAlt: t = CutBlanks(t); break;
        case FieldType::TextRight:
        case FieldType::RightOnEntry: t = FillLeft(CutBlanksRight(t), f.Width, ' '); break;
        case FieldType::ZerosRight:
        case FieldType::ZerosRightOnEntry: t = ZeroFillRight(t, f.Width); break;
        case FieldType::ZerosLeft:
        case FieldType::ZerosLeftOnEntry: t = ZeroFillLeft(t, f.Width); break;
        case FieldType::FreeText:
        case FieldType::FreePadded: t = FillRight(t, f.Width, ' ').substr(0, f.Width); break;
        case FieldType::Byte:
        case FieldType::Int32I:
        case FieldType::Int32L:
        case FieldType::Real6:
        case FieldType::Word:
        case FieldType::Double: {
            // A letter in a number is a typing error, not a 0 or a cut-off
            // number: the field keeps the text for the user to correct.
            if (!NumberTextAllowed(t)) return {FieldRefusal::Number};
            std::optional<Real48> r = Real48::TryFrom(StrToFloatLoose(t));
            if (!r) return {FieldRefusal::Number};
            t = FormatMask(f.Mask, *r);
            break;
        }
        case FieldType::Fixed4:
            if (!NumberTextAllowed(t)) return {FieldRefusal::Number};
            t = FormatCurrMask(f.Mask, StrToCurrLoose(t));
            break;
        case FieldType::DateYymmdd:
        case FieldType::DateDdmmyy:
            if (TypedDateRefused(f, t)) return {FieldRefusal::Date};
            t = DateWithDots(ParseDate6(t));
            break;
        case FieldType::Time: {
            std::string time = ParseTime6(t);
            TimeInvalid(time);
            t = TimeWithColons(time);
            break;
        }
        case FieldType::DateYyyymmdd:
        case FieldType::DateDdmmyyyy:
            if (TypedDateRefused(f, t)) return {FieldRefusal::Date};
            t = YyyymmddToDotted(DdmmyyyyToYyyymmdd(ParseDate8(t)));
            break;
        default: break;
    }
    if (IsTextType(f.Type) && f.DateDigits > 0) {
        if (TypedDateRefused(f, t)) return {FieldRefusal::Date};
        // A day is kept as its digits at the front of the field, as the
        // field's readers take it ("1.3.2026" as 01032026), or as
        // 'YYYY-MM-DD' where the field keeps that form; no date stays as the
        // type left it.
        std::string date = TypedDateDigits(f.IsoDate ? IsoAsTyped(t) : t, f.DateDigits);
        if (date.find_first_not_of("0.") != std::string::npos) {
            if (f.IsoDate) date = date.substr(4, 4) + "-" + date.substr(2, 2) + "-" + date.substr(0, 2);
            t = f.Type == FieldType::FreeText || f.Type == FieldType::FreePadded ? FillRight(date, f.Width, ' ') : date;
        }
    }
    text = Cut(t, kFieldValueCapacity);
    return {};
}

std::string EditorValue(const tSoubField& f, std::string_view text) {
    const int c = static_cast<int>(f.Type);
    const bool padded = c <= 4 || c == 9 || c == 10 || c == 13 || (c >= 15 && c <= 17) || (c >= 20 && c <= 24);
    if (!padded) return Cut(text, kFieldValueCapacity);
    return FillRight(std::string(text), f.Width, ' ').substr(0, f.Width);
}

void KeepFieldValues(std::span<tSoubField> fields) {
    for (tSoubField& f : fields) f.KeptValue = f.Value;
}

void KeepStartValues(std::span<tSoubField> fields) {
    for (tSoubField& f : fields) f.StartValue = f.Value;
}

}  // namespace zido
