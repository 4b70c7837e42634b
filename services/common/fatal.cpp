#include "services/common/fatal.h"

#include <cstdlib>
#include <functional>

#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"

namespace zido {

[[noreturn]] void FatalExit(std::string_view message) {
    static bool releasing_locks = false;
    if (!message.empty()) ShowMessage(message);
    // Taken out of the registry first, so that a clean-up that ends fatally
    // itself does not run again.
    if (const auto* registered = Modules().Find(handover::kFatalCleanup)) {
        std::function<void()> cleanup = *registered;
        Modules().Register(handover::kFatalCleanup, {});
        cleanup();
    }
    if (!releasing_locks) {
        releasing_locks = true;
        ReleaseAllLocks();
    }
    ParFlush();
    std::exit(kFatalExitCode);
}

}  // namespace zido
