#include "ui/dialogs/ReplaceQuestion.h"

#include <filesystem>

#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

// A question longer than this would not fit the question window on a
// screen of 80 columns; its files are then named in a message before it.
constexpr std::size_t kLongestQuestion = 72;

std::string Joined(const std::vector<std::string>& files, std::string_view separator) {
    std::string text;
    for (const std::string& f : files) text += (text.empty() ? "" : std::string(separator)) + f;
    return text;
}

}  // namespace

std::vector<std::string> ExistingFiles(const std::vector<std::string>& files) {
    std::vector<std::string> there;
    for (const std::string& f : files) {
        // A folder of the name is no file to replace: the write fails on it
        // and says so.
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(HostPath(f), ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) there.push_back(f);
    }
    return there;
}

bool MayReplaceFiles(const std::vector<std::string>& files) {
    const std::vector<std::string> there = ExistingFiles(files);
    if (there.empty()) return true;
    const bool one = there.size() == 1;
    std::string question = (one ? "Soubor "_cp : "Soubory "_cp) + Joined(there, ", ") +
                           (one ? " už existuje. Přepsat?"_cp : " už existují. Přepsat?"_cp);
    if (question.size() > kLongestQuestion) {
        ShowMessage((one ? "Soubor už existuje:"_cp : "Soubory už existují:"_cp) + "\r\n" + Joined(there, "\r\n"));
        question = one ? "Přepsat existující soubor?"_cp : "Přepsat existující soubory?"_cp;
    }
    if (AskYesNo(1, 10, question, YesNoDefault::No)) return true;
    ShowMessage((one ? "Soubor "_cp : "Soubory "_cp) + Joined(there, ", ") +
                (one ? " zůstal beze změny, nic nebylo zapsáno."_cp : " zůstaly beze změny, nic nebylo zapsáno."_cp));
    return false;
}

}  // namespace zido
