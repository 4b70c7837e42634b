// The windows that no menu of the program opens, on a real terminal in a
// company's working folder, for trying them by hand under tmux:
//
//     windows_demo up [file]   the document window over the file ("up.dta"),
//                              its documents written to the books attached
//                              to the journal "uc01.dta"
//     windows_demo sa [file]   the saldo corrections over the file
//                              ("saldo.dta"), new items in the period of
//                              the chart's saldo settings; a missing file is
//                              made first from the saldo items of "MZuc.dta"
//     windows_demo jhxml       the report builder's tool window
//     windows_demo console     the terminal console (the terminal's address,
//                              port and the chip list's drive in "do.par")
//     windows_demo plans       the shift plans ("Doplany.dta"), which the
//                              attendance month reads for its groups
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "accounting/AccountingDocument.h"
#include "accounting/Saldo.h"
#include "app/Modules.h"
#include "app/shell/Prog_entry.h"
#include "attendance/ACSTermConsole.h"
#include "attendance/DoPlanSm.h"
#include "closing/ClosingFiles.h"
#include "jmhz/JHxml.h"
#include "platform/os/end_request.h"
#include "platform/term/term_front_end.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fatal.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/scope_exit.h"

namespace {

constexpr const char* kUsage = "usage: windows_demo up|sa [file] | jhxml | console | plans\n";

std::unique_ptr<zido::term::TermFrontEnd> g_terminal;

// The saldo corrections over the file, made first from the payroll's
// entries when it is missing.
void ShowSaldo(const std::string& file) {
    using namespace zido;
    const SaldoAccounts saldo = LoadSaldoAccounts();
    if (FileSizeRetry(DataPath(file)) < 0) {
        std::vector<tAccountingEntry> entries;
        ReadRecords(DataPath("MZuc.dta"), entries);
        std::vector<tSaldoItem> items;
        for (const tAccountingEntry& e : entries)
            for (int side : {1, 2})
                if (tSaldoItem item; BuildSaldoRecord(e, side, saldo, item)) items.push_back(item);
        ReplaceWhole(DataPath(file), BytesOf(items));
    }
    TfSA& sa = fSA();
    if (sa.OpenItems({.file = file, .period = saldo.period})) {
        sa.ShowModal();
        sa.Finish();
    }
}

}  // namespace

// The station starts, waits for files and ends as the program does (its
// wait window, its journals, its end on a signal); only the window differs.
int main(int argc, char** argv) {
    using namespace zido;
    const std::string what = argc > 1 ? argv[1] : "";
    if (what != "up" && what != "sa" && what != "jhxml" && what != "console" && what != "plans") {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string file = argc > 2 ? argv[2] : "";
    try {
        g_terminal = std::make_unique<term::TermFrontEnd>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "windows_demo: %s\n", e.what());
        return 1;
    }
    os::CatchEndSignals();
    Modules().Register(handover::kFatalCleanup, [] {
        Modules().Register(handover::kMessageSink, {});
        g_terminal.reset();
    });
    RegisterBuiltModules();
    int rc = 1;
    try {
        rc = RunProgramWindow(*g_terminal, [&] {
            if (what == "up") {
                EnterAccountingDocument({.file = file.empty() ? "up.dta" : file, .journal = "uc01.dta"});
            } else if (what == "sa") {
                ShowSaldo(file.empty() ? std::string(kSaldoItemsFile) : file);
            } else if (what == "jhxml") {
                fJHXML().ShowModal();
            } else if (what == "plans") {
                // The plans open for the window as for the attendance's
                // readers; closing them sorts the file when the window
                // changed it.
                TfDoPlanSm& plans = fDoPlanSm();
                plans.OpenPlans();
                ScopeExit finish([&plans] { plans.Finish(); });
                plans.ShowModal();
            } else {
                fACSTermConsole().ShowConsole();
            }
        });
    } catch (const std::exception& e) {
        g_terminal.reset();
        std::fprintf(stderr, "windows_demo: %s\n", Cp1250ToUtf8(e.what()).c_str());
        return 1;
    }
    g_terminal.reset();
    return rc;
}
