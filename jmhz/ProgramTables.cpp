/*
 * Makes a record file from a delivered text and reads that text's notes. Both tasks derive the
 * text's name from the record file's and split its content into record lines and notes; delivery
 * then turns the record lines into record bytes and writes them together. Nothing is kept between
 * calls, so the files' sizes and times decide each time whether there is work.
 */
#include "jmhz/ProgramTables.h"

#include <string>
#include <vector>

#include "platform/os/files.h"
#include "registers/CodeList.h"
#include "services/codepage.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/records/RecordTable.h"

namespace zido {

namespace {

// The text's lines without its notes, and the notes.
void SplitTableText(std::string_view text, std::string& records, std::string& notes) {
    // A text of the two lines "# v1" and "A" gives the notes "v1" and, as records, an empty line
    // followed by "A".
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        if (line.starts_with("#")) {
            std::string_view note = line.substr(1);
            if (note.ends_with("\r")) note.remove_suffix(1);
            while (note.starts_with(" ")) note.remove_prefix(1);
            if (!notes.empty()) notes += ' ';
            notes += note;
            records += '\n';  // the line numbers of a refusal stay those of the text
        } else {
            records.append(line);
            records += '\n';
        }
        at = end + 1;
    }
}

// A text newer than the record file made from it is a table delivered
// since (an update of the program).
bool TextNewerThanTable(const std::string& textPath, const std::string& file) {
    // Both times must be readable: if either fails, the answer is no and an existing table stays.
    // Equal times count as not newer.
    std::int64_t text = 0, table = 0;
    return os::ModTime(HostPath(textPath), text) == os::kErrNone &&
           os::ModTime(HostPath(file), table) == os::kErrNone && text > table;
}

}  // namespace

std::string TableTextPath(std::string_view recordFile) {
    std::string path(recordFile);
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "a.b\prof" becomes "a.b\prof.TXT", while
    // "relat.dta" becomes "relat.TXT".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
    return path + ".TXT";
}

bool DeliverProgramTable(std::span<const RecordField> fields, std::string_view recordFile) {
    const std::string file(recordFile);
    // The answer of every failure below: a table made earlier still counts when its text can't be
    // used.
    const bool made = FileSizeRetry(file) >= 2;
    const std::string textPath = TableTextPath(file);
    if (made && !TextNewerThanTable(textPath, file)) return true;
    if (FileSizeRetry(textPath) < 0) return made;
    std::string text;
    if (int rc = ReadWholeFile(textPath, text)) {
        ShowMessage(RecordFileError(" cte soubor: ", textPath, rc));
        return made;
    }
    std::string lines, notes;
    SplitTableText(text, lines, notes);
    Result<std::vector<std::string>> records = RecordsOfText(fields, lines, textPath);
    if (!records) {
        ShowMessage(records.error());
        return made;
    }
    // All lines are converted before the file is touched; a text of notes alone yields no bytes
    // and must not empty an existing table.
    std::string bytes;
    for (const std::string& r : records.value()) bytes += r;
    if (bytes.empty()) return made;
    if (int rc = WriteWholeFile(file, bytes)) {
        ShowMessage(RecordFileError(" zapisuje soubor: ", file, rc));
        return made;
    }
    return true;
}

std::string TableTextNotes(std::string_view recordFile) {
    std::string text;
    if (ReadWholeFile(TableTextPath(recordFile), text) != 0) return {};
    std::string lines, notes;
    SplitTableText(text, lines, notes);
    return Utf8ToCp1250(notes);
}

}  // namespace zido
