#include "services/common/fatal.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "services/common/keyfiles.h"
#include "services/common/message.h"

namespace zido {

namespace {

std::vector<std::function<void()>>& Cleanups() {
    static std::vector<std::function<void()>> actions;
    return actions;
}

}  // namespace

void AddFatalCleanup(std::function<void()> action) { Cleanups().push_back(std::move(action)); }

[[noreturn]] void FatalExit(std::string_view message) {
    if (!message.empty()) ShowMessage(message);
    // Taken out of the list first, so that a clean-up that ends fatally itself
    // does not run the same actions again.
    auto actions = std::move(Cleanups());
    Cleanups().clear();
    for (auto& action : actions)
        if (action) action();
    ParFlush();
    std::exit(kFatalExitCode);
}

}  // namespace zido
