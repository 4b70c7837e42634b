// A record-file window on a real terminal, for the list window's end-to-end
// test: a list over "seznam.dta" of the working folder (49-byte records:
// code, name, town), shown modally from its first row. The test scrolls,
// searches, edits and clicks in it; what the window reports goes into a log
// file, one line each: "ready" before the list is shown, every message the
// program shows, "pick <row> <code>" or "escape" when the list closes, and
// "end" last.
//
// Usage: list_demo <log file>   (run in the working folder of the test)
#include <string>

#include "platform/forms/application.h"
#include "platform/term/term_front_end.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "ui/soub/Soub.h"
#include "ui/tests/demo/demo_log.h"
#include "ui/tests/demo/list_demo_record.h"

namespace {

using namespace zido;

class TfSeznam : public TfSoub {
public:
    TfSeznam() : TfSoub("fSeznam") { SetCaption(" Seznam osob "); }

    void Open() {
        DeclareFields(kDemoPersonFields);
        UseRecordBuffers(rec, shown);
        Setup({.file = std::string(kDemoFile),
               .listCaption = " Seznam osob ",
               .listKeyLine = " Enter=Výběr  Mezera=oprav  F3=hledej  Esc=konec"_cp,
               .editCaption = " Údaje osoby "_cp,
               .editKeyLine = " F2=zápis na disk  Esc=ven "_cp,
               .list = {2, 2, 64, 22},
               .edit = {10, 8, 60, 13},
               .listColour = 0xD0FFD0,
               .editColour = 0xE0FFE0});
    }

    tDemoPerson rec{};
    tDemoPerson shown{};
};

int Run(const demo::LogLine& line) {
    Modules().Register(handover::kMessageSink, [&](std::string_view text) { line("message " + Cp1250ToUtf8(text)); });
    ScopeExit sink_back([] { Modules().Register(handover::kMessageSink, {}); });
    term::TermFrontEnd terminal;
    forms::Application app(terminal);
    TfSeznam list;
    list.Open();
    line("ready");
    list.ShowModal();
    const int row = list.GetCurrentRow();
    if (row >= 1) {
        list.ReadRecord(row);
        line("pick " + std::to_string(row) + " " + list.rec.code.str());
    } else {
        line("escape");
    }
    list.Finish();
    line("end");
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return zido::demo::RunLogged(argc, argv, "list_demo", Run); }
