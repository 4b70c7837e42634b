#include "services/common/command.h"

#include <exception>

#include "services/common/Error.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"

namespace zido {

namespace {

unsigned g_depth = 0;
unsigned g_current = 0;  // the command under way, 0 outside any
unsigned g_last = 0;     // the number the last command got

}  // namespace

CommandScope::CommandScope() {
    if (g_depth++ > 0) return;
    g_current = ++g_last;
}

CommandScope::~CommandScope() {
    if (--g_depth > 0) return;
    const unsigned ended = g_current;
    // The resident look-ups the command opened close with it, and with them
    // their locks. A failure of their close is told unless the command ends
    // on a failure of its own, which is the one the user is told.
    try {
        CloseLookups();
    } catch (const ActionFailed& failure) {
        if (std::uncaught_exceptions() == 0) ShowMessage(failure.what());
    }
    ReleaseLocksOfCommand(ended);
    g_current = 0;
}

unsigned CommandNumber() { return g_current; }

}  // namespace zido
