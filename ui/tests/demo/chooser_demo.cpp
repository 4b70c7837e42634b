// The file chooser on a real terminal, for the end-to-end test: the item
// files of the working folder offered as the unified report offers them;
// the answer goes into a log file, and "end" last.
//
// Usage: chooser_demo <log file>   (run in the working folder of the test)
#include <string>

#include "platform/forms/application.h"
#include "platform/term/term_front_end.h"
#include "services/codepage.h"
#include "services/cp.h"
#include "ui/dialogs/InOut.h"
#include "ui/tests/demo/demo_log.h"

namespace {

using namespace zido;

int Run(const demo::LogLine& line) {
    term::TermFrontEnd terminal;
    forms::Application app(terminal);
    line("ready");
    const std::optional<std::string> chosen = ChooseFile("Urči výkaz JHvyk.dta"_cp, "JHVYK????.dta");
    line(chosen ? "chosen " + Cp1250ToUtf8(fInOut().FileName()) : std::string("none"));
    line("end");
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return zido::demo::RunLogged(argc, argv, "chooser_demo", Run); }
