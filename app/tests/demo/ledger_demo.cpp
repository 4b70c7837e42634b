// The document window and the saldo corrections on a real terminal, in a
// company's working folder, for trying them by hand under tmux (no menu of
// the program opens them):
//
//     ledger_demo up [file]   the document window over the file ("up.dta")
//     ledger_demo sa [file]   the saldo corrections over the file
//                             ("saldo.dta"); a missing file is made first
//                             from the saldo items of "MZuc.dta"
#include <cstdio>
#include <string>
#include <vector>

#include "accounting/AccountingDocument.h"
#include "accounting/Saldo.h"
#include "app/Modules.h"
#include "closing/ClosingFiles.h"
#include "platform/forms/application.h"
#include "platform/term/term_front_end.h"
#include "registers/Lookups.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "ui/base/MessageRoute.h"

int main(int argc, char** argv) {
    using namespace zido;
    if (argc < 2) {
        std::fprintf(stderr, "usage: ledger_demo up|sa [file]\n");
        return 2;
    }
    const std::string what = argv[1];
    RegisterBuiltModules();
    StartSharedServices();
    term::TermFrontEnd terminal;
    forms::Application app(terminal);
    RouteMessagesToMessageBox();
    if (what == "up") {
        EnterAccountingDocument({.file = argc > 2 ? argv[2] : "up.dta", .journal = "uc01.dta"});
    } else {
        const std::string file = argc > 2 ? argv[2] : std::string(kSaldoItemsFile);
        if (FileSizeRetry(DataPath(file)) < 0) {
            std::vector<tAccountingEntry> entries;
            ReadRecords(DataPath("MZuc.dta"), entries);
            const SaldoAccounts saldo = LoadSaldoAccounts();
            std::vector<tSaldoItem> items;
            for (const tAccountingEntry& e : entries)
                for (int side : {1, 2})
                    if (tSaldoItem item; BuildSaldoRecord(e, side, saldo, item)) items.push_back(item);
            ReplaceWhole(DataPath(file), BytesOf(items));
        }
        TfSA& sa = fSA();
        if (sa.OpenItems({.file = file})) {
            sa.ShowModal();
            sa.Finish();
        }
    }
    CloseLookupsAndFlush();
    return 0;
}
