// The semicolon-separated and dBASE III exports of a record-file window's rows.
#include "services/records/SoubExport.h"

#include <algorithm>

#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

namespace {

// Turns a window's field descriptors and row values into two complete file images, plus the names
// to save them under. The text export goes row by row through CsvValue, which picks quoting and
// decimal sign by field kind. The table export first maps each field with DbfFieldOf, then writes
// every value through DbfValue at that field's fixed length, and fills in the header's counts
// last. Nothing is kept between calls, and values are matched to fields by position alone.
constexpr std::size_t kCsvNameChars = 50;
constexpr std::size_t kDbfNameChars = 10;
constexpr std::size_t kDbfHeaderSize = 32;
constexpr std::size_t kDbfDescriptorSize = 32;
constexpr std::uint8_t kDbfDateLength = 8;
constexpr char kDbfHeaderEnd = 0x0D;
constexpr char kDbfFileEnd = 0x1A;
// The date of last update every export carries.
constexpr std::uint8_t kDbfYear = 97, kDbfMonth = 6, kDbfDay = 17;

// Kinds outside both this set and IsNumberKind, such as 13, go out bare and unchanged. Keep the
// two sets apart: a kind in both would get a decimal comma and quotes.
bool IsQuotedKind(FieldType t) {
    const int k = static_cast<int>(t);
    return (k >= 0 && k <= 4) || k == 9 || k == 10 || (k >= 15 && k <= 17) || (k >= 20 && k <= 24);
}

// The number kinds 5 to 8, 11, 12 and 14.
bool IsNumberKind(FieldType t) {
    const int k = static_cast<int>(t);
    return (k >= 5 && k <= 8) || k == 11 || k == 12 || k == 14;
}

bool IsDateKind(FieldType t) {
    return t == FieldType::DateYymmdd || t == FieldType::DateDdmmyy || t == FieldType::DateYyyymmdd ||
           t == FieldType::DateDdmmyyyy;
}

std::string WithoutDots(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '.') out += c;
    return out;
}

