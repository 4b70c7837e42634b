// The messages of the shared services (services/common/message.h) in the
// window model's message box.
#pragma once

namespace zido {

// From now on every ShowMessage of the shared services shows its text in
// the program's message box and returns when the user has closed it. While
// no application exists (before the first window, after the last) a
// message goes to the standard error stream, as before. The program entry
// calls it once at start.
void RouteMessagesToMessageBox();

}  // namespace zido
