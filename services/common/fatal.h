// The one way to end the program after a fatal condition (a failed sort, an
// oversized code list, unreadable input): FatalExit shows the message,
// releases every lock this station holds, writes back the changed key files
// and ends the program with exit code 77.
#pragma once

#include <functional>
#include <string_view>

namespace zido {

inline constexpr int kFatalExitCode = 77;

// Clean-up actions run by FatalExit, in the order they were added, before the
// key files are written back. The locking module adds the release of every
// lock the station holds.
void AddFatalCleanup(std::function<void()> action);

// Shows the message (when not empty) through ShowMessage, runs the clean-up
// actions (each at most once, even when one of them ends fatally itself),
// writes back the key files and ends the program with 77.
[[noreturn]] void FatalExit(std::string_view message = {});

}  // namespace zido
