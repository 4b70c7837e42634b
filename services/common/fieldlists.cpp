#include "services/common/fieldlists.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/os/files.h"
#include "services/common/Error.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/recfile.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/real48.h"
#include "services/scope_exit.h"

namespace zido {

namespace {

constexpr std::size_t kNameCut = 50;
constexpr std::size_t kMaskCut = 30;
constexpr std::int32_t kMaxTextWidth = 255;
// The record-file object keeps this many characters of a file name; a longer
// name would open another file.
constexpr std::size_t kRecFileNameCut = 30;
constexpr std::string_view kWorkFile = "prac.wrk";

// ---------------------------------------------------------------------------
// Reading a list.

std::string ListFault(std::string_view file, int line, std::string_view reason) {
    std::string text = "Chybný popis položek "_cp + std::string(file);
    if (line > 0) text += " (řádek "_cp + std::to_string(line) + ")";
    return text + ": " + std::string(reason);
}

// The text kind given by the first character of a mask.
PolKind KindOfMask(std::string_view mask) {
    switch (mask.empty() ? '\0' : mask.front()) {
        case 'X': return kPolText;
        case 'Y': return kPolTextRight;
        case 'L': return kPolDigitsLeft;
        case 'P': return kPolDigitsRight;
        case 'x': return kPolTextLower;
        case 'y': return kPolTextRightLower;
        case 'l': return kPolDigitsLeftLower;
        case 'p': return kPolDigitsRightLower;
        case 'm': return kPolTextM;
        case 'D': return kPolDate6;
        case 'd': return kPolDate6Reversed;
        case 'T':
        case 't': return kPolTime6;
        case 'Q': return kPolDate8;
        case 'q': return kPolDate8Reversed;
        default: return kPolTextOther;
    }
}

// The second of the quoted texts from pos on; false when it is not there whole.
bool SecondQuoted(std::string_view line, std::size_t pos, std::string& text) {
    std::size_t open = pos;
    for (int k = 0; k < 2; ++k) {
        open = line.find('"', open);
        if (open == std::string_view::npos) return false;
        std::size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos) return false;
        text = std::string(line.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return true;
}

// Parses one field line (holding ':'); an empty result text means success,
// otherwise it is the reason the line is refused.
std::string ParseFieldLine(std::string_view line, tPolField& field) {
    const std::size_t colon = line.find(':');
    field.name = UpperCz(RemoveBlanks(line.substr(0, colon))).substr(0, kNameCut);
    if (field.name.empty()) return "chybí název položky"_cp;
    // The blank after ':' is skipped unread, whatever it is.
    std::size_t pos = colon + 2;
    const char letter = pos < line.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(line[pos]))) : '\0';
    ++pos;
    field.mask.clear();
    switch (letter) {
        case 'B': field.kind = kPolByte; field.width = 1; break;
        case 'W': field.kind = kPolWord; field.width = 2; break;
        case 'I':
        case 'L': field.kind = kPolInt; field.width = 4; break;
        case 'R': field.kind = kPolReal6; field.width = 6; break;
        case 'D': field.kind = kPolReal8; field.width = 8; break;
        case 'C': field.kind = kPolAmount; field.width = 8; break;
        case 'S': {
            const std::size_t semi = line.find(';', pos);
            if (semi == std::string_view::npos) return "chybí ';' za délkou textu"_cp;
            std::int32_t width = 0;
            bool digits = false;
            for (std::size_t i = pos; i < semi; ++i) {
                const unsigned char c = static_cast<unsigned char>(line[i]);
                if (!std::isdigit(c)) continue;
                digits = true;
                width = std::min<std::int32_t>(width * 10 + (c - '0'), kMaxTextWidth + 1);
            }
            if (!digits || width == 0) return "chybí délka textu"_cp;
            if (width > kMaxTextWidth) return "délka textu je větší než 255"_cp;
            // The mask decides how a text is stored, so a text without it
            // cannot be placed.
            if (!SecondQuoted(line, semi + 1, field.mask)) return "chybí maska textu"_cp;
            field.mask = field.mask.substr(0, kMaskCut);
            field.kind = KindOfMask(field.mask);
            field.width = width;
            if (field.kind == kPolDate6 || field.kind == kPolDate6Reversed || field.kind == kPolTime6) field.width = 6;
            if (field.kind == kPolDate8 || field.kind == kPolDate8Reversed) field.width = 8;
            return {};
        }
        default: return "neznámý druh položky"_cp;
    }
    if (SecondQuoted(line, pos, field.mask)) field.mask = field.mask.substr(0, kMaskCut);
    return {};
}

bool ReadListFile(std::string_view file, std::string& text) {
    os::File f;
    int rc = f.Open(HostPath(file), os::OpenMode::Read);
    std::int64_t size = 0;
    if (rc == os::kErrNone) rc = f.Size(size);
    if (rc == os::kErrNone) {
        text.assign(static_cast<std::size_t>(size), '\0');
        std::size_t got = 0;
        rc = f.ReadAt(0, text.data(), text.size(), got);
        text.resize(got);
    }
    if (rc != os::kErrNone) {
        ShowMessage("Chyba "_cp + IntToStrWidth(rc, 3) + " při otevírání "_cp + std::string(file));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Fields in a record.

bool IsPlainText(PolKind k) {
    switch (k) {
        case kPolText:
        case kPolTextRight:
        case kPolDigitsLeft:
        case kPolDigitsRight:
        case kPolTextOther:
        case kPolText17:
        case kPolTextLower:
        case kPolTextRightLower:
        case kPolDigitsLeftLower:
        case kPolDigitsRightLower:
        case kPolTextM: return true;
        default: return false;
    }
}

bool IsDateOrTime(PolKind k) {
    return k == kPolDate6 || k == kPolDate6Reversed || k == kPolTime6 || k == kPolDate8 || k == kPolDate8Reversed;
}

bool IsText(PolKind k) { return IsPlainText(k) || IsDateOrTime(k); }

// The text of a field; a length byte above the width (a damaged record)
// gives the whole width.
std::string GetText(const char* record, const tPolField& f) {
    const char* at = record + f.offset;
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(at[0]), static_cast<std::size_t>(f.width));
    return std::string(at + 1, n);
}

// Stores a text cut at the width; the unused bytes are zeroed as in every
// length-prefixed text the program writes.
void PutText(char* record, const tPolField& f, std::string_view text) {
    char* at = record + f.offset;
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(f.width));
    at[0] = static_cast<char>(n);
    std::memcpy(at + 1, text.data(), n);
    std::memset(at + 1 + n, 0, static_cast<std::size_t>(f.width) - n);
}

// A text fitted to another width by the output kind: a longer text is cut on
// the side opposite its alignment, a shorter one filled on the other side.
std::string FitText(std::string_view text, PolKind kind, std::size_t width) {
    const bool keepEnd = kind == kPolTextRight || kind == kPolTextRightLower || kind == kPolDigitsRight ||
                         kind == kPolDigitsRightLower;
    const bool zeros = kind == kPolDigitsLeft || kind == kPolDigitsLeftLower || kind == kPolDigitsRight ||
                       kind == kPolDigitsRightLower;
    const char fill = zeros ? '0' : ' ';
    if (text.size() >= width) return std::string(keepEnd ? text.substr(text.size() - width) : text.substr(0, width));
    const std::string pad(width - text.size(), fill);
    return keepEnd ? pad + std::string(text) : std::string(text) + pad;
}

template <typename T>
T Get(const char* record, const tPolField& f) {
    T v;
    std::memcpy(&v, record + f.offset, sizeof v);
    return v;
}

template <typename T>
void Put(char* record, const tPolField& f, T v) {
    std::memcpy(record + f.offset, &v, sizeof v);
}

// The value of a number field as the computation type, for the kinds that
// widen into others.
long double NumberOf(const char* record, const tPolField& f) {
    switch (f.kind) {
        case kPolByte: return Get<std::uint8_t>(record, f);
        case kPolWord: return Get<std::uint16_t>(record, f);
        case kPolInt: return Get<std::int32_t>(record, f);
        case kPolReal6: return Get<Real48>(record, f).value();
        case kPolReal8: return Get<double>(record, f);
        default: return 0;
    }
}

// Whether the input kind widens into the output kind without loss (or, for
// the amount, rounds to its four decimals).
bool Widens(PolKind in, PolKind out) {
    switch (in) {
        case kPolByte: return out == kPolWord || out == kPolInt;
        case kPolWord: return out == kPolInt || out == kPolReal6;
        case kPolInt: return out == kPolReal6;
        case kPolReal6: return out == kPolReal8 || out == kPolAmount;
        case kPolReal8: return out == kPolReal6 || out == kPolAmount;
        default: return false;
    }
}

PolFieldResult PutNumber(char* record, const tPolField& f, long double v) {
    switch (f.kind) {
        case kPolWord: Put(record, f, static_cast<std::uint16_t>(v)); break;
        case kPolInt: Put(record, f, static_cast<std::int32_t>(v)); break;
        case kPolReal6: {
            std::optional<Real48> r = Real48::TryFrom(v);
            if (!r) return PolFieldResult::OutOfRange;
            Put(record, f, *r);
            break;
        }
        case kPolReal8: Put(record, f, static_cast<double>(v)); break;
        case kPolAmount:
            try {
                Put(record, f, Curr::From(v).raw);
            } catch (const std::range_error&) {
                return PolFieldResult::OutOfRange;
            }
            break;
        default: return PolFieldResult::KeptDefault;
    }
    return PolFieldResult::Converted;
}

// The conversions between the date forms. The two-digit year is widened by
// the program's century window, after the letters O and l typed for the
// digits 0 and 1 are repaired.
bool ConvertDate(PolKind in, PolKind out, const std::string& text, std::string& result) {
    if (in == kPolDate6 && out == kPolDate6Reversed) result = SwapDate6(text);
    else if (in == kPolDate6Reversed && out == kPolDate6) result = SwapDate6(text);
    else if (in == kPolDate8 && out == kPolDate8Reversed) result = DdmmyyyyToYyyymmdd(text);
    else if (in == kPolDate8Reversed && out == kPolDate8) result = YyyymmddToDdmmyyyy(text);
    else if (in == kPolDate6 && out == kPolDate8) result = DdmmyyToDdmmyyyy(RepairDate6(text));
    else if (in == kPolDate6 && out == kPolDate8Reversed) result = DdmmyyyyToYyyymmdd(DdmmyyToDdmmyyyy(RepairDate6(text)));
    else if (in == kPolDate6Reversed && out == kPolDate8) result = YyyymmddToDdmmyyyy(YymmddToYyyymmdd(RepairDate6(text)));
    else if (in == kPolDate6Reversed && out == kPolDate8Reversed) result = YymmddToYyyymmdd(RepairDate6(text));
    else return false;
    return true;
}

// Every output field's default: blanks in the texts (zeros in the digit
// texts), zero in the numbers.
std::vector<char> DefaultRecord(const toPol& list) {
    std::vector<char> record(static_cast<std::size_t>(list.recordLength), '\0');
    for (const tPolField& f : list.fields) {
        if (!IsText(f.kind)) continue;
        const bool zeros = f.kind == kPolDigitsLeft || f.kind == kPolDigitsRight;
        PutText(record.data(), f, std::string(static_cast<std::size_t>(f.width), zeros ? '0' : ' '));
    }
    return record;
}

// ---------------------------------------------------------------------------
// The file.

std::string FolderPart(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Bytes(std::int64_t n) { return std::to_string(n) + " B"; }

enum class Layout { Input, Other, Damaged };

// Whether the length bytes of the key fields, read where the second record of
// the input layout would hold them, equal the fields' widths. The file is
// read byte by byte so that any size can be checked.
bool SecondRecordKeysMatch(std::string_view input, const toPol& list, std::int64_t size) {
    for (int k = 0; k < list.keyCount - 1; ++k) {
        const std::int64_t at = list.recordLength + list.keyOffset[k];
        if (at >= size) return false;
    }
    tRecFile f;
    if (!RecFileOpen(f, input, 'I', 1)) return false;
    bool match = true;
    for (int k = 0; k < list.keyCount - 1 && match; ++k) {
        RecFileSeek(f, list.recordLength + list.keyOffset[k] + 1);
        unsigned char length = 0;
        RecFileRead(f, &length);
        match = length == list.fields[static_cast<std::size_t>(list.keyField[k] - 1)].width;
    }
    RecFileClose(f);
    return match;
}

// Tells the file's layout from its size and, where the size leaves a doubt,
// from the key fields of its second record. A file that looks like the input
// layout but is not whole records of it was cut short or damaged.
Layout LayoutOf(std::string_view input, std::int64_t size, const toPol& in, const toPol& out) {
    if (size <= 1) return Layout::Other;
    if (size == in.recordLength) return Layout::Input;
    if (size == out.recordLength) return Layout::Other;
    const bool wholeIn = size % in.recordLength == 0;
    const bool wholeOut = size % out.recordLength == 0;
    if (!wholeIn && wholeOut) return Layout::Other;
    if (!SecondRecordKeysMatch(input, in, size)) return Layout::Other;
    return wholeIn ? Layout::Input : Layout::Damaged;
}

// Rewrites the records into the work file and puts it in the output's place.
bool Rewrite(std::string_view input, const std::string& outputPath, const toPol& in, const toPol& out) {
    // The work file lies beside the output, so that it replaces it in one
    // step; it is named relative to the data folder where it can be, as the
    // record-file object takes names.
    const std::string folder = FolderPart(outputPath);
    const std::string dataFolder = DataPath("");
    const std::string workPath = folder + std::string(kWorkFile);
    std::string workName = folder.compare(0, dataFolder.size(), dataFolder) == 0
                               ? folder.substr(dataFolder.size()) + std::string(kWorkFile)
                               : "=" + workPath;
    if (workName.size() > kRecFileNameCut || DataPath(workName) != workPath) {
        ShowMessage("Pracovní soubor "_cp + workPath + " nelze založit; soubor "_cp + outputPath +
                    " nebyl převeden."_cp);
        return false;
    }

    // Two stations converting files of one folder share the work file's
    // name: the lock keeps it to one of them from its creation to the swap.
    ScopedDataLock workLock(workPath, "W");
    const std::string workHost = HostPath(workPath);
    // The work file is erased unless it took the output's place.
    ScopeExit eraseWork([&workHost] { os::RemoveFile(workHost); });
    tRecFile source;
    if (!RecFileOpen(source, input, 'I', in.recordLength)) return false;
    tRecFile target;
    if (!RecFileOpen(target, workName, 'O', out.recordLength)) return false;

    const std::vector<char> blank = DefaultRecord(out);
    std::vector<char> inRecord(static_cast<std::size_t>(in.recordLength));
    std::vector<char> outRecord;
    while (!RecFileEof(source)) {
        const std::int32_t number = source.current();
        RecFileRead(source, inRecord.data());
        outRecord = blank;
        for (const tPolField& f : out.fields) {
            if (f.match == 0) continue;
            const tPolField& from = in.fields[static_cast<std::size_t>(f.match - 1)];
            if (PolConvertField(f, outRecord.data(), from, inRecord.data()) == PolFieldResult::OutOfRange) {
                ShowMessage("Údaj "_cp + f.name + " věty "_cp + std::to_string(number) + " souboru "_cp +
                            source.path() + " se do nového tvaru nevejde; soubor nebyl převeden."_cp);
                return false;
            }
        }
        RecFileWrite(target, outRecord.data());
    }
    RecFileClose(source);
    RecFileClose(target);

    // What was written is made lasting before it takes the old file's
    // place (ReplaceFile), or a failure of the machine could leave an empty
    // file there.
    const int rc = os::ReplaceFile(workHost, HostPath(outputPath));
    if (rc != os::kErrNone) {
        ShowMessage("Err. "_cp + std::to_string(rc) + " při přejmenování na souboru "_cp + outputPath);
        return false;
    }
    eraseWork.Release();
    return true;
}

}  // namespace

std::int32_t PolFieldSize(PolKind kind, std::int32_t width) {
    switch (kind) {
        case kPolByte: return 1;
        case kPolWord: return 2;
        case kPolInt: return 4;
        case kPolReal6: return 6;
        case kPolReal8:
        case kPolAmount: return 8;
        case kPolDate6:
        case kPolDate6Reversed:
        case kPolTime6: return 7;
        case kPolDate8:
        case kPolDate8Reversed: return 9;
        default: return width + 1;
    }
}

bool PolLoad(toPol& list, std::string_view dataName, std::string_view file) {
    list = toPol{};
    list.dataName = std::string(dataName.substr(0, kNameCut));
    std::string text;
    if (!ReadListFile(file, text)) return false;

    std::size_t pos = 0;
    int lineNumber = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find(':') == std::string_view::npos) continue;
        if (list.fieldCount() == kPolMaxFields) {
            ShowMessage(ListFault(file, lineNumber, "více než "_cp + std::to_string(kPolMaxFields) + " položek"_cp));
            list = toPol{};
            return false;
        }
        tPolField field;
        if (std::string fault = ParseFieldLine(line, field); !fault.empty()) {
            ShowMessage(ListFault(file, lineNumber, fault));
            list = toPol{};
            return false;
        }
        field.offset = list.recordLength;
        list.recordLength += PolFieldSize(field.kind, field.width);
        list.fields.push_back(std::move(field));
        if (!IsText(list.fields.back().kind)) continue;
        // The first two texts are the record's key.
        if (list.keyCount <= 2) {
            list.keyField[list.keyCount - 1] = list.fieldCount();
            list.keyOffset[list.keyCount - 1] = list.fields.back().offset;
            ++list.keyCount;
        }
    }
    if (list.fields.empty()) {
        ShowMessage(ListFault(file, 0, "neobsahuje žádnou položku"_cp));
        return false;
    }
    return true;
}

