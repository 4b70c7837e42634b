// The start-up rules of the main window that do not need the window: the
// caption, the user's rights from "master.job", the accounting button, and
// the help of the menu buttons.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "services/cp.h"
#include "ui/dialogs/Help.h"

namespace zido {

// "ORBENA " followed by the user code, the whole cut to 9 characters.
std::string MainCaption(std::string_view userCode);

enum class UserRights {
    kFull,
    kRestricted,  // "CTENI" has a value: the data-changing commands are disabled
    kBlocked,     // "ZIDO" is "BLOK": also the reports, accounting and print list
};
UserRights RightsOf(std::string_view cteni, std::string_view zido);
// The buttons a restricted user may not use; a blocked user neither these
// nor the extra ones.
std::span<const std::string_view> RestrictedButtons();
std::span<const std::string_view> BlockedExtraButtons();
// The message a restricted user sees once.
std::string NoRightsText();

// The accounting button is hidden when the first character of the
// upper-cased "FJ" value (padded with blanks) is 'A'.
bool AccountingButtonHidden(std::string_view fj);

// Which of the two ways a button's help opens.
enum class HelpKeys { kF1AndRightButton, kF1Only };
struct ButtonHelp {
    std::string_view button;
    std::string_view file;  // a name in the program folder without ".hlp"
    std::string_view topic;
    HelpKeys keys = HelpKeys::kF1AndRightButton;
};
// The help of a menu button; nothing for the buttons without help.
const ButtonHelp* HelpOfButton(std::string_view button);
// The help of every menu button that has one.
std::span<const ButtonHelp> MenuButtonHelp();

// The main window's help button and the working-time account's menu.
inline constexpr HelpTopic kMainWindowHelp{"\\mz8\\mz", "Zido"};
inline constexpr HelpTopic kWorkingTimeHelp{"\\mz8\\mz", "KONTO PRACOVNÍ DOBY"_cpv};

}  // namespace zido
