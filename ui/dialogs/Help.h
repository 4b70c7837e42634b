// The help texts of the program: plain text files "<name>.hlp" in the
// program folder, one per area of the program ("\2\spool", "\mz8\pr", ...),
// each holding many topics that begin with a heading line.
//
// ShowHelpTopic turns the whole help file into the text report "help" and
// shows it in the report viewer with the wanted topic's heading at the top,
// so the user can page through the other topics as well, search them and
// print them. The viewer opens "help.txt" at the row kept under
// 'fPozri Index' of "par\okna2.par", which is where the topic's row is put.
//
// Line conventions of a help file (code page 1250):
//   '$' first   a topic heading; the '$' is not shown
//   '@' first   shown as an empty line
//   "[word]"    emphasis: shown as WORD (a to z upper-cased), no brackets
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zido {

// Width of the help report: each line keeps its first 80 characters.
inline constexpr int kHelpWidth = 80;

// The help as the report shows it: its lines, and the row (from 0) of the
// heading the topic matched; 0 when no heading matched.
struct HelpPage {
    std::vector<std::string> lines;
    int topic_row = 0;
    bool found = false;  // a heading matched
};

// The lines of a help file turned into the help report's lines, with the
// place of the first heading that begins with the topic (compared without
// diacritics and case; an empty topic matches the first heading).
HelpPage MakeHelpPage(const std::vector<std::string>& fileLines, std::string_view topic);

// The emphasis of one line: every "[text]" becomes TEXT (a to z
// upper-cased) without the brackets; "[]" becomes two blanks and a '['
// without a ']' after it one blank.
std::string EmphasiseBrackets(std::string_view line);

// The lines of a text file (a program path): lines end at CR LF, LF or CR;
// a last line without an end counts. Nothing when the file cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(std::string_view path);

// Shows the help file "<name>.hlp" of the program folder (name without the
// extension, for example "\2\spool") at the topic. When the help file is
// missing or unreadable, or no heading begins with the topic, the user is
// told that the topic has no help text (NoHelpText); a file without the
// topic still opens at its first line, where the user can page through the
// topics it has.
void ShowHelpTopic(std::string_view name, std::string_view topic);

// The message of a topic without a help text.
std::string NoHelpText(std::string_view topic);

// A help file and a topic in it, as the windows ask for them.
struct HelpTopic {
    std::string_view file;
    std::string_view topic;
};
inline void ShowHelpTopic(const HelpTopic& help) { ShowHelpTopic(help.file, help.topic); }

// The topics the framework windows ask for; the program folder delivers a
// text for each (the main window keeps the topics of its buttons).
inline constexpr HelpTopic kStoredReportsHelp{"\\2\\spool", "Seznam"};
inline constexpr HelpTopic kSystemParametersHelp{"\\2\\serv", "Parametry"};
inline constexpr HelpTopic kCalculatorHelp{"2\\kalk", ""};
inline constexpr HelpTopic kFrameworkHelpTopics[] = {kStoredReportsHelp, kSystemParametersHelp, kCalculatorHelp};
// The viewer's own help: a report file of the program folder.
inline constexpr std::string_view kViewerHelpFile = "\\2\\spool.hhh";

// Offers ShowHelpTopic to the main window (its help buttons and F1).
void InstallHelp();

}  // namespace zido
