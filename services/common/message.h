// The program's message box, headless until the window model exists.
//
// Every message the shared services show goes through ShowMessage. By
// default the text is written to the standard error stream in UTF-8; the
// window model registers its message box under handover::kMessageSink, and a
// test registers a capture (message_capture.h) to read what a person would
// have seen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/common/Handover.h"

namespace zido {

// Shows a message (code page 1250 text) and returns when it has been seen.
// Paths of this machine in it are shown with '/' alone (ShownSeparators).
void ShowMessage(std::string_view text);

// Shows the text unless its cause was told already by the current action
// (services/action_scope.h): one failure, one message, however many places
// of the action meet it. The cause is any text that names the failure
// (FileFailureCause for files).
void TellOnce(std::string_view cause, std::string_view text);

// The text with every path of this machine written with '/' alone: in a
// run of characters without blanks that holds a '/', each '\' after it
// becomes '/' and a doubled '/' one ("/data/\NAVODY\x.nav" reads
// "/data/NAVODY/x.nav"). A run without '/' ("12\2026", "C:\TMP") stays.
std::string ShownSeparators(std::string_view text);

// The receiver of the messages; while none is registered they go to the
// standard error stream.
using MessageSink = std::function<void(std::string_view)>;
namespace handover {
inline constexpr Handover<void(std::string_view text)> kMessageSink{"ShowMessage.Sink"};
}

}  // namespace zido
