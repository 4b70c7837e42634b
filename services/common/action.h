// The action under way: what one command of the main window does, from its
// start until it comes back to the menu, however it ends (done, refused,
// given up at a wait, its folder gone, a failure that ended it).
//
// Its end releases what it locked and did not release itself (the windows
// it opened that a failure closed before their own release, the resident
// look-ups it opened), so that no lock outlives the action that took it.
// A failure that an action meets again and again (each lock, unlock and look
// of the windows it closes) is told once in it: FirstTellingInAction.
#pragma once

#include <string_view>

namespace zido {

// An action from its construction to its destruction. Scopes may nest: only
// the outermost one is an action; the inner ones belong to it.
class ActionScope {
public:
    ActionScope();
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;
};

// The number of the action under way, 0 outside any action. Each action
// gets a number of its own.
unsigned ActionNumber();

// True the first time in the action under way that a failure named by `key`
// is met, false when it was told already in it. Outside any action it is
// true every time.
bool FirstTellingInAction(std::string_view key);

}  // namespace zido
