// Readers of delimited text: semicolon-separated import files and short
// 'key : value; key : value' lists.
//
// Import files of business partners, employees, bank data and code lists are
// read line by line into up to 399 text fields. A field may be enclosed in
// quotes to hold the separator; a line feed always ends the line, carriage
// returns are dropped wherever they stand. No blanks are cut and no code page
// is converted: the fields hold the file's bytes.
//
// Use: CsvOpen; while not endOfFile: CsvReadLine, and take the fields when
// lineHasData is set; CsvClose.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace zido {

inline constexpr int kCsvMaxFields = 399;
// What a field holds when the current line did not reach it.
inline constexpr std::string_view kCsvNotReached = "***";

struct CsvFileCloser {
    void operator()(std::FILE* f) const;
};

// The state of one import file being read.
struct tFormSoub {
    std::unique_ptr<std::FILE, CsvFileCloser> file;
    char separator = ';';
    char lineEnd = '\n';
    char skipped = '\r';
    char quote = '"';
    std::string fileName;
    // Field n (1 to 399) of the current line is fields[n - 1].
    std::array<std::string, kCsvMaxFields> fields;
    std::int64_t size = 0;       // file size in bytes
    std::int32_t fieldCount = 0; // fields read from the current line (at most 399)
    std::int64_t bytesRead = 0;  // bytes consumed so far, for progress displays
    bool endOfFile = false;
    bool endOfLine = false;
    bool lineHasData = false;

    // Field n counted from 1; kCsvNotReached for a field the line did not
    // reach and for any n outside 1 to 399.
    const std::string& Field(int n) const;
};

// Opens the file (a program path, mapped by HostPath) for reading, bytes as
// they stand. Returns 0, or the platform's error code the program's messages
// print (os::kErrFileNotFound, os::kErrAccessDenied for a folder, ...) when
// the file cannot be opened; the reader is then at its end, so a reading loop
// over it ends at once.
[[nodiscard]] int CsvOpen(tFormSoub& reader, const std::string& fileName);
// Reads the next line into the fields.
void CsvReadLine(tFormSoub& reader);
// Reads the next field of the current line. A line with more than 399 fields
// keeps overwriting field 399, which ends holding the last of them.
void CsvReadField(tFormSoub& reader);
void CsvClose(tFormSoub& reader);

// The value of `key` in a 'key : value; key : value' list: the text after the
// key and " :", ":" or one blank, up to the next separator, leading blanks
// removed. The key is matched regardless of case; the value keeps its case.
// An empty separator means ";". An empty result when the key is not there.
std::string ListValue(std::string_view key, std::string_view list, std::string_view separator);
// The same with the key matched case-sensitively.
std::string ListValueExact(std::string_view key, std::string_view list, std::string_view separator);

}  // namespace zido
