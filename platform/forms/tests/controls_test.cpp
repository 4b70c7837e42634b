// What the controls do with keys and clicks of their own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/check_box.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/memo.h"
#include "platform/forms/progress_bar.h"
#include "platform/forms/radio_button.h"
#include "platform/forms/scroll_bar.h"
#include "platform/forms/string_grid.h"
#include "rig.h"
#include "services/cp.h"

namespace zido::forms {
namespace {

// Shows a window modally with one control under test; the script ends with Esc.
struct Host {
    Form form{"fHost"};
    Host() {
        form.SetBounds(0, 0, 600, 400);
        // With key preview on, the form sees Esc before the focused control does, so one Esc at
        // the end of a script closes the window whichever control is under test.
        form.SetKeyPreview(true);
        form.OnKeyDown([this](int& key, ShiftState) {
            if (key == kVkEscape) form.Close();
        });
    }
};

// Each case queues its keys first; ShowModal then plays them and returns once the Esc has closed
// the window. The edit belongs to the form, not to the modal loop, so its text and caret can still
// be read afterwards.
TEST(EditControl, TypingSelectionMaximumLength) {
    struct Case {
        const char* what;
        std::string start;
        int max_length;
        std::function<void(ScriptFrontEnd&)> steps;
        std::string text;
        int caret;
    };
    using S = ScriptFrontEnd;
    // The edit takes the focus with its text selected, so a plain 7 replaces all of "12,50", while
    // Home or End drops the selection first. A maximum length of 0 sets no limit. In the Backspace
    // case End and Left put the caret at 3, Backspace removes c, Home and Delete remove a, which
    // leaves "bd" with the caret at 0. The Czech word counts 9 because each letter is one char in
    // the program's code page.
    const Case cases[] = {
        {"typing replaces the text selected on entry", "12,50", 0, [](S& s) { s.Type("7"); }, "7", 1},
        {"Home then typing inserts", "abc", 0, [](S& s) { s.Key(kVkHome).Type("x"); }, "xabc", 1},
        {"maximum length stops typing", "", 4, [](S& s) { s.Type("123456"); }, "1234", 4},
        {"a selection makes room under the maximum", "abcd", 4, [](S& s) { s.Key(kVkEnd).Key(kVkLeft, ShiftState::Shift()).Type("Z"); }, "abcZ", 4},
        {"Backspace and Delete", "abcd", 0, [](S& s) { s.Key(kVkEnd).Key(kVkLeft).Key(kVkBack).Key(kVkHome).Key(kVkDelete); }, "bd", 0},
        {"Czech letters are text", "", 0, [](S& s) { s.Type("Žluťoučký"_cp); }, "Žluťoučký"_cp, 9},
        {"Ctrl+B types nothing", "ab", 0, [](S& s) { s.Key(kVkEnd).Key(kCtrlCode + 'B'); }, "ab", 2},
    };
    for (const Case& c : cases) {
        Rig rig;
        Host host;
        Edit& edit = host.form.Add<Edit>("eField");
        edit.SetText(c.start);
        edit.SetMaxLength(c.max_length);
        int changes = 0;
        // Attached after SetText, so the start text cannot raise the count. The last check of the
        // loop needs at least one event when the text changed and none when it did not, as with
        // Ctrl+B.
        edit.OnChange([&] { ++changes; });
        c.steps(rig.script);
        rig.script.Key(kVkEscape);
        host.form.ShowModal();
        EXPECT_EQ(edit.Text(), c.text) << c.what;
        EXPECT_EQ(edit.Caret(), c.caret) << c.what;
        EXPECT_EQ(changes > 0, c.text != c.start) << c.what;
    }
}

// An exit handler that gives the focus back to its own control wins over the Tab that was leaving
// it. The second Tab meets the same handler, which then lets it pass.
TEST(EditControl, AnExitHandlerCanKeepTheFocus) {
    Rig rig;
    Host host;
    Edit& first = host.form.Add<Edit>("eFirst");
    first.SetBounds(8, 8, 80, 18);
    Edit& second = host.form.Add<Edit>("eSecond");
    second.SetBounds(8, 36, 80, 18);
    int refusals = 0;
    first.OnExit([&] {
        // The counter rises at each exit, so the condition holds only for the first one.
        if (refusals++ == 0) first.SetFocus();  // the first try to leave is refused
    });
    std::vector<std::string> focus;
    rig.script.Key(kVkTab).Then([&] { focus.push_back(host.form.ActiveControl()->Name()); });
    rig.script.Key(kVkTab).Then([&] { focus.push_back(host.form.ActiveControl()->Name()); });
    rig.script.Key(kVkEscape);
    host.form.ShowModal();
    EXPECT_EQ(focus, (std::vector<std::string>{"eFirst", "eSecond"}));
}

TEST(MemoControl, LinesEnterBackspaceAndText) {
    Rig rig;
    Host host;
    Memo& memo = host.form.Add<Memo>("Memo1");
    memo.SetText("prvni\r\ndruhy");
    rig.script.Key(kVkDown).Key(kVkEnd).Key(kVkReturn).Type("treti").Key(kVkHome).Key(kVkBack).Key(kVkEscape);
    host.form.ShowModal();
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"prvni", "druhytreti"}));
    // Text puts a CR LF between the lines and none after the last.
    EXPECT_EQ(memo.Text(), "prvni\r\ndruhytreti");
    EXPECT_EQ(memo.CaretLine(), 1);
    EXPECT_EQ(memo.CaretColumn(), 5);
}

