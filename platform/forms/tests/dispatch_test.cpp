// The order in which keys and mouse buttons reach a window and its controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/panel.h"
#include "platform/forms/popup_menu.h"
#include "rig.h"
#include "services/cp.h"

namespace zido::forms {
namespace {

// A window with two edits and a button; Esc (seen by key preview) ends it.
struct Window {
    // The form must stay the first member: the controls below are references to what its Add
    // returns, and members are initialised in the order they are declared.
    Form form{"fTest"};
    Edit& first = form.Add<Edit>("eFirst");
    Edit& second = form.Add<Edit>("eSecond");
    Button& button = form.Add<Button>("bGo");
    std::vector<std::string> log;

    // The handlers keep a pointer to this window object, so a Window must stay where it was built
    // and not be copied or moved.
    Window() {
        form.SetBounds(80, 36, 400, 200);
        first.SetBounds(8, 0, 120, 18);
        second.SetBounds(8, 36, 120, 18);
        button.SetBounds(8, 72, 64, 18);
        button.SetCaption("&Go");
        form.SetKeyPreview(true);
        // The key comes by reference: setting it to 0 consumes it, and no later handler or control
        // gets it. The log names the key with its shift state, such as "Ctrl+G", so the tests can
        // compare whole sequences.
        form.OnKeyDown([this](int& key, ShiftState s) {
            log.push_back("form down " + KeyCodeName(CombinedKeyCode(key, s)));
            if (key == kVkEscape) form.Close();
            if (key == FunctionKey(9)) key = 0;  // the form keeps F9 for itself
        });
        form.OnKeyPress([this](char& ch) { log.push_back(std::string("form press ") + ch); });
        // Each handler captures the pointer e by value, because the loop variable is gone by the
        // time keys arrive.
        for (Edit* e : {&first, &second}) {
            e->OnKeyDown([this, e](int& key, ShiftState) { log.push_back(e->Name() + " down " + KeyCodeName(key)); });
            e->OnKeyPress([this, e](char& ch) { log.push_back(e->Name() + " press " + ch); });
            e->OnEnter([this, e] { log.push_back(e->Name() + " enter"); });
            e->OnExit([this, e] { log.push_back(e->Name() + " exit"); });
        }
        button.OnClick([this] { log.push_back("go"); });
    }
};

// One typed letter passes four handlers before it becomes text: key down at the form, key down at
// the edit, key press at the form, key press at the edit. The first log line comes from the window
// opening, when the first edit takes the focus; closing it logs no exit.
TEST(KeyDispatch, PreviewThenControlThenCharacter) {
    Rig rig;
    Window w;
    rig.script.Type("x").Key(FunctionKey(9)).Key(kVkEscape);
    w.form.ShowModal();
    EXPECT_EQ(w.log, (std::vector<std::string>{
                         "eFirst enter",
                         "form down X", "eFirst down X", "form press x", "eFirst press x",
                         // F9 consumed by the form never reaches the edit
                         "form down F9",
                         // Esc ends the window: its character is not delivered
                         "form down Esc"}));
    EXPECT_EQ(w.first.Text(), "x");
}

// The start focus goes to the lowest tab order, eSecond with 1, and not to the control added
// first. Two Tabs reach eFirst and bGo, the third wraps round to eSecond, and Shift+Tab from there
// wraps back to bGo. The three extra edits must not turn up anywhere in that walk.
TEST(KeyDispatch, TabOrderSkipsWhatCannotTakeTheFocus) {
    Rig rig;
    Window w;
    Edit& hidden = w.form.Add<Edit>("eHidden");
    hidden.Hide();
    Edit& off = w.form.Add<Edit>("eOff");
    off.SetEnabled(false);
    Edit& nostop = w.form.Add<Edit>("eNoStop");
    // Still visible and enabled, but left out of the Tab walk.
    nostop.SetTabStop(false);
    w.first.SetTabOrder(2);
    w.second.SetTabOrder(1);
    w.button.SetTabOrder(3);
    std::vector<std::string> focus;
    auto note = [&] { focus.push_back(w.form.ActiveControl()->Name()); };
    rig.script.Then(note).Key(kVkTab).Then(note).Key(kVkTab).Then(note).Key(kVkTab).Then(note)
        .Key(kVkTab, ShiftState::Shift()).Then(note).Key(kVkEscape);
    w.form.ShowModal();
    EXPECT_EQ(focus, (std::vector<std::string>{"eSecond", "eFirst", "bGo", "eSecond", "bGo"}));
}

// A control's exit handler learns where the focus goes, forward or back;
// outside an exit handler there is no such control.
TEST(KeyDispatch, AnExitHandlerSeesWhereTheFocusGoes) {
    Rig rig;
    Window w;
    std::vector<std::string> going;
    for (Edit* e : {&w.first, &w.second})
        e->OnExit([&] {
            const Control* to = w.form.FocusGoingTo();
            // The dash would show a null target, which the expected list does not contain.
            going.push_back(to ? to->Name() : "-");
        });
    // The Tabs leave eFirst for eSecond and eSecond for bGo. The step then moves the focus from
    // the button to eFirst, which notes nothing, as the button has no such handler. Shift+Tab from
    // eFirst, the first in the order, wraps back to bGo.
    rig.script.Key(kVkTab).Key(kVkTab).Then([&] { w.first.SetFocus(); }).Key(kVkTab, ShiftState::Shift()).Key(kVkEscape);
    w.form.ShowModal();
    EXPECT_EQ(going, (std::vector<std::string>{"eSecond", "bGo", "bGo"}));
    EXPECT_EQ(w.form.FocusGoingTo(), nullptr);
}

// The edit has the focus when it is switched off, so the keys would still go to it if the focus
// alone decided. It is tried once disabled and once enabled but hidden; both letters must be lost.
TEST(KeyDispatch, HiddenOrDisabledFocusedControlGetsNothing) {
    Rig rig;
    Window w;
    rig.script.Then([&] { w.first.SetEnabled(false); })
        .Type("a")
        .Then([&] {
            w.first.SetEnabled(true);
            w.first.Hide();
        })
        .Type("b")
        .Key(kVkEscape);
    w.form.ShowModal();
    EXPECT_EQ(w.first.Text(), "");
    // Only key-down lines of the edit are ruled out; its enter line and the lines of the form's
    // key preview may be there.
    for (const auto& line : w.log) EXPECT_EQ(line.find("eFirst down"), std::string::npos) << line;
}

TEST(KeyDispatch, DefaultCancelAndAcceleratorButtons) {
    struct Case {
        const char* what;
        int code;  // 0: type the letter instead
        char letter;
        const char* focus;
        std::string pressed;
    };
    const Case cases[] = {
        {"Enter presses the default button", kVkReturn, 0, "eFirst", "ok"},
        {"Esc presses the cancel button", kVkEscape, 0, "eFirst", "cancel"},
        {"Enter on a focused button presses it", kVkReturn, 0, "bGo", "go"},
        {"Alt+letter presses its button", kAltCode + 'G', 0, "eFirst", "go"},
        {"a letter presses its button when no text is typed", 0, 'g', "bOK", "go"},
        {"a letter typed into an edit stays text", 0, 'g', "eFirst", ""},
    };
    for (const Case& c : cases) {
        Rig rig;
        Window w;
        // With the preview on, the form's own handler would close the window at Esc before the
        // cancel button could be tried.
        w.form.SetKeyPreview(false);
        Button& ok = w.form.Add<Button>("bOK");
        ok.SetDefault(true);
        Button& cancel = w.form.Add<Button>("bCancel");
        cancel.SetCancel(true);
        std::string pressed;
        ok.OnClick([&] { pressed += "ok"; });
        cancel.OnClick([&] { pressed += "cancel"; });
        w.button.OnClick([&] { pressed += "go"; });
        // Done as a script step, so it comes after the window has opened and given the focus to
        // its first control.
        rig.script.Then([&] { w.form.FindControl(c.focus)->SetFocus(); });
        // A code of 0 marks a case that types its letter instead of sending a key.
        if (c.code) rig.script.Key(c.code);
        else rig.script.Type(std::string(1, c.letter));
        // The window is closed by a step, since an Esc here would press bCancel and add to the
        // recorded text.
        rig.script.Then([&] { w.form.Close(); });
        w.form.ShowModal();
        EXPECT_EQ(pressed, c.pressed) << c.what;
    }
}

// Alt+F4 is offered to the focused control first and closes the window only if the key comes back
// unconsumed. The first edit swallows it, so the window is still visible; after the click has
// moved the focus to eSecond, the same key closes it with the cancel result.
TEST(KeyDispatch, AltF4ClosesAWindowUnlessAControlConsumesIt) {
    Rig rig;
    Window w;
    w.form.SetKeyPreview(false);
    w.first.OnKeyDown([](int& key, ShiftState) { key = 0; });  // a grid that takes every key
    rig.script.Key(kAltCode + FunctionKey(4))
        .Then([&] { EXPECT_TRUE(w.form.Visible()); })
        .Click("eSecond")
        .Key(kAltCode + FunctionKey(4));
    EXPECT_EQ(w.form.ShowModal(), ModalResult::kCancel);
    // Had the first Alt+F4 closed the window, the later steps would be left over in the script.
    EXPECT_TRUE(rig.script.Finished());
}

// A shortcut runs its item although the menu is not open. Hiding an item leaves its shortcut
// working, while disabling it lets the key go on to the form as if there were no shortcut.
TEST(KeyDispatch, MenuShortcutsComeFirstAlsoForHiddenItems) {
    Rig rig;
    Window w;
    PopupMenu menu("PopupMenu1");
    std::vector<std::string> ran;
    MenuItem& hidden = menu.Add("f1", "Co dál"_cp, kCtrlCode + 'H');
    hidden.SetVisible(false);
    hidden.OnClick([&] { ran.push_back("f1"); });
    MenuItem& off = menu.Add("g1", "Off", kCtrlCode + 'G');
    off.SetEnabled(false);
    off.OnClick([&] { ran.push_back("g1"); });
    // The form gets only a pointer, so the menu has to live as long as the window is shown.
    w.form.SetPopupMenu(&menu);
    rig.script.Key(kCtrlCode + 'H').Key(kCtrlCode + 'G').Key(kVkEscape);
    w.form.ShowModal();
    EXPECT_EQ(ran, (std::vector<std::string>{"f1"}));
    // The shortcut took Ctrl+H before the key preview; the disabled one passed on.
    EXPECT_EQ(w.log[1], "form down Ctrl+G");
}

TEST(MouseDispatch, ClickFocusesAndClicksDoubleClickAndDisabledControls) {
    Rig rig;
    Window w;
    Panel& panel = w.form.Add<Panel>("pnl");
    panel.SetBounds(200, 0, 150, 100);
    Label& label = panel.Add<Label>("lOff");
    label.SetCaption("zakazano");
    label.SetEnabled(false);
    ListBox& list = w.form.Add<ListBox>("lb");
    // Three rows of 18 pixels for three items, so a click at the middle of the list hits the
    // second, index 1.
    list.SetBounds(8, 108, 120, 54);
    list.SetItems({"a", "b", "c"});
    std::vector<std::string> seen;
    panel.OnMouseDown([&](MouseButton b, ShiftState s, int x, int y) {
        // Two digits tell the right button and Ctrl, then comes the point in the panel's own
        // pixels: "panel 11 28,9" is a right click with Ctrl held.
        seen.push_back("panel " + std::to_string(b == MouseButton::kRight) + std::to_string(s.ctrl) + " " +
                       std::to_string(x) + "," + std::to_string(y));
    });
    list.OnClick([&] { seen.push_back("list click " + std::to_string(list.ItemIndex())); });
    list.OnDblClick([&] { seen.push_back("list double " + std::to_string(list.ItemIndex())); });
    // The clicks aim at controls by name. A double click raises the list's click event first and
    // its double-click event after it, both with the item already chosen.
    rig.script.Click("eSecond")
        .Then([&] { EXPECT_EQ(w.form.ActiveControl(), &w.second); })
        .Click("bGo")
        .Click("lOff", MouseButton::kRight, ShiftState::Ctrl())
        .DoubleClick("lb")
        .Key(kVkEscape);
    w.form.ShowModal();
    EXPECT_EQ(w.log[0], "eFirst enter");
    EXPECT_EQ(w.log[1], "eFirst exit");
    EXPECT_EQ(w.log[2], "eSecond enter");
    EXPECT_EQ(w.log[3], "eSecond exit");  // the button took the focus
    EXPECT_EQ(w.log[4], "go");
    // The disabled label passed the right button to its panel, at the label's middle.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "panel 11 28,9");
    EXPECT_EQ(seen[1], "list click 1");
    EXPECT_EQ(seen[2], "list double 1");
}

// The lower window is shown without a modal loop and the upper one with it, so input belongs to
// the upper one. A click on the button below must be dropped, and the click on the close box ends
// the loop with the cancel result.
TEST(MouseDispatch, WindowsUnderTheModalOneTakeNoClicksAndTheCloseBoxCloses) {
    Rig rig;
    Form below("fBelow"), top("fTop");
    below.SetBounds(0, 0, 400, 300);
    // Starts at 480, to the right of the other window's edge at 400, so the click meant for the
    // lower button is not simply covered by this window.
    top.SetBounds(480, 0, 200, 100);
    Button& b = below.Add<Button>("bBelow");
    b.SetBounds(8, 8, 80, 18);
    int clicks = 0;
    b.OnClick([&] { ++clicks; });
    below.Show();
    FormPlacement below_place = rig.app.PlacementOf(below);
    // The point 20,16 lies inside the button, which covers 8 to 87 across and 8 to 25 down.
    Cell on_button{below_place.ColOfX(20), below_place.RowOfY(16)};
    FormPlacement top_place = rig.app.PlacementOf(top);
    Cell close_box{top_place.CloseBox().col + 1, top_place.CloseBox().row};
    rig.script.ClickCell(on_button).ClickCell(close_box);
    EXPECT_EQ(top.ShowModal(), ModalResult::kCancel);
    EXPECT_EQ(clicks, 0);
    below.Hide();
}

// The menu opens with its first item current. Down steps past the hidden item to Export, and Enter
// runs it. At the second opening the letter after the & in "&Tisk" runs that item at once, so the
// record reads "exporttisk".
TEST(MouseDispatch, RightClickOpensThePopupMenuAndRunsTheChosenItem) {
    Rig rig;
    Window w;
    PopupMenu menu("PopupMenu1");
    std::string ran;
    menu.Add("a1", "&Tisk").OnClick([&] { ran += "tisk"; });
    menu.Add("b1", "Skryta").SetVisible(false);
    menu.Add("c1", "&Export", kCtrlCode + 'E').OnClick([&] { ran += "export"; });
    w.first.SetPopupMenu(&menu);
    rig.script.Click("eFirst", MouseButton::kRight)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Ctrl+E")); })
        .Key(kVkDown)
        .Key(kVkReturn)
        .Click("eFirst", MouseButton::kRight)
        .Type("t")
        .Key(kVkEscape);
    w.form.ShowModal();
    EXPECT_EQ(ran, "exporttisk");
}

TEST(MouseDispatch, APopupMenuSeparatorIsALineNoneCanChoose) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool click_line;
        std::string ran;
    };
    // Each case ends in Enter, so what ran tells which item was current. Down goes from Tisk to
    // Export in one step, and Up from Export gets back to Tisk; a stop on the line would make
    // Enter run something else or nothing.
    const Case cases[] = {
        {"Down steps over the line", {kVkDown, kVkReturn}, false, "export"},
        {"Up steps back over it", {kVkDown, kVkUp, kVkReturn}, false, "tisk"},
        {"End, then Up", {kVkEnd, kVkUp, kVkReturn}, false, "tisk"},
        // The middle of the three rows is the line: the click neither
        // chooses it nor moves onto it.
        {"a click on the line", {kVkReturn}, true, "tisk"},
    };
    for (const Case& c : cases) {
        Rig rig;
        Window w;
        PopupMenu menu("PopupMenu1");
        std::string ran;
        menu.Add("a1", "&Tisk").OnClick([&] { ran += "tisk"; });
        // A caption of a single dash makes the separator. Its click handler is there so that
        // choosing the line would show up in the record.
        menu.Add("mOddel", "-").OnClick([&] { ran += "line"; });
        menu.Add("c1", "&Export").OnClick([&] { ran += "export"; });
        w.first.SetPopupMenu(&menu);
        // These checks run as a step because the menu is on the screen only between the click that
        // opens it and the keys that choose. A failed ASSERT leaves just this step, and the script
        // goes on.
        rig.script.Click("eFirst", MouseButton::kRight).Then([&] {
            std::optional<Cell> tisk = rig.script.Find(" Tisk"), exp = rig.script.Find(" Export");
            ASSERT_TRUE(tisk && exp) << rig.script.ScreenText();
            // The line between them runs across the menu in grey, with no text.
            ASSERT_EQ(exp->row, tisk->row + 2);
            const std::string row = rig.script.Row(tisk->row + 1);
            EXPECT_NE(row.find("--------"), std::string::npos) << row;
            EXPECT_EQ(rig.script.StyleAt({tisk->col + 2, tisk->row + 1}).foreground, kGray);
        });
        // The name belongs to the control inside the opened menu, and a click by name goes to its
        // middle, here the second of three rows.
        if (c.click_line) rig.script.Click("Items");
        for (int k : c.keys) rig.script.Key(k);
        rig.script.Key(kVkEscape);
        w.form.ShowModal();
        EXPECT_TRUE(rig.script.Finished()) << c.what;
        EXPECT_EQ(ran, c.ran) << c.what;
    }
}

// A new screen size reaches every shown window that asks for it, the
// window below the one on top too; a closed window hears nothing.
TEST(ScreenDispatch, EveryShownWindowHearsOfANewScreenSize) {
    Rig rig;
    Window below, top;
    std::vector<std::string> heard;
    below.form.OnScreenResize([&] { heard.push_back("below " + std::to_string(rig.app.Screen().cols)); });
    top.form.OnScreenResize([&] { heard.push_back("top " + std::to_string(rig.app.Screen().cols)); });
    // The second window opens on top from a step. Both hear of 80 columns, the lower one first.
    // Esc goes to the top window and closes it, so 60 columns reach only the lower one, and the
    // last Esc ends the loop.
    rig.script.Then([&] { top.form.Show(); }).Resize({80, 24}).Key(kVkEscape).Resize({60, 20}).Key(kVkEscape);
    below.form.ShowModal();
    EXPECT_EQ(heard, (std::vector<std::string>{"below 80", "top 80", "below 60"}));
    EXPECT_TRUE(rig.script.Finished());
}

}  // namespace
}  // namespace zido::forms
