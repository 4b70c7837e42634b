// One action of the user, for what is told during it.
//
// An action is the handling of one input (a key, a click) or of a timer by
// the window loop, with all it runs: the windows it shows and the keys they
// take are actions within it, and what they told the action has told. A
// failure met again and again by one action (every protocol line of a data
// folder that is gone, each file of the folder, the end line after a list
// closed) is told once, by the first that meets it; the next action tells
// it anew.
//
// Outside every action (a test that calls a service directly, the work
// before the first window and after the last) everything is told.
#pragma once

#include <string_view>

namespace zido {

class ActionScope {
public:
    // Begins an action within the current one (if any).
    ActionScope();
    // Ends it: what it told counts as told by the action around it.
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;
};

// Whether the cause is told now: true the first time the current action
// meets it (which marks it told), false after that; always true outside
// every action.
bool FirstInAction(std::string_view cause);
// Whether an action is under way.
bool InAction();

}  // namespace zido