TEST(BoxControls, CheckBoxTurnsOverAndRadioButtonsChooseOne) {
    Rig rig;
    Host host;
    CheckBox& check = host.form.Add<CheckBox>("cb");
    check.SetBounds(8, 0, 120, 18);
    RadioButton& r1 = host.form.Add<RadioButton>("rb1");
    r1.SetBounds(8, 36, 120, 18);
    RadioButton& r2 = host.form.Add<RadioButton>("rb2");
    r2.SetBounds(8, 54, 120, 18);
    int check_clicks = 0;
    check.OnClick([&] { ++check_clicks; });
    // One button must be on beforehand, or the click on rb2 could not show that choosing it clears
    // the other.
    r1.SetChecked(true);
    rig.script.Key(kVkSpace).Click("cb").Click("cb").Click("rb2").Key(kVkEscape);
    host.form.ShowModal();
    EXPECT_TRUE(check.Checked());  // Space, click, click: three turns
    EXPECT_EQ(check_clicks, 3);
    EXPECT_FALSE(r1.Checked());
    EXPECT_TRUE(r2.Checked());
    check.SetChecked(false);  // from code: the click event too
    EXPECT_EQ(check_clicks, 4);
}

TEST(ComboBoxControl, DropsDownAndChoosesWithChange) {
    Rig rig;
    Host host;
    ComboBox& combo = host.form.Add<ComboBox>("CB2");
    combo.SetStyle(ComboStyle::kDropDownList);
    combo.SetItems({"leden", "unor", "brezen"});
    // Set before the change handler is attached, so the list of changes starts with the first key.
    combo.SetItemIndex(0);
    std::vector<std::string> changes;
    combo.OnChange([&] { changes.push_back(combo.Text()); });
    // Down on the closed box goes from leden to unor at once. F4 opens the list as a window of its
    // own, where Down and Enter choose brezen. After the click has opened it again, the first Esc
    // closes only the list, with no change event, and the second reaches the host form and ends
    // the script.
    rig.script.Key(kVkDown)
        .Key(FunctionKey(4))
        .Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), "DropList"); })
        .Key(kVkDown)
        .Key(kVkReturn)
        .Click("CB2")
        .Key(kVkEscape)
        .Key(kVkEscape);
    host.form.ShowModal();
    EXPECT_EQ(changes, (std::vector<std::string>{"unor", "brezen"}));
    EXPECT_EQ(combo.ItemIndex(), 2);
}

