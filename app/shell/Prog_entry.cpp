#include "app/shell/Prog_entry.h"

#include <exception>

#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "services/action_scope.h"
#include "services/common/journal.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fatal.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/scope_exit.h"
#include "services/common/startup.h"
#include "ui/dialogs/ErrorWindow.h"
#include "ui/backup/GlobKop_restore.h"
#include "ui/base/MessageRoute.h"
#include "app/shell/Prog.h"
#include "app/shell/Prog_params.h"
#include "app/shell/Prog_station.h"
#include "registers/CodeList.h"

namespace zido {

namespace {

// A failure of a file whose cause the action has told already ends the
// action without a second box.
bool CauseToldAlready(const std::exception& error) {
    const auto* failed = dynamic_cast<const ActionFailed*>(&error);
    return failed && !failed->cause().empty() && !FirstInAction(failed->cause());
}

}  // namespace

bool ShowEventError(const std::exception& error) {
    if (CauseToldAlready(error)) return true;
    forms::MessageDlg(error.what(), forms::MessageKind::kError, forms::MessageButtons::kOk);
    return true;
}

namespace {

int RunStation(forms::FrontEnd& front, const MessageSink& unattended, const std::function<void()>& window) {
    // Messages of the start-up already go where the windows will show them
    // (to the error stream while no window can).
    if (unattended)
        Modules().Register(handover::kMessageSink, unattended);
    else
        RouteMessagesToMessageBox();
    // A new station of a shared data folder names itself first, so that the
    // shared services read its number and user code; a working folder's
    // first start gets its own drives before anything is written.
    {
        forms::Application first_start(front);
        MapOwnDrivesOnFirstStart();
        AskStationOnFirstStart();
    }
    StartSharedServices();
    forms::Application app(front);
    if (unattended)
        app.OnEventError([&unattended](const std::exception& error) {
            if (!CauseToldAlready(error)) unattended(error.what());
            return true;
        });
    else
        app.OnEventError(ShowEventError);
    // An end requested from outside that the windows' closing does not
    // bring about within moments ends the program the fatal way: the
    // terminal given back, the locks released, the key files written.
    app.OnEndOverdue([] { FatalExit(); });
    // The wait window belongs to the application of the run: the shared
    // services wait headless again once it is gone.
    InstallWaitWindow();
    ScopeExit headless_waits([] { Modules().Register(handover::kWaitWindow, {}); });
    // Entries of the lock table that this user code left behind in an
    // earlier run would keep other stations waiting.
    ClearStaleLocks(DataPath(""));
    // Other stations see this one working in the data folder (a restore
    // waits for them to end).
    AnnounceStation(DataPath(""));
    // A restore of the data that was cut off is finished (or undone) before
    // anything reads the data folder.
    FinishInterruptedRestore();
    // So is an action over several files (a gross-wage line with its leave)
    // that a killed station left in the middle.
    FinishJournals();
    // A new company's first start writes its payroll parameters.
    SetUpNewCompanyParameters();
    // A data folder without the delivered code lists gets them from the
    // program folder (a list already there is never replaced).
    DeliverCodeLists();
    window();
    // Anything changed after the main window's close is written back too.
    EndSharedServices();
    // No lock outlives the program: what is still held is released, and the
    // releases owed to a table that could not be used are tried once more.
    EndStation();
    return 0;
}

}  // namespace

int RunProgram(forms::FrontEnd& front, const MessageSink& unattended) {
    return RunStation(front, unattended, [] {
        TForm1 main;
        main.ShowModal();
    });
}

int RunProgramWindow(forms::FrontEnd& front, const std::function<void()>& window) {
    return RunStation(front, {}, window);
}

}  // namespace zido
