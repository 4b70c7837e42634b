// Every help topic the program asks for has a text in the help files the
// repository delivers in its program folder: the menu buttons' topics, the
// main window's own help, the working-time account's menu, the topics of
// the framework windows and those of the gross-wage and net-wage windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/shell/Prog_rules.h"
#include "gross/MzHM.h"
#include "net/NetRunWindow.h"
#include "services/codepage.h"
#include "ui/dialogs/Help.h"

namespace zido {
namespace {

// The host path of a help file named as the program names it ("\mz8\mz").
std::filesystem::path HelpFileOf(std::string_view name) {
    std::string rel(name);
    for (char& c : rel)
        if (c == '\\') c = '/';
    while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
    return std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / (rel + ".hlp");
}

TEST(DeliveredHelp, EveryTopicTheProgramAsksForHasAText) {
    std::vector<HelpTopic> topics = {kMainWindowHelp, kWorkingTimeHelp};
    for (const ButtonHelp& help : MenuButtonHelp()) topics.push_back({help.file, help.topic});
    for (const HelpTopic& help : kFrameworkHelpTopics) topics.push_back(help);
    for (const HelpTopic& help : kGrossWindowHelpTopics) topics.push_back(help);
    topics.push_back(kNetWagesHelp);
    topics.push_back(kPaymentSplitHelp);
    ASSERT_GT(topics.size(), 30u);

    for (const HelpTopic& help : topics) {
        const std::string what = std::string(help.file) + " / " + Cp1250ToUtf8(help.topic);
        const std::optional<std::vector<std::string>> lines = ReadTextLines(HelpFileOf(help.file).string());
        ASSERT_TRUE(lines) << what;
        const HelpPage page = MakeHelpPage(*lines, help.topic);
        ASSERT_TRUE(page.found) << what;
        // The heading is followed by a text of its own, not by the next heading.
        const auto next = static_cast<std::size_t>(page.topic_row) + 1;
        ASSERT_LT(next, lines->size()) << what;
        EXPECT_NE((*lines)[next].substr(0, 1), "$") << what;
        EXPECT_FALSE((*lines)[next].empty()) << what;
        // The help report keeps 80 characters of a line.
        for (const std::string& line : *lines) EXPECT_LE(line.size(), 80u) << what << ": " << line;
    }
}

}  // namespace
}  // namespace zido
