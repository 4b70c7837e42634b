// Message boxes and questions go through the modal loop like any window.
#include "platform/forms/message_box.h"

#include <gtest/gtest.h>

#include <functional>

#include "rig.h"
#include "services/cp.h"

namespace zido::forms {
namespace {

TEST(MessageBox, AnswersByKeysAndClicks) {
    struct Case {
        const char* what;
        MessageButtons buttons;
        std::function<void(ScriptFrontEnd&)> answer;
        ModalResult result;
    };
    using S = ScriptFrontEnd;
    const Case cases[] = {
        {"Enter on OK", MessageButtons::kOk, [](S& s) { s.Key(kVkReturn); }, ModalResult::kOk},
        {"Enter takes the first button", MessageButtons::kYesNo, [](S& s) { s.Key(kVkReturn); }, ModalResult::kYes},
        {"the letter N", MessageButtons::kYesNo, [](S& s) { s.Type("n"); }, ModalResult::kNo},
        {"the letter A", MessageButtons::kYesNo, [](S& s) { s.Type("A"); }, ModalResult::kYes},
        {"Alt+N", MessageButtons::kYesNo, [](S& s) { s.Key(kAltCode + 'N'); }, ModalResult::kNo},
        {"Esc answers no", MessageButtons::kYesNo, [](S& s) { s.Key(kVkEscape); }, ModalResult::kNo},
        {"Tab and Enter", MessageButtons::kYesNo, [](S& s) { s.Key(kVkTab).Key(kVkReturn); }, ModalResult::kNo},
        {"Esc cancels", MessageButtons::kYesNoCancel, [](S& s) { s.Key(kVkEscape); }, ModalResult::kCancel},
        {"close box on a question", MessageButtons::kYesNo, [](S& s) { s.CloseWindow(); }, ModalResult::kNo},
        {"close box with Storno", MessageButtons::kOkCancel, [](S& s) { s.CloseWindow(); }, ModalResult::kCancel},
        {"click on Ne", MessageButtons::kYesNo, [](S& s) { s.Click("No"); }, ModalResult::kNo},
    };
    for (const Case& c : cases) {
        Rig rig;
        c.answer(rig.script);
        EXPECT_EQ(MessageDlg("Zrušit záznam?"_cp, MessageKind::kConfirmation, c.buttons), c.result) << c.what;
        EXPECT_TRUE(rig.script.Finished()) << c.what;
    }
}

TEST(MessageBox, ShowsItsTextLinesCaptionAndButtons) {
    Rig rig;
    rig.app.SetTitle("Zido");
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows(" Zido"));
        std::optional<Cell> first = rig.script.Find("Údaj Příjmení"_cp);
        ASSERT_TRUE(first);
        EXPECT_EQ(rig.script.Find("je chybný"_cp), (Cell{first->col, first->row + 1}));
        EXPECT_TRUE(rig.script.Shows("[OK]"));
    });
    rig.script.Key(kVkReturn);
    ShowMessage("Údaj Příjmení\r\nje chybný"_cp);
    EXPECT_TRUE(rig.script.Saw("je chybný"_cp));
    Beep();
    EXPECT_EQ(rig.script.Beeps(), 1);
}

}  // namespace
}  // namespace zido::forms