void PolFree(toPol& list) {
    list.fields.clear();
    list.fields.shrink_to_fit();
}

PolFieldResult PolConvertField(const tPolField& out, char* outRecord, const tPolField& in, const char* inRecord) {
    // Every plain text converts into every other: the mask letter only tells
    // how the text is shown and aligned, and a new mask must not blank a
    // column of the file.
    if ((in.kind == out.kind && IsText(in.kind)) || (IsPlainText(in.kind) && IsPlainText(out.kind))) {
        std::string text = GetText(inRecord, in);
        if (in.width != out.width) text = FitText(text, out.kind, static_cast<std::size_t>(out.width));
        PutText(outRecord, out, text);
        return PolFieldResult::Converted;
    }
    if (in.kind == out.kind) {
        std::memcpy(outRecord + out.offset, inRecord + in.offset, static_cast<std::size_t>(out.width));
        return PolFieldResult::Converted;
    }
    if (IsDateOrTime(in.kind) && IsDateOrTime(out.kind)) {
        std::string result;
        if (!ConvertDate(in.kind, out.kind, GetText(inRecord, in), result)) return PolFieldResult::KeptDefault;
        PutText(outRecord, out, result);
        return PolFieldResult::Converted;
    }
    if (Widens(in.kind, out.kind)) return PutNumber(outRecord, out, NumberOf(inRecord, in));
    return PolFieldResult::KeptDefault;
}