// The CSV form of one value.
std::string CsvValue(const tSoubField& f, std::string value) {
    if ((f.Type == FieldType::DateYymmdd || f.Type == FieldType::DateDdmmyy) && value.size() == 8) {
        // Letters typed for digits are mended too, so "17.O6.97" leaves as "170697".
        value = DateWithoutDots(value);
        std::replace(value.begin(), value.end(), 'O', '0');
        std::replace(value.begin(), value.end(), 'l', '1');
    }
    if (IsNumberKind(f.Type)) {
        // Only the point changes; group blanks stay, so "1 234.50" becomes "1 234,50".
        if (std::size_t dot = value.find('.'); dot != std::string::npos) value[dot] = ',';
    }
    if (!IsQuotedKind(f.Type)) return value;
    // A spreadsheet reads a quote inside a quoted value as its end unless
    // it is doubled.
    std::string quoted = "\"";
    for (char c : value) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

// Low byte first, overwriting bytes that must already exist in out. Bits above the sixteenth are
// dropped.
void PutU16(std::string& out, std::size_t at, std::size_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(std::string& out, std::size_t at, std::size_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// 'YYYYMMDD' of a shown date ('DD.MM.YY' or 'DD.MM.YYYY'); 8 blanks when
// the value holds no date.
std::string DbfDate(std::string_view value) {
    std::string digits = WithoutDots(CutBlanks(value));
    // Two-digit years must get their century first, because the length test and the reordering
    // below work on eight characters: "17.06.97" and "17.06.1997" both end as "19970617".
    if (digits.size() == 6) digits = DdmmyyToDdmmyyyy(RepairDate6(digits));
    if (digits.size() != 8 || CutBlanks(digits).empty()) return std::string(kDbfDateLength, ' ');
    return DdmmyyyyToYyyymmdd(digits);
}

// A number as dBASE reads it: no group blanks, a decimal point, the sign
// in front.
std::string DbfNumber(std::string_view value) {
    // "1 234,50-" passes through "1234,50-" and "1234.50-" to "-1234.50".
    std::string n;
    for (char c : value)
        if (c != ' ') n += c;
    if (n.find('.') == std::string::npos) {
        if (std::size_t comma = n.find(','); comma != std::string::npos) n[comma] = '.';
    }
    // A lone "-" has no digits to move behind the sign and stays as it is.
    if (n.size() > 1 && n.back() == '-') n = "-" + n.substr(0, n.size() - 1);
    return n;
}

}  // namespace

std::string CsvExportName(std::string_view fullPath) {
    // Without a separator, npos + 1 wraps to 0 and the whole path is the name.
    std::string_view name = fullPath.substr(fullPath.find_last_of("\\/") + 1);
    name = name.substr(0, kCsvNameChars);
    // The dot before a three-letter extension survives here, which is why "CSV" is added without
    // one. Names under three characters leave nothing.
    std::string_view rest = name.substr(0, name.size() >= 3 ? name.size() - 3 : 0);
    return "XLS\\" + UpperCz(rest) + "CSV";
}

std::string DbfExportName(std::string_view fileName) {
    if (!fileName.empty() && fileName.front() == '=') fileName.remove_prefix(1);
    // The colon also ends a bare drive prefix, as in "C:lek.dta".
    std::string_view name = fileName.substr(fileName.find_last_of("\\/:") + 1);
    name = name.substr(0, name.find('.'));
    return "\\ORBENA3W\\" + UpperCz(name) + ".DBF";
}

std::string CsvExportText(std::span<const tSoubField> fields, const std::vector<ExportRow>& rows) {
    std::string out;
    for (const tSoubField& f : fields) {
        std::string label = f.Label.substr(0, f.Width);
        label.resize(f.Width, ' ');
        out += label + ";";
    }
    out += "\r\n";
    for (const tSoubField& f : fields) out += FormatNum("@@", Real48(static_cast<int>(f.Type))) + ";";
    out += "\r\n";
    for (const ExportRow& row : rows) {
        // A short row still yields all its columns: missing values are empty, or "" for quoted
        // kinds. Surplus values are ignored.
        for (std::size_t i = 0; i < fields.size(); ++i)
            out += CsvValue(fields[i], i < row.size() ? row[i] : std::string()) + ";";
        out += "\r\n";
    }
    return out;
}

DbfField DbfFieldOf(const tSoubField& f) {
    DbfField d;
    // Ten characters at most leave the eleventh byte of the descriptor's name area zero, ending
    // the name.
    d.name = UpperCz(std::string_view(f.Label).substr(0, kDbfNameChars));
    d.length = f.Width;
    if (IsDateKind(f.Type)) {
        d.type = 'D';
        d.length = kDbfDateLength;
    } else if (IsNumberKind(f.Type)) {
        // Decimals count the digit places after the point: "###.@@" gives 2, and a mask without a
        // point keeps 0.
        d.type = 'N';
        // The first '.' or ',' of a mask is its decimal point (FormatMask).
        if (std::size_t dot = f.Mask.find_first_of(".,"); dot != std::string::npos)
            d.decimals = static_cast<std::uint8_t>(
                std::count_if(f.Mask.begin() + static_cast<std::ptrdiff_t>(dot), f.Mask.end(),
                              [](char c) { return c == '#' || c == '@'; }));
    }
    // Every other kind (the texts, and the time kind no window exports) is text.
    return d;
}

std::string DbfValue(const DbfField& d, std::string_view value) {
    std::string v;
    switch (d.type) {
        case 'D': v = DbfDate(value); break;
        case 'N': {
            v = DbfNumber(value);
            // The size test also guards the unsigned subtraction from wrapping.
            if (v.size() < d.length) v.insert(0, d.length - v.size(), ' ');
            break;
        }
        default: v = std::string(value); break;
    }
    // Records have no separators, so each value must fill exactly d.length bytes or all later
    // fields would shift.
    v = v.substr(0, d.length);
    v.resize(d.length, ' ');
    return v;
}

std::string DbfExportBytes(std::span<const tSoubField> fields, const std::vector<ExportRow>& rows) {
    std::string out(kDbfHeaderSize, '\0');
    out[0] = 3;
    out[1] = static_cast<char>(kDbfYear);
    out[2] = static_cast<char>(kDbfMonth);
    out[3] = static_cast<char>(kDbfDay);
    std::vector<DbfField> dbf;
    // Starts at 1 for the deletion mark, and serves as the running offset of the next field:
    // lengths 8 and 5 give offsets 1 and 9 and a record length of 14.
    std::size_t recordLength = 1;
    for (const tSoubField& f : fields) {
        DbfField d = DbfFieldOf(f);
        std::string descriptor(kDbfDescriptorSize, '\0');
        std::copy(d.name.begin(), d.name.end(), descriptor.begin());
        descriptor[11] = d.type;
        PutU16(descriptor, 12, recordLength);
        descriptor[16] = static_cast<char>(d.length);
        descriptor[17] = static_cast<char>(d.decimals);
        out += descriptor;
        recordLength += d.length;
        dbf.push_back(std::move(d));
    }
    out += kDbfHeaderEnd;
    for (const ExportRow& row : rows) {
        out += ' ';
        for (std::size_t i = 0; i < fields.size(); ++i)
            out += DbfValue(dbf[i], i < row.size() ? std::string_view(row[i]) : std::string_view());
    }
    out += kDbfFileEnd;
    // These go into the header bytes reserved at the start. With two fields the header size is 32
    // + 64 + 1 = 97, the last byte being the 0x0D mark, so records begin at offset 97.
    PutU32(out, 4, rows.size());
    PutU16(out, 8, kDbfHeaderSize + kDbfDescriptorSize * fields.size() + 1);
    PutU16(out, 10, recordLength);
    return out;
}

}  // namespace zido
