// What a person sees: windows and controls on the cells of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/progress_bar.h"
#include "platform/forms/string_grid.h"
#include "rig.h"
#include "services/cp.h"

namespace zido::forms {
namespace {

// An edit of one row at a pixel place with its text.
Edit& AddEdit(Form& form, const char* name, int left, int top, int width, const char* text) {
    Edit& edit = form.Add<Edit>(name);
    edit.SetBounds(left, top, width, 18);
    edit.SetText(text);
    return edit;
}

TEST(Screen, WindowControlsAndCursorStandInTheirCells) {
    Rig rig;
    Form form("fOkno");
    form.SetCaption("Mzdové období"_cp);
    form.SetBounds(80, 36, 400, 200);  // column 10, row 2
    Label& label = form.Add<Label>("lMes");
    label.SetCaption("Měsíc:"_cp);
    label.SetBounds(8, 4, 48, 18);
    Edit& edit = form.Add<Edit>("eMes");
    edit.SetBounds(64, 2, 40, 18);
    edit.SetText("03");
    Button& ok = form.Add<Button>("bOK");
    ok.SetCaption("OK-F2");
    ok.SetBounds(200, 36, 64, 18);
    rig.script.Then([&] {
                  EXPECT_EQ(rig.script.Row(2).substr(10), " Mzdové období"_cp + std::string(50 - 14 - 4, ' ') + "[x]");
                  EXPECT_EQ(rig.script.Row(3).substr(10, 12), "| Měsíc: 03 "_cp);
                  EXPECT_EQ(rig.script.Find("[OK-F2]"), (Cell{11 + 25, 5}));
                  EXPECT_EQ(rig.script.Find("+---"), (Cell{10, 2 + 12 - 1}));
                  // The selected text of the focused edit, and the cursor after it.
                  EXPECT_EQ(rig.script.StyleAt({19, 3}).background, kHighlight);
                  EXPECT_EQ(rig.script.Cursor(), (Cell{21, 3}));
              })
        .Key(kVkEnd)
        .Then([&] { EXPECT_EQ(rig.script.StyleAt({19, 3}).background, kWindowColour); })
        .CloseWindow();
    form.ShowModal();
}

// A caption a few pixels below its field, where a row of cells ends
// between the two: with its field as companion the caption stands on the
// field's row; without one it falls on the next row.
TEST(Screen, ALabelStandsOnTheRowOfItsField) {
    Rig rig;
    Form form("fOkno");
    form.SetBounds(0, 0, 400, 300);
    Edit& edit = AddEdit(form, "eDelka", 64, 134, 40, "64");
    auto label = [&form](const char* name, std::string caption, int left) -> Label& {
        Label& l = form.Add<Label>(name);
        l.SetCaption(std::move(caption));
        l.SetBounds(left, 136, 48, 18);
        return l;
    };
    Label& caption = label("lDelka", "Délka"_cp, 8);
    Label& loose = label("lVolny", "Volny", 120);
    caption.SetCompanion(&edit);
    rig.script.Then([&] {
        const FormPlacement place = rig.app.PlacementOf(form);
        EXPECT_EQ(place.CellsOf(caption).row, place.CellsOf(edit).row);
        EXPECT_EQ(place.CellsOf(loose).row, place.CellsOf(edit).row + 1);
        EXPECT_EQ(rig.script.Row(place.CellsOf(edit).row).substr(1, 13), " Délka  64   "_cp);
    });
    rig.script.CloseWindow();
    form.ShowModal();
}

// A label stands under every control with a window of its own, whatever
// the order they were added in: a wide note added after an edit that it
// overlaps leaves the edit's text shown, and a click there reaches the edit.
TEST(Screen, AnEditStandsAboveALabelAddedAfterIt) {
    Rig rig;
    Form form("fOkno");
    form.SetBounds(0, 0, 400, 200);
    Edit& first = AddEdit(form, "eKlic", 80, 2, 40, "033");
    Label& note = form.Add<Label>("lNazev");
    note.SetAutoSize(false);
    note.SetCaption(std::string(30, ' '));
    note.SetBounds(96, 4, 240, 18);
    Edit& second = AddEdit(form, "eCastka", 200, 2, 80, "52000.00");
    rig.script
        .Then([&] {
            const FormPlacement place = rig.app.PlacementOf(form);
            const CellRect a = place.CellsOf(first), b = place.CellsOf(second);
            EXPECT_EQ(rig.script.Row(a.row).substr(static_cast<std::size_t>(a.col), 3), "033");
            EXPECT_EQ(rig.script.Row(b.row).substr(static_cast<std::size_t>(b.col), 8), "52000.00");
            EXPECT_TRUE(first.Focused());
        })
        .ClickCell({rig.app.PlacementOf(form).CellsOf(second).col + 1, rig.app.PlacementOf(form).CellsOf(second).row})
        .Then([&] { EXPECT_TRUE(second.Focused()); })
        .CloseWindow();
    form.ShowModal();
}

// A button two rows high or more shows a caption wider than it on lines
// broken at blanks; a one-row button keeps one line, cut at its edge.
TEST(Screen, AHighButtonShowsALongCaptionOnItsRows) {
    const struct {
        const char* caption;
        int cols;
        std::vector<std::string> lines;
    } cases[] = {
        {"Tisky", 20, {"[Tisky]"}},
        {"Obnova dat jen pro JMHZ", 14, {"[Obnova dat", "jen pro JMHZ]"}},
        {"Obnova  dat", 8, {"[Obnova", "dat]"}},
        {"Nadpisovatelnost", 8, {"[Nadpiso", "vatelnos", "t]"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ButtonFace(c.caption, c.cols), c.lines) << c.caption;

    Rig rig;
    Form form("fTlacitka");
    form.SetBounds(0, 0, 200, 150);
    Button& high = form.Add<Button>("bVysoke");
    high.SetCaption("Obnova dat jen pro JMHZ");
    high.SetBounds(0, 0, 14 * kCellWidth, 2 * kCellHeight);
    Button& low = form.Add<Button>("bNizke");
    low.SetCaption("Obnova dat jen pro JMHZ");
    low.SetBounds(0, 3 * kCellHeight, 14 * kCellWidth, kCellHeight);
    rig.script.Then([&] {
        EXPECT_EQ(rig.script.Row(1).substr(1, 14), " [Obnova dat  ");
        EXPECT_EQ(rig.script.Row(2).substr(1, 14), "jen pro JMHZ] ");
        EXPECT_EQ(rig.script.Row(4).substr(1, 14), "[Obnova dat je");
    });
    rig.script.CloseWindow();
    form.ShowModal();
}

TEST(Screen, WindowLargerThanTheScreenIsCompressed) {
    os::ManualClock clock;
    os::ScopedClock use(clock);
    ScriptFrontEnd script({40, 12});
    Application app(script);
    Form form("fVelke");
    form.SetBounds(400, 300, 640 + kFrameWidth, 360 + kFrameHeight);  // 80 x 20 cells of client
    Label& right = form.Add<Label>("lRight");
    right.SetCaption("END");
    right.SetBounds(640 - 24, 342 - 9, 24, 18);
    ProgressBar& bar = form.Add<ProgressBar>("bar");
    bar.SetBounds(0, 0, 640, 18);
    bar.SetPosition(50);
    script.Then([&] {
        FormPlacement place = app.PlacementOf(form);
        EXPECT_EQ(place.Outer(), (CellRect{0, 0, 40, 12}));
        // Text squeezed with its control is cut at the control's end.
        EXPECT_EQ(script.Find("EN"), (Cell{37, 10}));
        EXPECT_FALSE(script.Shows("END"));
        // Half of the 38 cells of the bar are filled.
        EXPECT_EQ(script.StyleAt({1 + 18, 1}).background, kNavy);
        EXPECT_EQ(script.StyleAt({1 + 19, 1}).background, kSilver);
    });
    script.Resize({100, 30}).Then([&] {
        // Room enough now: the window is not squeezed, only moved onto the screen.
        EXPECT_EQ(app.PlacementOf(form).Outer(), (CellRect{100 - 82, 30 - 22, 82, 22}));
        EXPECT_TRUE(script.Shows("END"));
    });
    script.CloseWindow();
    form.ShowModal();
}

TEST(Screen, GridShowsItsVisibleRowsWithTheCurrentRowHighlighted) {
    Rig rig;
    Form form("fRol");
    form.SetBounds(0, 0, 400, 200);
    StringGrid& grid = form.Add<StringGrid>("sgRol");
    grid.SetBounds(0, 0, 300, 4 * 18);
    grid.SetColCount(3);
    grid.SetRowCount(10);
    grid.SetRowSelect(true);
    grid.SetColWidth(0, 8);
    grid.SetColWidth(1, 48);
    grid.SetColWidth(2, 80);
    grid.SetCells(1, 0, "Os.c.");
    grid.SetCells(2, 0, "Příjmení"_cp);
    for (int r = 1; r < 10; ++r) {
        grid.SetCells(1, r, std::to_string(100 + r));
        grid.SetCells(2, r, "Novák "_cp + std::to_string(r));
    }
    grid.SetRow(5);  // rows 3..5 shown under the title
    rig.script.Then([&] {
        EXPECT_EQ(rig.script.Row(1).substr(1, 15), " Os.c. Příjmení"_cp);
        EXPECT_EQ(rig.script.Row(2).substr(1, 14), " 103   Novák 3"_cp);
        EXPECT_EQ(rig.script.Row(4).substr(1, 14), " 105   Novák 5"_cp);
        EXPECT_FALSE(rig.script.Shows("Novák 6"_cp));
        EXPECT_EQ(rig.script.StyleAt({4, 4}).background, kHighlight);
        EXPECT_EQ(rig.script.StyleAt({4, 3}).background, kWindowColour);
    });
    rig.script.CloseWindow();
    form.ShowModal();
}

TEST(Screen, SnapshotsKeepWhatEachStepSaw) {
    Rig rig;
    Form form("fOkno");
    Label& label = form.Add<Label>("lText");
    label.SetCaption("první"_cp);
    form.OnKeyDown([&](int& key, ShiftState) {
        if (key == kVkSpace) label.SetCaption("druhý"_cp);
        if (key == kVkEscape) form.Close();
    });
    rig.script.Key(kVkSpace).Key(kVkEscape);
    form.ShowModal();
    ASSERT_EQ(rig.script.Snapshots().size(), 2u);
    EXPECT_EQ(rig.script.Snapshots()[0].window, "fOkno \"fOkno\"");
    EXPECT_NE(rig.script.Snapshots()[0].screen.find("první"_cp), std::string::npos);
    EXPECT_NE(rig.script.Snapshots()[1].screen.find("druhý"_cp), std::string::npos);
    EXPECT_TRUE(rig.script.Saw("první"_cp));
    EXPECT_FALSE(rig.script.Shows("první"_cp));  // the window is gone
}

}  // namespace
}  // namespace zido::forms