bool ConvertByPol(std::string_view input, std::string_view output, std::string_view inputList,
                  std::string_view outputList) {
    // A ',' in the name says the file may be missing.
    std::string inName(input);
    const bool mayBeMissing = inName.find(',') != std::string::npos;
    std::replace(inName.begin(), inName.end(), ',', '.');
    const std::string outName = output.empty() ? inName : std::string(output);

    if (FileSizeRetry(inputList) < 2) {
        ShowMessage("Chybí popis vstupní položky "_cp + std::string(inputList));
        return false;
    }
    if (FileSizeRetry(outputList) < 2) {
        ShowMessage("Chybí popis výstupní položky "_cp + std::string(outputList));
        return false;
    }
    if (!mayBeMissing && FileSizeRetry(DataPath(inName)) < 2) {
        ShowMessage("Chybí vstupní soubor "_cp + inName);
        return false;
    }

    toPol in;
    toPol out;
    if (!PolLoad(in, inName, inputList) || !PolLoad(out, kWorkFile, outputList)) return false;
    if (in.keyCount == 1) {
        ShowMessage(ListFault(inputList, 0, "chybí textová položka, podle které se pozná tvar souboru"_cp));
        return false;
    }
    // Of two layouts of one length the file's size cannot tell which one it
    // has: it would be converted again at every call and spoilt.
    if (in.recordLength == out.recordLength) {
        ShowMessage("Popisy položek "_cp + std::string(inputList) + " a " + std::string(outputList) +
                    " mají stejnou délku věty "_cp + Bytes(in.recordLength) + "; soubor "_cp + inName +
                    " podle nich nelze převést."_cp);
        return false;
    }

    if (inName.size() > kRecFileNameCut || outName.size() > kRecFileNameCut) {
        ShowMessage("Název souboru "_cp + (inName.size() > kRecFileNameCut ? inName : outName) +
                    " je příliš dlouhý; soubor nebyl převeden."_cp);
        return false;
    }
    const std::string inPath = DataPath(inName);
    const std::string outPath = DataPath(outName);
    // The size decides first without a lock, so that a file converted long
    // ago costs no wait at every start.
    if (LayoutOf(inName, FileSizeRetry(inPath), in, out) == Layout::Other) return false;

    // Nobody may use the output while it is rewritten; the layout is then
    // looked at again, as another station may have converted it meanwhile.
    ScopedDataLock outLock(outPath, "W");
    const std::int64_t size = FileSizeRetry(inPath);
    switch (LayoutOf(inName, size, in, out)) {
        case Layout::Other: return false;
        case Layout::Damaged:
            ShowMessage("Soubor "_cp + inPath + " má délku "_cp + Bytes(size) +
                        ", která není násobkem délky věty "_cp + Bytes(in.recordLength) + " podle "_cp +
                        std::string(inputList) + "; soubor nebyl převeden."_cp);
            return false;
        case Layout::Input: break;
    }
    for (tPolField& f : out.fields) {
        f.match = 0;
        for (std::size_t i = 0; i < in.fields.size(); ++i)
            if (in.fields[i].name == f.name) f.match = static_cast<std::int32_t>(i + 1);
    }
    const bool converted = Rewrite(inName, outPath, in, out);
    PolFree(in);
    PolFree(out);
    return converted;
}

}  // namespace zido
