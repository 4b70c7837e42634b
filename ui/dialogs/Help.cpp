// The help texts: a help file turned into the report "help" and shown in
// the report viewer at the wanted topic.
#include "ui/dialogs/Help.h"

#include "platform/forms/label.h"
#include "platform/os/files.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

// The key under which the viewer keeps the row it opens "help.txt" at.
constexpr std::string_view kViewerIndexKey = "fPozri Index";
constexpr std::string_view kHelpReport = "help";

// The form in which headings and topics are compared.
std::string Comparable(std::string_view text) { return UpperCz(StripDiacritics(text)); }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string EmphasiseBrackets(std::string_view line) {
    std::string s(line);
    // Every pass turns one '[' into something else, so the loop ends.
    for (std::size_t open = s.find('['); open != std::string::npos; open = s.find('[')) {
        s[open] = ' ';
        const std::size_t close = s.find(']', open + 1);
        if (close == std::string::npos) continue;
        if (close == open + 1) {
            s[close] = ' ';
            continue;
        }
        for (std::size_t i = open + 1; i < close; ++i) s[i] = UpperAscii(s[i]);
        s.erase(close, 1);
        s.erase(open, 1);
    }
    return s;
}

HelpPage MakeHelpPage(const std::vector<std::string>& fileLines, std::string_view topic) {
    HelpPage page;
    const std::string wanted = Comparable(topic);
    bool found = false;
    page.lines.reserve(fileLines.size());
    for (std::size_t i = 0; i < fileLines.size(); ++i) {
        std::string line = fileLines[i];
        if (!line.empty() && line.front() == '@') {
            line.clear();
        } else if (!line.empty() && line.front() == '$') {
            line.erase(0, 1);
            if (!found && Comparable(std::string_view(line).substr(0, wanted.size())) == wanted) {
                found = true;
                page.found = true;
                page.topic_row = static_cast<int>(i);
            }
        }
        page.lines.push_back(EmphasiseBrackets(line));
    }
    return page;
}

std::optional<std::vector<std::string>> ReadTextLines(std::string_view path) {
    std::string bytes;
    if (ReadWholeFile(path, bytes) != 0) return std::nullopt;

    if (bytes.empty()) return std::vector<std::string>{};
    std::vector<std::string> lines = forms::SplitLines(bytes);
    // The end of the last line starts no line of its own.
    if (bytes.back() == '\n' || bytes.back() == '\r') lines.pop_back();
    return lines;
}

std::string NoHelpText(std::string_view topic) {
    if (topic.empty()) return "Nápověda zde není k dispozici."_cp;
    return "Nápověda k tématu \""_cp + std::string(topic) + "\" není k dispozici."_cp;
}

void ShowHelpTopic(std::string_view name, std::string_view topic) {
    const std::optional<std::vector<std::string>> fileLines = ReadTextLines(ProgPath(std::string(name) + ".hlp"));
    // F1 that shows nothing would look like a key that does not work.
    if (!fileLines) {
        ShowMessage(NoHelpText(topic));
        return;
    }
    const HelpPage page = MakeHelpPage(*fileLines, topic);
    if (!page.found) ShowMessage(NoHelpText(topic));
    OpenReport(kHelpReport, kHelpWidth);
    for (const std::string& line : page.lines) ReportLine(line);
    CloseReport();
    ParSet(kWindowKeyFile, kViewerIndexKey, FormatNum("######", page.topic_row + 1));
    ShowReport(kHelpReport);
}

void InstallHelp() {
    Modules().Register(handover::kShowHelpTopic,
                       [](std::string_view name, std::string_view topic) { ShowHelpTopic(name, topic); });
}

}  // namespace zido