TEST(ScrollBarControl, KeysClicksAndChangeEvents) {
    Rig rig;
    Host host;
    ScrollBar& bar = host.form.Add<ScrollBar>("ScrollBar1");
    bar.SetBounds(8, 0, 16, 180);  // ten rows: arrows and eight track cells
    bar.SetMax(100);
    bar.SetLargeChange(10);
    std::vector<int> positions;
    bar.OnChange([&] { positions.push_back(bar.Position()); });
    FormPlacement place = rig.app.PlacementOf(host.form);
    // The middle of the tenth row: 9 * 18 + 9 = 171 pixels down, and 12 across lies inside the
    // bar, which covers 8 to 23. The placement turns these window pixels into a screen cell.
    Cell down_arrow{place.ColOfX(12), place.RowOfY(9 * 18 + 9)};
    rig.script.Key(kVkDown).Key(kVkNext).Key(kVkEnd).Key(kVkNext).Key(kVkHome).Key(kVkUp);
    rig.script.ClickCell(down_arrow).Key(kVkEscape);
    host.form.ShowModal();
    // Seven actions give five events: Page Down at 100 and Up at 0 cannot move the bar, so they
    // raise none. The steps are 0 to 1, plus the large change to 11, End to 100, Home to 0, and
    // the arrow click to 1.
    EXPECT_EQ(positions, (std::vector<int>{1, 11, 100, 0, 1}));
}

TEST(StringGridControl, KeysClicksAndMouseToCell) {
    Rig rig;
    Host host;
    StringGrid& grid = host.form.Add<StringGrid>("sgRol");
    // Six rows of 18 pixels: the title row and five data rows, so Page Down goes from row 2 to row
    // 7.
    grid.SetBounds(0, 0, 400, 6 * 18);
    grid.SetColCount(3);
    grid.SetRowCount(20);
    grid.SetColWidth(0, 16);
    grid.SetColWidth(1, 80);
    grid.SetColWidth(2, 200);
    // With row select End and Home go to the last and the first data row, here 19 and 1.
    grid.SetRowSelect(true);
    for (int r = 1; r < 20; ++r) grid.SetCells(1, r, std::to_string(r));
    std::vector<int> rows;
    auto note = [&] { rows.push_back(grid.Row()); };
    // Row 19 can be on screen only if the grid scrolled along with the current row, since five
    // data rows fit.
    rig.script.Key(kVkDown).Then(note).Key(kVkNext).Then(note).Key(kVkEnd).Then(note)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("19")); })
        .Key(kVkHome).Then(note);
    // A click on the cell showing row 3 (the title row is the first on screen).
    FormPlacement place = rig.app.PlacementOf(host.form);
    // Home has scrolled back to the top, so 55 pixels down is the fourth line, row 3.
    rig.script.ClickCell({place.ColOfX(40), place.RowOfY(3 * 18 + 1)}).Then(note).Key(kVkEscape);
    host.form.ShowModal();
    EXPECT_EQ(rows, (std::vector<int>{2, 7, 19, 1, 3}));
    // Column 0 covers pixels 0 to 15, column 1 16 to 95 and column 2 96 to 295. Past the last
    // column only the column part is -1; the row, 40 / 18 = 2, is still found.
    EXPECT_EQ(grid.MouseToCell(20, 5), (GridCoord{1, 0}));
    EXPECT_EQ(grid.MouseToCell(100, 40), (GridCoord{2, 2}));
    EXPECT_EQ(grid.MouseToCell(500, 40), (GridCoord{-1, 2}));
}

TEST(ProgressBarControl, FilledPartFollowsThePosition) {
    struct Case {
        int min, max, position, cols, filled;
    };
    // The filled cells are the share of the range passed: 50 of 100 over 40 cells gives 20, and in
    // the range 1 to 10 the position 1 gives none. A position of 150 is held at the full 40, and
    // the empty range 5 to 5 gives 0, where a plain ratio would divide by zero.
    const Case cases[] = {{0, 100, 0, 40, 0}, {0, 100, 50, 40, 20}, {1, 10, 10, 40, 40}, {1, 10, 1, 40, 0},
                          {0, 100, 150, 40, 40}, {5, 5, 5, 40, 0}};
    for (const Case& c : cases) {
        ProgressBar bar("ProgressBar1");
        bar.SetMin(c.min);
        bar.SetMax(c.max);
        bar.SetPosition(c.position);
        EXPECT_EQ(bar.FilledCells(c.cols), c.filled) << c.position;
    }
}

}  // namespace
}  // namespace zido::forms
