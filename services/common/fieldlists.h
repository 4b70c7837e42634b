// Field lists and the conversion of a data file from one record layout to
// another.
//
// When a new version changes the record layout of a data file, the file is
// converted in place at the next start or at the next opening of its window.
// Each layout is described by a field list, a text file of the program folder
// ("\dlib\<name>.pol"); every line holding ':' describes one field, in record
// order:
//
//     JMENO: S30;"Jméno" "X"
//     SAZBA: R "Sazba" "###.##"
//
// the field's name, ':', one blank, the kind letter (for S, a text, the width
// digits and ';'), then two texts in double quotes, the second of which is the
// mask. The fields lie one after the other without gaps. ConvertByPol reads
// the old and the new list, matches the fields by name and rewrites every
// record, converting between field kinds where it can and filling new fields
// with their defaults.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zido {

// The kind of a field in the record, by the codes the field lists have always
// used. The kind letter gives the numbers; for a text (S) the first character
// of the mask gives the rest.
enum PolKind : std::uint8_t {
    kPolText = 0,            // mask 'X': left-aligned, blank-filled
    kPolTextRight = 1,       // mask 'Y': right-aligned, blank-filled
    kPolDigitsLeft = 2,      // mask 'L': zero-filled on the right
    kPolDigitsRight = 3,     // mask 'P': zero-filled on the left
    kPolTextOther = 4,       // any other mask: as 'X'
    kPolByte = 5,            // B
    kPolWord = 6,            // W: 16-bit unsigned
    kPolInt = 7,             // I or L: 32-bit signed
    kPolReal6 = 8,           // R: the 6-byte real
    kPolDate6 = 9,           // mask 'D': 'DDMMYY'
    kPolDate6Reversed = 10,  // mask 'd': 'YYMMDD'
    kPolReal8 = 12,          // D: the 8-byte real
    kPolTime6 = 13,          // mask 'T' or 't': six characters
    kPolAmount = 14,         // C: the 64-bit fixed-point amount (value x 10000)
    kPolDate8 = 15,          // mask 'Q': 'DDMMYYYY'
    kPolDate8Reversed = 16,  // mask 'q': 'YYYYMMDD'
    kPolText17 = 17,         // a text kind no mask gives; converted as 'X'
    kPolTextLower = 20,      // masks 'x', 'y', 'l', 'p', 'm': as 'X', 'Y', 'L', 'P', 'X'
    kPolTextRightLower = 21,
    kPolDigitsLeftLower = 22,
    kPolDigitsRightLower = 23,
    kPolTextM = 24,
};

// Most fields a list may hold.
inline constexpr int kPolMaxFields = 264;

// One field of a loaded list.
struct tPolField {
    std::string name;       // blanks removed, upper case, at most 50 characters
    std::string mask;       // at most 30 characters
    PolKind kind = kPolText;
    std::int32_t offset = 0;  // from 0 in the record
    // Characters of a text (for the dates and the time the 6 or 8 they
    // hold), bytes of a number.
    std::int32_t width = 0;
    // The number (from 1) of the same-named field of the other list, 0 when none.
    std::int32_t match = 0;
};

// A loaded field list.
struct toPol {
    std::string dataName;          // the data file it describes, at most 50 characters
    std::int32_t recordLength = 0;
    // The record's key: the numbers (from 1) and offsets of the first two
    // text fields, 0 when absent.
    std::int32_t keyField[2] = {0, 0};
    std::int32_t keyOffset[2] = {0, 0};
    std::int32_t keyCount = 1;     // key fields found, plus one
    std::vector<tPolField> fields;

    std::int32_t fieldCount() const { return static_cast<std::int32_t>(fields.size()); }
};

// Bytes a field of this kind and width takes in the record.
std::int32_t PolFieldSize(PolKind kind, std::int32_t width);

// Reads the list from a field-list file (a program path). A file that cannot
// be read or does not describe a record (an unknown kind letter, a text
// without its width, ';' or mask, more than kPolMaxFields fields, no field at
// all) is reported with its line, and the result is false.
bool PolLoad(toPol& list, std::string_view dataName, std::string_view file);
// Releases the fields of a list.
void PolFree(toPol& list);

// How one field was converted.
enum class PolFieldResult {
    Converted,
    KeptDefault,  // the kinds do not convert into each other
    OutOfRange,   // the value does not fit the output field; nothing written
};
// Converts one field of the input record into the output record, which holds
// the output field's default beforehand.
PolFieldResult PolConvertField(const tPolField& out, char* outRecord, const tPolField& in, const char* inRecord);

// Converts a data file from the layout of one field list to the layout of
// another. The data files are named as the record-file object takes them
// (DataPath; '=' before a literal path); an empty output name means the input
// file itself. The field lists are program paths (ProgPath of
// "\dlib\<name>.pol"). True when the file was converted.
//
// Only a file in the input layout is converted, told from its size and the
// length bytes of the key fields in its second record; a file of another
// layout (already converted, or older still) is left alone and gives false,
// so the callers may pass a file through several conversions in a row. The
// converted records go to the work file "prac.wrk" beside the output file,
// which takes the output's place in one step only when it is complete; on any
// failure the data file stays as it was.
bool ConvertByPol(std::string_view input, std::string_view output, std::string_view inputList,
                  std::string_view outputList);

}  // namespace zido
