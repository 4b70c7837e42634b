#include "services/common/action.h"

#include <exception>
#include <set>
#include <string>

#include "services/common/Error.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"

namespace zido {

namespace {

unsigned g_depth = 0;
unsigned g_current = 0;   // the action under way, 0 outside any
unsigned g_last = 0;      // the number the last action got
std::set<std::string> g_told;

}  // namespace

ActionScope::ActionScope() {
    if (g_depth++ > 0) return;
    g_current = ++g_last;
    g_told.clear();
}

ActionScope::~ActionScope() {
    if (--g_depth > 0) return;
    const unsigned ended = g_current;
    // The resident look-ups the action opened close with it, and with them
    // their locks. A failure of their close is told unless the action ends
    // on a failure of its own, which is the one the user is told.
    try {
        CloseLookups();
    } catch (const ActionFailed& failure) {
        if (std::uncaught_exceptions() == 0) ShowMessage(failure.what());
    }
    ReleaseLocksOfAction(ended);
    g_current = 0;
    g_told.clear();
}

unsigned ActionNumber() { return g_current; }

bool FirstTellingInAction(std::string_view key) {
    if (g_current == 0) return true;
    return g_told.insert(std::string(key)).second;
}

}  // namespace zido
