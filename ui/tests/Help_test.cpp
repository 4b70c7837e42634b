// The help texts: the line conventions of a help file, the topic the help
// opens at, and the help shown through the report viewer.
#include <gtest/gtest.h>

#include "services/common/keyfiles.h"
#include "services/cp.h"
#include "shell_fixture.h"
#include "ui/dialogs/Help.h"
#include "services/common/ModuleRegistry.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

TEST(HelpLines, BracketsEmphasiseTheirText) {
    const struct {
        std::string line, shown;
    } cases[] = {
        {"Klávesa [Enter] potvrdí"_cp, "Klávesa ENTER potvrdí"_cp},
        {"[čísla] zůstanou"_cp, "číSLA zůstanou"_cp},  // letters with diacritics stay lower case
        {"a [] b", "a    b"},
        {"a [b", "a  b"},
        {"[x] a [y]", "X a Y"},
        {"konec]", "konec]"},
        {"[a[b]c]", "ABC"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EmphasiseBrackets(c.line), c.shown) << c.line;
}

TEST(HelpLines, TheTopicIsTheFirstMatchingHeading) {
    const std::vector<std::string> file = {"Obsah", "@", "$Parametry systému"_cp, "text [odkaz]",
                                           "$Seznam", "$parametry znovu"};
    const struct {
        std::string topic;
        int row;
    } cases[] = {
        {"Parametry", 2},
        {"parametry", 2},
        {"Parametry systemu", 2},       // without diacritics
        {"PARAMETRY SYSTÉMU"_cp, 2},
        {"Seznam", 4},
        {"", 2},                        // the first heading
        {"Nic takového"_cp, 0},         // no heading: the first line
        {"Parametry systému a víc"_cp, 0},  // longer than every heading
    };
    for (const auto& c : cases) EXPECT_EQ(MakeHelpPage(file, c.topic).topic_row, c.row) << c.topic;
    EXPECT_EQ(MakeHelpPage(file, "").lines, (std::vector<std::string>{"Obsah", "", "Parametry systému"_cp,
                                                                      "text ODKAZ", "Seznam", "parametry znovu"}));
}

class Help : public ShellTest {};

TEST_F(Help, TextFilesAreReadLineByLine) {
    const struct {
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r\n\r\nc", {"a", "b", "", "c"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        Write("t.txt", c.content);
        EXPECT_EQ(ReadTextLines("t.txt"), c.lines) << c.content;
    }
    EXPECT_EQ(ReadTextLines("nikde.txt"), std::nullopt);
}

TEST_F(Help, TheHelpOpensInTheViewerAtTheTopic) {
    Write("prog/2/serv.hlp", Lines({"Obsah", "", "$Parametry systému"_cp, "@ skryto", "Text " + std::string(90, 'x'),
                                    "Pole [datum]"}));
    ShowHelpTopic("\\2\\serv", "Parametry");

    ASSERT_EQ(ShownNames(), std::vector<std::string>{"help"});
    EXPECT_EQ(ShownReports()[0].lines, (std::vector<std::string>{"Obsah", "", "Parametry systému"_cp, "",
                                                                 "Text " + std::string(75, 'x'), "Pole DATUM"}));
    // Every line of the report is 80 characters.
    EXPECT_EQ(Read("help.TXT").substr(0, 82), "Obsah" + std::string(75, ' ') + "\r\n");
    // The viewer opens "help.txt" at the heading's row.
    EXPECT_EQ(ParGet("par\\okna2.par", "fPozri Index"), "     3");
    EXPECT_TRUE(messages_.messages().empty());
}

// F1 on a topic without a text says so instead of doing nothing; a help
// file without the topic still opens at its first line.
TEST_F(Help, ATopicWithoutTextSaysSo) {
    ShowHelpTopic("\\2\\nikde", "Parametry");
    EXPECT_TRUE(ShownReports().empty());
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Nápověda k tématu \"Parametry\" není k dispozici."_cp});
    EXPECT_FALSE(Exists("help.TXT"));

    Write("prog/2/kalk.hlp", Lines({"Jen text bez nadpisu"}));
    ShowHelpTopic("2\\kalk", "");
    EXPECT_EQ(messages_.messages().back(), "Nápověda zde není k dispozici."_cp);

    Write("prog/2/serv.hlp", Lines({"$Jiné téma"_cp, "text"}));
    ShowHelpTopic("\\2\\serv", "Parametry");
    EXPECT_EQ(messages_.messages().size(), 3u);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"help", "help"}));
    EXPECT_EQ(ParGet("par\\okna2.par", "fPozri Index"), "     1");
}

TEST_F(Help, TheMainWindowFindsTheHelp) {
    ScopedModules modules;
    InstallHelp();
    Write("prog/mz8/mz.hlp", Lines({"$Zido", "Nápověda"_cp}));
    const auto* show = Modules().Find(handover::kShowHelpTopic);
    ASSERT_NE(show, nullptr);
    (*show)("\\mz8\\mz", "Zido");
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"help"});
    EXPECT_EQ(ParGet("par\\okna2.par", "fPozri Index"), "     1");
}

}  // namespace
}  // namespace zido::testing
