// The program entry: the shared services are started before the first
// window, the main window is shown until it closes (Esc, its close box, or
// a lock server that cannot be reached), and the services are ended.
#pragma once

#include <functional>

#include "platform/forms/front_end.h"
#include "services/common/message.h"

namespace zido {

// Runs the program on a front end (the terminal, or a test's script) in the
// current folder, which is the working folder; returns the exit code.
// A run that no person watches (the demo maker's script) gives `unattended`:
// the messages and the errors that end an action are handed to it instead
// of the message box, so that no box takes a key meant for a window.
int RunProgram(forms::FrontEnd& front, const MessageSink& unattended = {});

// The same run with another window in place of the main window (the test
// build's windows_demo shows the windows that no menu opens): `window`
// shows it and returns when it is closed.
int RunProgramWindow(forms::FrontEnd& front, const std::function<void()>& window);

// The error box of the event loop: a failure that ends the current action
// (a file or socket error) is shown, unless the action told its cause
// already, and the program goes on.
bool ShowEventError(const std::exception& error);

}  // namespace zido
