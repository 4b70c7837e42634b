// Message boxes and questions go through the modal loop like any window.
#include "platform/forms/message_box.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <functional>

#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "rig.h"
#include "services/cp.h"

namespace zido::forms {
namespace {

// Every answer is queued before MessageDlg is called, because the call returns only when the box
// has been answered.
TEST(MessageBox, AnswersByKeysAndClicks) {
    struct Case {
        const char* what;
        MessageButtons buttons;
        std::function<void(ScriptFrontEnd&)> answer;
        ModalResult result;
    };
    using S = ScriptFrontEnd;
    // A question without a cancel button takes Esc and the close box as No; with one, they give
    // Cancel. Letters answer in either case. Right and Down go to the next button, Left and Up to
    // the one before: with three buttons, Left from the first wraps to Cancel, and Right, Right,
    // Up ends on No.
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
        // The arrows move along the buttons, round at the ends.
        {"Right and Enter", MessageButtons::kYesNo, [](S& s) { s.Key(kVkRight).Key(kVkReturn); }, ModalResult::kNo},
        {"Down and Enter", MessageButtons::kYesNo, [](S& s) { s.Key(kVkDown).Key(kVkReturn); }, ModalResult::kNo},
        {"Left round to the last", MessageButtons::kYesNoCancel, [](S& s) { s.Key(kVkLeft).Key(kVkReturn); },
         ModalResult::kCancel},
        {"Right, Right, Up", MessageButtons::kYesNoCancel,
         [](S& s) { s.Key(kVkRight).Key(kVkRight).Key(kVkUp).Key(kVkReturn); }, ModalResult::kNo},
    };
    for (const Case& c : cases) {
        Rig rig;
        c.answer(rig.script);
        EXPECT_EQ(MessageDlg("Zrušit záznam?"_cp, MessageKind::kConfirmation, c.buttons), c.result) << c.what;
        // No step may be left over, or the box closed sooner than the case meant.
        EXPECT_TRUE(rig.script.Finished()) << c.what;
    }
}

TEST(MessageBox, ShowsItsTextLinesCaptionAndButtons) {
    Rig rig;
    rig.app.SetTitle("Zido");
    // The box is on the screen only while ShowMessage runs, so its look is checked from a step
    // that comes before the closing Enter.
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows(" Zido"));
        std::optional<Cell> first = rig.script.Find("Údaj Příjmení"_cp);
        ASSERT_TRUE(first);
        // The CR LF starts a new line right below, at the same column.
        EXPECT_EQ(rig.script.Find("je chybný"_cp), (Cell{first->col, first->row + 1}));
        EXPECT_TRUE(rig.script.Shows("[OK]"));
    });
    rig.script.Key(kVkReturn);
    ShowMessage("Údaj Příjmení\r\nje chybný"_cp);
    // The box is gone by now; Saw still finds text that was shown earlier.
    EXPECT_TRUE(rig.script.Saw("je chybný"_cp));
    Beep();
    EXPECT_EQ(rig.script.Beeps(), 1);
}

// A text wider than the screen wraps inside it: at blanks, a long folder
// name after a backslash, and the box with its button stands whole on the
// screen, however many lines it takes.
TEST(MessageBox, ALongTextWrapsInsideTheScreenAndTheButtonShows) {
    // With 16 columns "Mzdy jsou" takes 9, and "spocteny" would make it 18, so it moves down. The
    // path goes whole to a new line before it is split: "C:\MZDY\DATA\" fills 13 of 14 and the
    // file name follows. A word with no blank or backslash is cut at the width, and a CR LF breaks
    // the line in any case.
    const struct {
        const char* text;
        int cols;
        std::vector<std::string> lines;
    } cases[] = {
        {"Hotovo", 20, {"Hotovo"}},
        {"Mzdy jsou spocteny za obdobi 12/2026", 16, {"Mzdy jsou", "spocteny za", "obdobi 12/2026"}},
        {"Soubor C:\\MZDY\\DATA\\ML.DTA", 14, {"Soubor", "C:\\MZDY\\DATA\\", "ML.DTA"}},
        {"ABCDEFGHIJKL", 5, {"ABCDE", "FGHIJ", "KL"}},
        {"prvni\r\ndruhy radek", 8, {"prvni", "druhy", "radek"}},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapLines(c.text, c.cols), c.lines) << c.text;

    // Clock, front end and application are set up by hand here to get a small screen of 40 by 12
    // cells. The clock is put in place before the application is made.
    os::ManualClock clock;
    os::ScopedClock use(clock);
    ScriptFrontEnd script({40, 12});
    Application app(script);
    std::string text = "Vypocet cistych mezd skoncil, vysledky jsou v C:\\ZIDO\\DATA\\FIRMA01\\VYSLEDKY\\PROSINEC.TXT";
    // The text grows to 262 characters, so it needs at least seven lines. Its path alone is 42
    // wide, more than the screen, and has to be split after a backslash.
    for (int i = 0; i < 6; ++i) text += " a dalsi radek zpravy cislo " + std::to_string(i);
    script.Then([&] {
        const FormPlacement place = app.PlacementOf(*app.ActiveForm());
        EXPECT_LE(place.Outer().cols, 40);
        EXPECT_TRUE(script.Shows("[OK]")) << script.ScreenText();
        // These 21 characters must stand together on one line, so the path may not be cut in the
        // middle of a folder name.
        EXPECT_TRUE(script.Shows("C:\\ZIDO\\DATA\\FIRMA01\\")) << script.ScreenText();
    });
    script.Key(kVkReturn);
    ShowMessage(text);
    EXPECT_TRUE(script.Finished());
}

}  // namespace
}  // namespace zido::forms
