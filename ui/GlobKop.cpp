#include "ui/GlobKop.h"

#include <filesystem>
#include <random>

#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

bool IsDriveLetter(char c) { return c >= 'A' && c <= 'Z'; }

char FirstUpper(std::string_view text) {
    if (text.empty()) return ' ';
    return UpperCz(text.substr(0, 1))[0];
}

// The series of one backup: a random number 0 to 9998 as four digits.
std::string NewSeries() {
    static std::mt19937 chance{std::random_device{}()};
    return FormatMask("@@@@", Real48(static_cast<long double>(std::uniform_int_distribution<int>(0, 9998)(chance))));
}

}  // namespace

BackupOutcome GlobKopBackup(std::string_view set, std::string_view direction, std::string_view drive,
                            Packing packing) {
    BackupRequest request;
    request.set = UpperCz(set);
    request.packing = packing;
    request.series = NewSeries();
    std::string last = JobGet("DISK2GO");
    request.drive = last.empty() ? 'C' : FirstUpper(last);
    if (!drive.empty()) request.drive = FirstUpper(drive);

    WriteProtocol("KOPIE START " + std::string(set) + " " + std::string(direction) + " " + std::string(drive));
    BackupOutcome out = BackupSet(request);
    if (!out.message.empty()) ShowMessage(out.message);
    WriteProtocol("KOPIE STOP ");
    return out;
}

char RestoreDrive(std::string_view driveText) {
    char c = FirstUpper(driveText);
    if (IsDriveLetter(c)) {
        JobSet("DISK2GO", std::string(1, c));
        return c;
    }
    std::string last = JobGet("DISK2GO");
    return last.empty() || !IsDriveLetter(FirstUpper(last)) ? 'C' : FirstUpper(last);
}

std::vector<std::string> CopyListLines(std::string_view setRoot) {
    std::vector<std::string> lines;
    std::vector<std::string> folders = ListFolders(std::string(setRoot) + "*.*", kSetNameWidth + 1, kSetListMax);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        std::string label = ReadFirstLine(std::string(setRoot) + folders[i] + "\\" + std::string(kCopyLabelName));
        std::string line = FormatNum("#### ", Real48(static_cast<long double>(i + 1))) + folders[i] + " " +
                           NoteOfLabel(label);
        if (line.size() > 70) line.resize(70);
        lines.push_back(std::move(line));
    }
    return lines;
}

int CopyNumberOfLine(std::string_view line) {
    return line.size() >= 14 ? StrToIntLoose(line.substr(11, 3)) : 0;
}

int PreselectedLine(std::string_view setRoot, const std::vector<std::string>& lines) {
    int last = StrToIntLoose(ReadFirstLine(std::string(setRoot) + std::string(kCopyNumberFile)));
    return last > 0 && last <= static_cast<int>(lines.size()) ? last - 1 : -1;
}

std::string DeleteCopy(std::string_view setRoot, int number) {
    std::string text = CopyNumberText(number);
    std::string folder = CopyFolder(setRoot, number);
    if (FileSizeRetry(folder + std::string(kCopyLabelName)) > 0) EraseFiles(folder + "*.*");
    WriteProtocol("Kopie číslo "_cp + text + " zrušena !!!!!!!!!!!!!!!!!"_cp);
    // Only an emptied folder goes: a folder without a label is not taken
    // for a copy and keeps its files.
    std::error_code ec;
    std::filesystem::remove(HostPath(folder), ec);
    JobSetIn(DataPath(""), "COPYOK", "V");
    if (ec || std::filesystem::exists(HostPath(folder)))
        return "Rušení kopie číslo "_cp + text + " skončilo neúspěšně, ukončete program a opakujte "_cp;
    return "Kopie číslo "_cp + text + " byla zrušena"_cp;
}

}  // namespace zido
