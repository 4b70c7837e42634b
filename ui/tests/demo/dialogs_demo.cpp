// The standard dialogs on a real terminal, for the end-to-end test: a choice
// list, the same list again (answered by a mouse click or Esc), and a value
// form. Each result goes into a log file, one line each, and "end" last.
//
// Usage: dialogs_demo <log file>   (run in the working folder of the test)
#include <string>

#include "platform/forms/application.h"
#include "platform/term/term_front_end.h"
#include "services/codepage.h"
#include "services/cp.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/tests/demo/demo_log.h"

namespace {

using namespace zido;

int Run(const demo::LogLine& line) {
    term::TermFrontEnd terminal;
    forms::Application app(terminal);
    const std::vector<std::string> months = {" Leden", " Únor"_cp, " Březen"_cp, " Duben"};
    line("ready");
    line("choice " + std::to_string(ChooseFromList(2, 2, NoHelp, months, " Měsíc zpracování "_cp)));
    line("choice " + std::to_string(ChooseFromList(2, 2, NoHelp, months, " Měsíc zpracování "_cp)));
    const std::vector<std::string> texts = {" Příjmení: "_cp, std::string(12, ' '), " Částka: "_cp, "0       "};
    bool confirmed = AskValues(2, 2, NoHelp, texts, " Údaje zaměstnance "_cp);
    line(Cp1250ToUtf8(std::string("values ") + (confirmed ? "yes" : "no") + " [" + DialogResults(1) + "] [" +
                      DialogResults(2) + "]"));
    line("end");
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return zido::demo::RunLogged(argc, argv, "dialogs_demo", Run); }
