/*
 * Builds command lines for the archiver, runs each one and waits for its exit status. Packing
 * returns that status alone; unpacking also captures the printed report and, on a nonzero status,
 * picks out the files whose lines lack a closing OK. That parsing works on the text alone and
 * starts no process.
 */
#include "services/common/Archive.h"

#include "platform/os/process.h"

namespace zido {

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

int PackFolder(const std::string& hostArchive, const std::string& hostFolder) {
    // -e stores the names without their folder, -y answers every question.
    return os::RunAndWait(std::string(kArchiverProgram) + " a -e -y " + Quoted(hostArchive) + " " +
                          Quoted(WithSlash(hostFolder) + "*"));
}

UnpackOutcome UnpackArchive(const std::string& hostArchive, const std::string& hostFolder) {
    UnpackOutcome out;
    std::string report;
    out.status = os::RunAndWait(
        std::string(kArchiverProgram) + " e " + Quoted(hostArchive) + " " + Quoted(WithSlash(hostFolder)) + " -y",
        report);
    // With status 0 the report is not read and the list stays empty.
    if (out.status != 0) out.damaged = DamagedFilesOf(report);
    return out;
}

std::vector<std::string> DamagedFilesOf(std::string_view report) {
    std::vector<std::string> damaged;
    while (!report.empty()) {
        // Either character ends a line, so CR LF leaves an empty line between, skipped below for
        // want of a lead word.
        const std::size_t end = report.find_first_of("\r\n");
        std::string_view line = report.substr(0, end);
        report.remove_prefix(end == std::string_view::npos ? report.size() : end + 1);
        std::size_t word = 0;
        for (std::string_view lead : {"Extracting ", "Testing "})
            if (line.starts_with(lead)) word = lead.size();
        if (word == 0) continue;
        // The name runs to the next blank: "Testing A.TXT  OK" has word = 8 and name_end = 13,
        // giving "A.TXT". Without a blank, substr stops at the line's end.
        const std::size_t name_end = line.find(' ', word);
        const std::string_view name = line.substr(word, name_end - word);
        // The progress in between is drawn over with backspaces: the line's
        // last word is the verdict.
        const std::size_t last = line.find_last_not_of(' ');
        if (!name.empty() && !(last != std::string_view::npos && line.substr(0, last + 1).ends_with("OK")))
            damaged.emplace_back(name);
    }
    return damaged;
}

}  // namespace zido
