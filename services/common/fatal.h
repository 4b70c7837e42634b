// The one way to end the program after a fatal condition (a failed sort, an
// oversized code list, unreadable input): FatalExit shows the message,
// releases every lock this station holds, writes back the changed key files
// and ends the program with exit code 77.
#pragma once

#include <string_view>

#include "services/common/Handover.h"

namespace zido {

inline constexpr int kFatalExitCode = 77;

// The program's own clean-up before a fatal end (the program entry gives
// the terminal back there); FatalExit runs it before it releases the locks.
namespace handover {
inline constexpr Handover<void()> kFatalCleanup{"FatalExit.Cleanup"};
}

// Shows the message (when not empty) through ShowMessage, runs the
// program's clean-up, releases every lock the station holds (each step at
// most once, even when one of them ends fatally itself), writes back the key
// files and ends the program with 77.
[[noreturn]] void FatalExit(std::string_view message = {});

}  // namespace zido
