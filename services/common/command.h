// The command under way: what one command of the main window does, from its
// start until it comes back to the menu, however it ends (done, refused,
// given up at a wait, its folder gone, a failure that ended it).
//
// Its end releases what it locked and did not release itself (the windows
// it opened that a failure closed before their own release, the resident
// look-ups it opened), so that no lock outlives the command that took it.
// What is told once is told once per action (services/action_scope.h): each
// input the command's windows take is an action within the command's.
#pragma once

namespace zido {

// A command from its construction to its destruction. Scopes may nest: only
// the outermost one is a command; the inner ones belong to it.
class CommandScope {
public:
    CommandScope();
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
};

// The number of the command under way, 0 outside any command. Each command
// gets a number of its own.
unsigned CommandNumber();

}  // namespace zido
