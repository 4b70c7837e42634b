// The request to end the program from outside: SIGTERM, SIGHUP (the
// terminal was closed) and SIGINT end the program as if the user had ended
// it, so that it writes its key files back, logs its end and releases its
// locks. The signal handler only records the request; the event loop sees
// it and closes the windows the normal way, and a wait for input wakes up
// at once because the request also makes a descriptor readable.
#pragma once

namespace zido::os {

// Installs the handlers of SIGTERM, SIGHUP and SIGINT (once).
void CatchEndSignals();

// Whether the end has been requested (by a signal or by RequestEnd).
bool EndRequested();

// Requests the end from the program itself (a terminal that is gone).
void RequestEnd();

// A descriptor that becomes readable when the end is requested, for a wait
// on input to watch beside it; -1 before CatchEndSignals.
int EndWakeDescriptor();

// Forgets a request (tests that request the end more than once).
void ForgetEndRequest();

}  // namespace zido::os
