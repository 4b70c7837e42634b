// The payslips for electronic distribution: the payslip report cut into one
// plain text file per payslip in "VYPLATY\<YYYYMM>\" under the working folder.
#include <map>
#include <vector>

#include "net/PayOutputs.h"
#include "services/common/fileops.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::string_view kFileCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Where the pages go that are not the payslip of a person.
constexpr std::string_view kOtherPages = "XXXXX";

bool OnlyFileCharacters(std::string_view text) {
    return !text.empty() && text.find_first_not_of(kFileCharacters) == std::string_view::npos;
}

// The name part of a payslip's file: the first ten characters of the name
// without diacritics, upper-cased, every other character as "_".
std::string NamePart(std::string_view name) {
    std::string part = UpperCz(StripDiacritics(name));
    for (char& c : part)
        if (kFileCharacters.find(c) == std::string_view::npos) c = '_';
    return part;
}

}  // namespace

std::string PayslipFolder(std::string_view yyyymm) { return "VYPLATY\\" + std::string(yyyymm) + "\\"; }

Status SplitPayslipsToFiles(std::string_view reportFile, std::string_view yyyymm) {
    if (!OnlyFileCharacters(yyyymm))
        return Status::Failed("Chybné období výplatních lístků: "_cp + std::string(yyyymm));
    const std::string folder = PayslipFolder(yyyymm);
    ForceFolders(folder);

    int count = 0;
    const int length = LineLengthAndCount(reportFile, count);
    std::string bytes;
    if (length < 1 || ReadWholeFile(reportFile, bytes) != 0)
        return Status::Failed("Sestavu "_cp + std::string(reportFile) + " nelze přečíst."_cp);

    // The files of this run in the order first met, each with its pages;
    // a payslip continued on further pages keeps them all.
    std::vector<std::string> order;
    std::map<std::string, std::string> files;
    std::vector<std::string> refused;

    std::vector<std::string> page;
    std::string fileName;
    bool total = false;
    bool badNumber = false;
    auto writePage = [&] {
        if (page.empty()) return;
        if (total) {
            total = false;
        } else if (badNumber) {
            badNumber = false;
        } else {
            const std::string name = fileName.empty() ? std::string(kOtherPages) : fileName;
            auto [at, added] = files.try_emplace(name);
            if (added) order.push_back(name);
            for (const std::string& line : page) at->second += line + "\r\n";
            fileName = kOtherPages;
        }
        page.clear();
    };

    const std::size_t record = static_cast<std::size_t>(length) + 2;
    for (std::size_t at = 0; at < bytes.size(); at += record) {
        std::string line = bytes.substr(at, static_cast<std::size_t>(length));
        if (ScrambleSwitch()) line = UnscrambleText(line, ScrambleKey());
        if (!line.empty() && line[0] == kReportFormFeed) {
            writePage();
            continue;
        }
        if (line.find("OSČ.:"_cp) != std::string::npos) {
            const std::string padded = FitText(line, 24);
            const std::string number = UpperCz(CutBlanks(padded.substr(8, 5)));
            if (OnlyFileCharacters(number)) {
                fileName = number + "_" + NamePart(padded.substr(14, 10));
                badNumber = false;
            } else {
                badNumber = true;
                refused.push_back(padded.substr(8, 5));
            }
        }
        if (line.find("SOUČET"_cp) != std::string::npos) total = true;
        if (page.size() == 100)
            page.back() = line;
        else
            page.push_back(line);
    }
    writePage();

    // Each payslip's bytes are lasting before its rename; the folder's names
    // are made lasting once, after the last of them, before the step says
    // it is done.
    std::vector<std::string> fileNames;
    fileNames.reserve(order.size());
    for (const std::string& name : order) fileNames.push_back(name + ".txt");
    std::vector<std::string> failed;
    std::string text;
    const int code = WriteFilesOfFolder(folder, fileNames,
                                        [&](const std::string& file) -> std::string_view {
                                            return files[file.substr(0, file.size() - 4)];
                                        },
                                        failed);
    if (code != 0 && failed.empty()) {
        text = "Výplatní lístky ve složce "_cp + folder + " nelze uložit natrvalo (chyba "_cp + std::to_string(code) + ").";
    } else if (!failed.empty()) {
        // Every file not written is named: a file of the name that stayed
        // from an earlier run is not this run's payslip.
        text = "Výplatní lístky pro elektronické rozeslání nejsou připraveny, ve složce "_cp + folder +
               " nelze zapsat (chyba "_cp + std::to_string(code) + "):";
        for (std::size_t i = 0; i < failed.size(); ++i) text += (i == 0 ? " " : ", ") + failed[i];
        text += ".";
    }
    if (!refused.empty()) {
        if (!text.empty()) text += "\n";
        text += "Výplatní lístky s osobním číslem jiným než z číslic a písmen A až Z nebyly uloženy do souborů:"_cp;
        for (const std::string& no : refused) text += " \"" + no + "\"";
    }
    if (!text.empty()) return Status::Failed(text, code);
    return {};
}

}  // namespace zido
