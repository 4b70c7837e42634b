#include "services/common/csv.h"

#include <cerrno>
#include <sys/stat.h>

#include "platform/os/files.h"
#include "services/common/paths.h"
#include "services/common/text.h"

namespace zido {

void CsvFileCloser::operator()(std::FILE* f) const {
    if (f) std::fclose(f);
}

const std::string& tFormSoub::Field(int n) const {
    static const std::string notReached(kCsvNotReached);
    if (n < 1 || n > kCsvMaxFields) return notReached;
    return fields[static_cast<std::size_t>(n - 1)];
}

int CsvOpen(tFormSoub& reader, const std::string& fileName) {
    CsvClose(reader);
    reader.fileName = fileName;
    reader.separator = ';';
    reader.lineEnd = '\n';
    reader.skipped = '\r';
    reader.quote = '"';
    reader.size = 0;
    reader.fieldCount = 0;
    reader.bytesRead = 0;
    reader.endOfFile = false;
    reader.endOfLine = false;
    reader.lineHasData = false;

    // The name is a program path ('IMPORT\PARTNERI.CSV'); errors are given as
    // the platform's codes that the program's messages print.
    int error = 0;
    std::FILE* f = std::fopen(HostPath(fileName).c_str(), "rb");
    struct stat st {};
    if (!f) {
        error = os::ErrorFromErrno(errno ? errno : ENOENT);
    } else if (fstat(fileno(f), &st) != 0) {
        error = os::ErrorFromErrno(errno ? errno : EIO);
    } else if (S_ISDIR(st.st_mode)) {
        // A folder opens for reading here but yields no bytes; the platform
        // the program was made for refuses it.
        error = os::ErrorFromErrno(EISDIR);
    }
    if (error != 0) {
        if (f) std::fclose(f);
        reader.endOfFile = true;
        reader.endOfLine = true;
        return error;
    }
    reader.file.reset(f);
    reader.size = static_cast<std::int64_t>(st.st_size);
    return 0;
}

void CsvReadLine(tFormSoub& reader) {
    reader.fieldCount = 0;
    reader.endOfLine = false;
    for (std::string& field : reader.fields) field.assign(kCsvNotReached);
    while (!reader.endOfLine) CsvReadField(reader);
    reader.lineHasData = !(reader.fieldCount == 0 || (reader.fieldCount == 1 && reader.fields[0].empty()));
}

void CsvReadField(tFormSoub& reader) {
    if (reader.fieldCount < kCsvMaxFields) ++reader.fieldCount;
    std::string& field = reader.fields[static_cast<std::size_t>(reader.fieldCount - 1)];
    field.clear();
    bool quoted = false;
    std::FILE* f = reader.file.get();
    for (;;) {
        int b = f ? std::getc(f) : EOF;
        if (b == EOF) {
            reader.endOfFile = true;
            reader.endOfLine = true;
            return;
        }
        ++reader.bytesRead;
        const char c = static_cast<char>(b);
        if (c == reader.skipped) continue;
        // A field never spans lines, not even inside quotes.
        if (c == reader.lineEnd) {
            reader.endOfLine = true;
            return;
        }
        if (c == reader.quote) {
            // A doubled quote inside quotes stands for the quote character
            // itself, as spreadsheet programs write it; dropping it would
            // change names such as 'Restaurace "U Lípy"'.
            if (quoted) {
                int next = std::getc(f);
                if (next == static_cast<unsigned char>(reader.quote)) {
                    ++reader.bytesRead;
                    field += c;
                    continue;
                }
                if (next != EOF) std::ungetc(next, f);
            }
            quoted = !quoted;
            continue;
        }
        if (c == reader.separator && !quoted) return;
        field += c;
    }
}

void CsvClose(tFormSoub& reader) { reader.file.reset(); }

namespace {

std::string FindListValue(std::string_view key, std::string_view searched, std::string_view list,
                          std::string_view separator) {
    // An empty key would match everywhere and find no end.
    if (key.empty()) return {};
    const std::string_view sep = separator.empty() ? std::string_view(";") : separator;
    std::size_t from = 0;
    for (;;) {
        const std::size_t pos = searched.find(key, from);
        if (pos == std::string_view::npos) return {};
        const std::size_t after = pos + key.size();
        std::size_t start;
        if (searched.substr(after, 2) == " :")
            start = after + 2;
        else if (after < searched.size() && (searched[after] == ':' || searched[after] == ' '))
            start = after + 1;
        else {
            // Part of a longer word ('MPX' when looking for 'MP').
            from = after;
            continue;
        }
        const std::size_t end = list.find(sep, start);
        return CutBlanksLeft(list.substr(start, end == std::string_view::npos ? end : end - start));
    }
}

}  // namespace

std::string ListValue(std::string_view key, std::string_view list, std::string_view separator) {
    // UpperCz keeps every character in its place, so a position found in the
    // upper-case copy is the same position in the list as passed.
    return FindListValue(UpperCz(key), UpperCz(list), list, separator);
}

std::string ListValueExact(std::string_view key, std::string_view list, std::string_view separator) {
    return FindListValue(key, list, list, separator);
}

}  // namespace zido
