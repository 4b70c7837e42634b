// Look-ups of accounts, cost centres and activities in the suite's shared
// code lists: a typed value is checked against its list and, when it is
// missing, the user picks one from the list's window; the same operations
// serve the F2 "choose" keys of entry fields.
//
// They belong with the shared services, but they show the resident
// code-list windows (TfCis10, TfCis30, TfCis36), so they live beside them.
// Each opens its window as a resident look-up (a second call finds it
// open), places it at the value or where the value would stand, shows it
// modally, reads the chosen record and ends with the window's Finish, which
// leaves the look-up open for the next call.
#pragma once

#include <string>
#include <string_view>

namespace zido {

// An account the chart holds is taken as typed, as Tab takes it; another
// shows the chart at the account, and the account becomes the one chosen. Accounts whose name begins with a blank cannot be chosen: the
// list is shown again. Esc ends. Always false.
bool PickAccount(std::string& account);
// The same for cost centres; a heading or a centre whose name begins with a
// blank cannot be chosen. Always false.
bool PickCentre(std::string& centre);
// The same for activities; a code that begins with a blank cannot be
// chosen, and Esc shows the list again: an activity has to be chosen (when
// the list has one that can be). Always false.
bool PickActivity(std::string& code);

// False when the account is "000000" or in the chart, or when the user
// chose one from the chart (the account becomes it); true when the user
// gave up with Esc (the account stays as it was).
bool CheckAccount(std::string& account);
// An account the chart holds (blanks removed) is taken as it stands; for
// another the message is shown, then the chart at where the account would
// stand until a row is chosen with Enter (leaving it otherwise shows it
// again), and the account becomes the one chosen. True when the account is
// in the chart or was chosen; false, with the account as it was, when the
// chart is empty (after the message) or the program is asked to end.
bool InsistOnAccount(std::string& account, std::string_view notFound);
// False when no centre is needed (an account outside classes 5 and 6 with
// the centre "00000"), when the centre is a usable one, or when the user
// chose a usable one (the centre becomes it); true after Esc, or when the
// centre chosen has a name beginning with a blank. Some later modules write
// the arguments the other way round, CheckCentre(centre, account): it is
// this routine, account first.
bool CheckCentre(std::string_view account, std::string& centre);

// Registers the closing of the resident code-list look-ups (lists 10, 30 and
// 36) by their numbers, so that CloseLookupsAndFlush closes them; each list
// registers itself again when it opens.
void InstallLookups();

}  // namespace zido
