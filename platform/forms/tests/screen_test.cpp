// What a person sees: windows and controls on the cells of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/string_grid.h"
#include "rig.h"
#include "services/cp.h"
#include "services/tests/cat.h"

namespace zido::forms {
namespace {

using zido::testing::Cat;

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

// A field entered from the keyboard has its whole text selected, padding
// and all, and shows its words: from their start where they fit the box,
// else their end with the cursor after it; never the blanks alone. Typing
// replaces the whole text. Without the focus the field shows its text from
// its start, whatever view it had; a click there puts the caret on the
// character clicked.
TEST(Screen, AFieldEnteredShowsItsWordsAndNotTheBlanksThatPadThem) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;  // the box's six cells
        int cursor;         // the cursor's column in the box
    };
    const std::string padding(24, ' ');
    const Case cases[] = {
        {"shorter than the box", "abc", "abc   ", 3},
        {"as long as the box", "Veselá"_cp, "Veselá"_cp, 0},
        {"longer than the box", "abcdefghij", "fghij ", 5},
        {"padded, its words shorter", "abc" + padding, "abc   ", 3},
        {"padded, its words as long", "Veselá"_cp + padding, "Veselá"_cp, 0},
        {"padded, its words longer", "abcdefghij" + padding, "fghij ", 5},
        {"blanks alone", padding, "      ", 0},
        {"empty", "", "      ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        Form form("fOkno");
        form.SetBounds(80, 36, 400, 200);  // the client from column 11, row 3
        Edit& edit = AddEdit(form, "eBox", 64, 2, 6 * kCellWidth, "");
        edit.SetText(c.text);
        AddEdit(form, "eNext", 64, 38, 6 * kCellWidth, "");
        const auto entered = [&] {
            EXPECT_EQ(rig.script.Row(3).substr(19, 6), c.shown);
            EXPECT_EQ(rig.script.Cursor(), (Cell{19 + c.cursor, 3}));
            EXPECT_EQ(edit.SelLength(), static_cast<int>(c.text.size()));
        };
        const std::string start = (c.text + std::string(6, ' ')).substr(0, 6);
        const int clicked = std::min(2, static_cast<int>(c.text.size()));
        rig.script.Then(entered)
            .Key(kVkTab)
            .Then([&] { EXPECT_EQ(rig.script.Row(3).substr(19, 6), start); })
            .ClickCell({19 + 2, 3})
            .Then([&] {
                EXPECT_EQ(rig.script.Row(3).substr(19, 6), start);
                EXPECT_EQ(edit.Caret(), clicked);
                EXPECT_EQ(rig.script.Cursor(), (Cell{19 + clicked, 3}));
            })
            .Key(kVkTab)
            .Key(kVkTab, ShiftState::Shift())
            .Then(entered)
            .Type("Z")
            .Then([&] { EXPECT_EQ(rig.script.Row(3).substr(19, 6), "Z     "); })
            .CloseWindow();
        form.ShowModal();
        EXPECT_EQ(edit.Text(), "Z");
    }
}

// A question asked as a window's caption, longer than the screen is wide:
// the caption wraps onto a second row, which the window takes in addition,
// so that its buttons keep their rows. Where the screen has no row to
// spare the caption is cut before the close box as before.
TEST(Screen, ACaptionLongerThanTheScreenWrapsOntoARowOfItsOwn) {
    Rig rig;
    Form form("fDotaz");
    const std::string question = "Stanice číslo 2 už na těchto datech pracuje. Každá stanice musí mít své číslo. "_cp
                                 "Přesto ho použít?"_cp;
    form.SetCaption(question);
    form.SetBounds(80, 180, static_cast<int>(question.size() + 6) * 8, 5 * 18);
    Button& yes = form.Add<Button>("Button1");
    yes.SetCaption("Ano");
    yes.SetBounds(8, 8, 75, 25);
    rig.script.Resize({80, 24})
        .Then([&] {
            const std::optional<Cell> at = rig.script.Find("Stanice");
            ASSERT_TRUE(at) << rig.script.ScreenText();
            const std::string first = rig.script.Row(at->row), second = rig.script.Row(at->row + 1);
            EXPECT_EQ(first.substr(first.size() - 3), "[x]") << rig.script.ScreenText();
            EXPECT_NE(second.find("Přesto ho použít?"_cp), std::string::npos) << rig.script.ScreenText();
            ASSERT_TRUE(rig.script.Find("[Ano]")) << rig.script.ScreenText();
            EXPECT_EQ(rig.script.Find("[Ano]")->row, at->row + 3) << rig.script.ScreenText();
            EXPECT_EQ(rig.script.Find("+---"), (Cell{0, at->row + 5})) << rig.script.ScreenText();
        })
        // As tall as the screen: the caption's row comes from the client
        // area while two thirds of it stay, and the view scrolls.
        .Resize({80, 5})
        .Then([&] {
            EXPECT_EQ(rig.script.Find("Stanice"), (Cell{1, 0})) << rig.script.ScreenText();
            EXPECT_TRUE(rig.script.Shows("Přesto"_cp)) << rig.script.ScreenText();
            ASSERT_TRUE(rig.script.Find("[Ano]")) << rig.script.ScreenText();
            EXPECT_EQ(rig.script.Find("[Ano]")->row, 3) << rig.script.ScreenText();
        })
        // Smaller still: the caption is cut at its close box.
        .Resize({80, 4})
        .Then([&] {
            EXPECT_EQ(rig.script.Find("Stanice"), (Cell{1, 0})) << rig.script.ScreenText();
            EXPECT_FALSE(rig.script.Shows("Přesto"_cp)) << rig.script.ScreenText();
            ASSERT_TRUE(rig.script.Find("[Ano]")) << rig.script.ScreenText();
            EXPECT_EQ(rig.script.Find("[Ano]")->row, 2) << rig.script.ScreenText();
        })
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

// A form of captioned fields in rows and columns over its whole client
// area, each caption "Pole<n>:" beside its edit with the text "<n>x...".
struct FieldsForm {
    Form form{"fPole"};
    std::vector<Label*> captions;
    std::vector<Edit*> edits;
    int columns = 0, rows = 0;

    FieldsForm(int client_cols, int client_rows) {
        form.SetCaption("Pole");
        form.SetBounds(0, 0, client_cols * kCellWidth + kFrameWidth, client_rows * kCellHeight + kFrameHeight);
        // A field takes 8 cells of caption, 10 of edit and 2 blank ones.
        columns = std::max(1, (client_cols - 18) / 20 + 1);
        rows = std::max(1, (client_rows - 1) / 2 + 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const int n = static_cast<int>(edits.size());
                Label& caption = form.Add<Label>("lPole" + std::to_string(n));
                caption.SetCaption(Caption(n));
                caption.SetBounds(c * 20 * kCellWidth, r * 2 * kCellHeight + 2, 8 * kCellWidth, kCellHeight);
                Edit& edit = form.Add<Edit>("ePole" + std::to_string(n));
                edit.SetBounds((c * 20 + 8) * kCellWidth, r * 2 * kCellHeight, 10 * kCellWidth, kCellHeight);
                edit.SetText(Text(n));
                edit.SetTabOrder(n);
                caption.SetCompanion(&edit);
                captions.push_back(&caption);
                edits.push_back(&edit);
            }
    }
    static std::string Caption(int n) { return "Pole" + std::to_string(n) + ":"; }
    static std::string Text(int n) { return std::to_string(n) + std::string(9 - std::to_string(n).size(), 'x'); }
    Edit& At(int row, int col) { return *edits[static_cast<std::size_t>(row * columns + col)]; }
};

// What a screen shows of a form: the focused field and its caption whole,
// every field and caption in sight either whole or cut only at the edge of
// the view, and no two controls on one cell.
void ExpectFieldsShown(const FieldsForm& f, const Edit& focused, const FormPlacement& place,
                       const ScriptFrontEnd& script, const std::string& where) {
    const CellRect view = place.Client();
    std::vector<CellRect> taken;
    for (std::size_t i = 0; i < f.edits.size(); ++i) {
        const int n = static_cast<int>(i);
        const struct {
            const Control* control;
            std::string text;
        } parts[] = {{f.captions[i], FieldsForm::Caption(n)}, {f.edits[i], FieldsForm::Text(n)}};
        for (const auto& part : parts) {
            const CellRect cells = place.CellsOf(*part.control);
            const CellRect seen = cells.Intersect(view);
            if (f.edits[i] == &focused) {
                EXPECT_EQ(seen, cells) << where << ": the focused field or its caption is cut: " << part.text;
            }
            if (seen.Empty()) continue;
            for (const CellRect& other : taken)
                EXPECT_TRUE(seen.Intersect(other).Empty()) << where << ": two controls on one cell at " << part.text;
            taken.push_back(seen);
            // What is in sight of it shows its own characters.
            const std::string row = script.Row(seen.row);
            const std::string shown = row.size() > static_cast<std::size_t>(seen.col)
                                          ? row.substr(static_cast<std::size_t>(seen.col), static_cast<std::size_t>(seen.cols))
                                          : std::string();
            const std::string expected = (part.text + std::string(20, ' '))
                                             .substr(static_cast<std::size_t>(seen.col - cells.col),
                                                     static_cast<std::size_t>(seen.cols));
            EXPECT_EQ((shown + std::string(20, ' ')).substr(0, expected.size()), expected)
                << where << "\n" << script.ScreenText();
        }
    }
}

// Forms of several sizes on screens of several sizes, with the focus on the
// field at each corner: a form larger than the screen is drawn at its own
// size in a view that keeps the focused field whole, never squeezed.
TEST(Screen, AFormLargerThanTheScreenScrollsToItsFocusedField) {
    const ScreenSize screens[] = {{80, 24}, {100, 30}, {200, 60}};
    const ScreenSize forms[] = {{60, 15}, {98, 28}, {150, 45}, {250, 70}};
    for (const ScreenSize screen : screens)
        for (const ScreenSize size : forms) {
            os::ManualClock clock;
            os::ScopedClock use(clock);
            ScriptFrontEnd script(screen);
            Application app(script);
            FieldsForm f(size.cols, size.rows);
            const int last_row = f.rows - 1, last_col = f.columns - 1;
            Edit* corners[] = {&f.At(0, 0), &f.At(0, last_col), &f.At(last_row, 0), &f.At(last_row, last_col),
                               &f.At(0, 0)};
            for (Edit* corner : corners) {
                script.Then([&, corner] { corner->SetFocus(); }).Then([&, corner] {
                    const std::string where = std::to_string(size.cols) + "x" + std::to_string(size.rows) + " on " +
                                              std::to_string(screen.cols) + "x" + std::to_string(screen.rows) +
                                              ", focus on " + corner->Name();
                    const FormPlacement place = app.PlacementOf(f.form);
                    const bool fits = size.cols + 2 <= screen.cols && size.rows + 2 <= screen.rows;
                    EXPECT_EQ(place.ScrollRange() == Cell{}, fits) << where;
                    EXPECT_LE(place.Outer().cols, screen.cols) << where;
                    EXPECT_LE(place.Outer().rows, screen.rows) << where;
                    ExpectFieldsShown(f, *corner, place, script, where);
                    // The text cursor is in the focused field.
                    ASSERT_TRUE(script.Cursor().has_value()) << where;
                    EXPECT_TRUE(place.CellsOf(*corner).Contains(*script.Cursor())) << where;
                });
            }
            script.CloseWindow();
            f.form.ShowModal();
        }
}

// A field focused in a view brings the note shown for it (the name of the
// code it holds) into sight with its caption where the three fit the view;
// a note that does not fit with them leaves the field and its caption
// whole, wherever the note stands.
TEST(Screen, AFocusedFieldBringsItsNoteIntoSightWhereItFits) {
    const std::string wide(80, 'V');
    const struct Case {
        const char* what;
        int col, row, cols;
        std::string text;
        bool whole;
    } cases[] = {
        {"beside the field", 60, 40, 20, "Vojenska", true},
        // A name column padded with blanks: its words are what must show.
        {"beside the field, its blanks beyond the view", 60, 40, 80, "Vojenska", true},
        {"beside the field, wider than the view with it", 60, 40, 80, wide, false},
        {"rows above the field", 0, 2, 20, "Vojenska", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.script.Resize({80, 24});
        Form form("fKarta");
        form.SetCaption("Karta");
        form.SetBounds(0, 0, 160 * kCellWidth + kFrameWidth, 60 * kCellHeight + kFrameHeight);
        AddEdit(form, "eJmeno", 0, 0, 10 * kCellWidth, "Jana");
        Label& caption = form.Add<Label>("lKod");
        caption.SetCaption("Kod:");
        caption.SetBounds(45 * kCellWidth, 40 * kCellHeight, 5 * kCellWidth, kCellHeight);
        Edit& code = AddEdit(form, "eKod", 50 * kCellWidth, 40 * kCellHeight, 4 * kCellWidth, "15");
        caption.SetCompanion(&code);
        Label& note = form.Add<Label>("lNazev");
        note.SetAutoSize(false);
        note.SetCaption(c.text);
        note.SetBounds(c.col * kCellWidth, c.row * kCellHeight, c.cols * kCellWidth, kCellHeight);
        note.SetNoteOf(&code);
        rig.script.Then([&] { code.SetFocus(); }).Then([&] {
            const FormPlacement place = rig.app.PlacementOf(form);
            for (const Control* part : {static_cast<const Control*>(&caption), static_cast<const Control*>(&code)})
                EXPECT_EQ(place.CellsOf(*part).Intersect(place.Client()), place.CellsOf(*part)) << part->Name();
            CellRect cells = place.CellsOf(note);
            cells.cols = std::min(cells.cols, static_cast<int>(c.text.size()));
            EXPECT_EQ(cells.Intersect(place.Client()) == cells, c.whole) << rig.script.ScreenText();
        });
        rig.script.CloseWindow();
        form.ShowModal();
    }
}

// A record window taller and wider than the screen whose caption is longer
// than a row: the caption wraps onto a row the view gives up (the view
// scrolls anyway), the close box ends its first row, and the corner fields
// still come whole into the rows that are left.
TEST(Screen, AWindowTallerThanTheScreenWrapsItsLongCaptionIntoItsView) {
    os::ManualClock clock;
    os::ScopedClock use(clock);
    ScriptFrontEnd script({80, 24});
    Application app(script);
    FieldsForm f(150, 45);
    const std::string caption = "Záznam hrubých mezd a náhrad: osobní číslo, druh mzdy, období, hodiny, dny, "_cp
                                "částka, středisko, zakázka a výsledky výpočtu"_cp;
    f.form.SetCaption(caption);
    const int last_row = f.rows - 1, last_col = f.columns - 1;
    for (Edit* corner : {&f.At(last_row, last_col), &f.At(0, 0)}) {
        script.Then([corner] { corner->SetFocus(); }).Then([&, corner] {
            const FormPlacement place = app.PlacementOf(f.form);
            const std::vector<std::string>& lines = place.CaptionLines();
            ASSERT_GE(lines.size(), 2u) << script.ScreenText();
            std::string joined;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::string row = script.Row(static_cast<int>(i));
                if (i == 0) {
                    EXPECT_EQ(row.substr(76, 3), "[x]") << script.ScreenText();
                    row.erase(76);
                }
                row.erase(row.find_last_not_of(' ') + 1);
                joined += Cat(i == 0 ? "" : " ", std::string_view(row).substr(row.find_first_not_of(' ')));
            }
            EXPECT_EQ(joined, caption) << script.ScreenText();
            EXPECT_EQ(place.Client().row, static_cast<int>(lines.size())) << script.ScreenText();
            EXPECT_EQ(place.Outer().rows, 24) << script.ScreenText();
            ExpectFieldsShown(f, *corner, place, script, corner->Name());
        });
    }
    script.CloseWindow();
    f.form.ShowModal();
}

// Windows over the main window as wide as the screen: one a cell inside
// its frame, one a few cells narrower at the top, its caption wrapped onto
// a second row. A close box that a window above covers in part leaves no
// end of itself ("x]") beside the close box or the frame of the window
// above, where it would read as a second close box of that window.
TEST(Screen, AWindowAboveHidesTheCloseBoxItCoversInPart) {
    Rig rig;
    Form main("fHlavni");
    main.SetCaption("ORBENA 01");
    main.SetBounds(0, 0, 80 * 8, 24 * 18);
    Form hub("fRocni");
    hub.SetCaption("ROČNÍ VYÚČTOVÁNÍ DANÍ"_cp);
    hub.SetBounds(2 * 8, 3 * 18, 78 * 8, 19 * 18);
    Form top("fPortal");
    const std::string caption =
        "Roční vyúčtování srážkové daně - pomůcka pro zpracování výkazu přes Portál české daňové správy"_cp;
    top.SetCaption(caption);
    top.SetBounds(0, 0, 77 * 8, 14 * 18);
    rig.script.Resize({80, 24})
        .Then([&] { hub.ShowModal(); })
        .Then([&] { top.ShowModal(); })
        .Then([&] {
            for (int r = 0; r < 24; ++r) {
                const std::string row = rig.script.Row(r);
                std::size_t ends = 0, boxes = 0;
                for (std::size_t at = row.find("x]"); at != std::string::npos; at = row.find("x]", at + 1)) ++ends;
                for (std::size_t at = row.find("[x]"); at != std::string::npos; at = row.find("[x]", at + 1)) ++boxes;
                EXPECT_EQ(ends, boxes) << "row " << r << "\n" << rig.script.ScreenText();
            }
            // The top window's own close box ends its first row.
            EXPECT_EQ(rig.script.Row(0).substr(73, 3), "[x]") << rig.script.ScreenText();
            EXPECT_NE(rig.script.Row(1).find("Portál české daňové správy"_cp), std::string::npos)
                << rig.script.ScreenText();
        })
        .CloseWindow()
        // The hub on top again: its close box whole.
        .Then([&] { EXPECT_EQ(rig.script.Row(3).substr(76, 3), "[x]") << rig.script.ScreenText(); })
        .CloseWindow()
        .CloseWindow();
    main.ShowModal();
}

// A form larger than the screen with nothing focused: Page Down, Page Up,
// the arrow keys and the wheel move its view, and arrows on the frame tell
// where more lies.
TEST(Screen, PageKeysArrowsAndTheWheelMoveAViewWithNothingFocused) {
    os::ManualClock clock;
    os::ScopedClock use(clock);
    ScriptFrontEnd script({40, 12});
    Application app(script);
    Form form("fVelke");
    form.SetBounds(400, 300, 640 + kFrameWidth, 360 + kFrameHeight);  // 80 x 20 cells of client
    Label& right = form.Add<Label>("lRight");
    right.SetCaption("END");
    right.SetBounds(640 - 24, 342, 24, 18);
    Label& left = form.Add<Label>("lLeft");
    left.SetCaption("TOP");
    left.SetBounds(0, 0, 24, 18);
    const int view_rows = 12 - 2;
    script
        .Then([&] {
            const FormPlacement place = app.PlacementOf(form);
            EXPECT_EQ(place.Outer(), (CellRect{0, 0, 40, 12}));
            EXPECT_EQ(place.ScrollRange(), (Cell{80 - 38, 20 - view_rows}));
            EXPECT_EQ(script.Find("TOP"), (Cell{1, 1}));
            EXPECT_FALSE(script.Shows("END"));
            // More lies below and to the right.
            EXPECT_EQ(script.Row(10).back(), 'v');
            EXPECT_EQ(script.Row(11).substr(37), "->+");
        })
        .Key(kVkNext)
        .Then([&] {
            EXPECT_EQ(app.PlacementOf(form).Scroll(), (Cell{0, view_rows - 1}));
            EXPECT_FALSE(script.Shows("TOP"));
            EXPECT_EQ(script.Row(1).back(), '^');
        })
        .Key(kVkPrior)
        .Then([&] { EXPECT_EQ(script.Find("TOP"), (Cell{1, 1})); })
        // The wheel: three rows a notch, never past the ends.
        .Wheel({5, 5}, false)
        .Then([&] { EXPECT_EQ(app.PlacementOf(form).Scroll(), (Cell{0, 3})); })
        .Wheel({5, 5}, false)
        .Wheel({5, 5}, false)
        .Wheel({5, 5}, false)
        .Then([&] {
            EXPECT_EQ(app.PlacementOf(form).Scroll(), (Cell{0, 20 - view_rows}));
            EXPECT_EQ(script.Row(view_rows).back(), '|');  // nothing more below
        })
        .Wheel({5, 5}, true)
        .Then([&] { EXPECT_EQ(app.PlacementOf(form).Scroll(), (Cell{0, 20 - view_rows - 3})); })
        // The arrows: a cell each.
        .Key(kVkRight)
        .Key(kVkRight)
        .Key(kVkUp)
        .Then([&] { EXPECT_EQ(app.PlacementOf(form).Scroll(), (Cell{2, 20 - view_rows - 4})); });
    script.Resize({100, 30}).Then([&] {
        // Room enough now: the whole window, moved onto the screen.
        EXPECT_EQ(app.PlacementOf(form).Outer(), (CellRect{100 - 82, 30 - 22, 82, 22}));
        EXPECT_EQ(app.PlacementOf(form).ScrollRange(), Cell{});
        EXPECT_TRUE(script.Shows("END"));
    });
    script.CloseWindow();
    form.ShowModal();
}

// A window larger than the screen whose controls are all buttons: Ctrl
// with an arrow and the frame's arrows move its view, the focus stays on
// its button and the view stays where it was moved, plain arrows still go
// from button to button, and Tab brings the focus back into view.
TEST(Screen, KeysAndTheFramesArrowsMoveTheViewOfAWindowOfButtons) {
    Rig rig{.script = ScriptFrontEnd({40, 12})};
    Form form("fTlacitka");
    form.SetBounds(0, 0, 100 * kCellWidth + kFrameWidth, 30 * kCellHeight + kFrameHeight);
    Button& first = form.Add<Button>("bPrvni");
    first.SetCaption("Prvni");
    first.SetBounds(kCellWidth, kCellHeight, 7 * kCellWidth, kCellHeight);
    Button& second = form.Add<Button>("bDruhe");
    second.SetCaption("Druhe");
    second.SetBounds(10 * kCellWidth, kCellHeight, 7 * kCellWidth, kCellHeight);
    Label& far = form.Add<Label>("lKonec");
    far.SetCaption("KONEC");
    far.SetBounds(92 * kCellWidth, 27 * kCellHeight, 5 * kCellWidth, kCellHeight);
    // The client area is 38 x 10 cells of 100 x 30.
    const Cell range{100 - 38, 30 - 10};
    const auto scroll = [&] { return rig.app.PlacementOf(form).Scroll(); };
    const auto focusOn = [&](const Button& b) {
        EXPECT_EQ(form.ActiveControl(), &b) << rig.script.ScreenText();
    };
    rig.script.Then([&] { first.SetFocus(); })
        .Then([&] { EXPECT_EQ(rig.app.PlacementOf(form).ScrollRange(), range); })
        .Key(kVkRight, ShiftState::Ctrl())
        .Then([&] {
            EXPECT_EQ(scroll(), (Cell{kViewStride.col, 0}));
            focusOn(first);
            // The button is out of sight, and the view stays.
            EXPECT_FALSE(rig.script.Shows("Prvni")) << rig.script.ScreenText();
            EXPECT_EQ(rig.script.Row(11).substr(1, 2), "<-") << rig.script.ScreenText();
        })
        // Never past the ends.
        .Key(kVkRight, ShiftState::Ctrl())
        .Key(kVkRight, ShiftState::Ctrl())
        .Key(kVkRight, ShiftState::Ctrl())
        .Key(kVkRight, ShiftState::Ctrl())
        .Key(kVkDown, ShiftState::Ctrl())
        .Then([&] {
            EXPECT_EQ(scroll(), (Cell{range.col, 1}));
            EXPECT_EQ(rig.script.Row(11).substr(38), "-+") << rig.script.ScreenText();
        })
        .Key(kVkNext)
        .Key(kVkNext)
        .Key(kVkNext)
        .Then([&] {
            EXPECT_EQ(scroll(), range);
            EXPECT_EQ(rig.script.Find("KONEC"), (Cell{1 + 92 - range.col, 1 + 27 - range.row}));
            focusOn(first);
        })
        // The frame's arrows: left by a stride, up by a row.
        .ClickCell({1, 11})
        .ClickCell({39, 1})
        .Then([&] {
            EXPECT_EQ(scroll(), (Cell{range.col - kViewStride.col, range.row - 1}));
            focusOn(first);
        })
        .Key(kVkUp, ShiftState::Ctrl())
        .Key(kVkLeft, ShiftState::Ctrl())
        .Then([&] { EXPECT_EQ(scroll(), (Cell{range.col - 2 * kViewStride.col, range.row - 2})); })
        // Tab: the next button, in sight.
        .Key(kVkTab)
        .Then([&] {
            focusOn(second);
            EXPECT_EQ(scroll(), (Cell{10, 1}));
            EXPECT_EQ(rig.script.Find("[Druhe]"), (Cell{1, 1})) << rig.script.ScreenText();
            EXPECT_EQ(rig.script.Cursor(), (Cell{2, 1}));
        })
        // A plain arrow on a button goes on to the next button.
        .Key(kVkRight)
        .Then([&] {
            focusOn(first);
            EXPECT_TRUE(rig.script.Shows("[Prvni]")) << rig.script.ScreenText();
        })
        .CloseWindow();
    form.ShowModal();
}

// Ctrl with an arrow moves the view of a window larger than the screen
// also where the focus is in an edit, which keeps its plain arrows; in a
// window that fits, the edit has Ctrl and an arrow as before.
TEST(Screen, AnEditKeepsItsArrowsWhereCtrlAndAnArrowMoveTheView) {
    struct Case {
        ScreenSize screen;
        ShiftState shift;
        Cell view;
        int caret;
    };
    const Case cases[] = {
        {{40, 12}, ShiftState::Ctrl(), {kViewStride.col, 0}, 0},
        {{40, 12}, ShiftState::None(), {0, 0}, 1},
        {{128, 42}, ShiftState::Ctrl(), {0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.cols) + (c.shift.ctrl ? " Ctrl+Right" : " Right"));
        Rig rig{.script = ScriptFrontEnd(c.screen)};
        Form form("fPole");
        form.SetBounds(0, 0, 60 * kCellWidth + kFrameWidth, 20 * kCellHeight + kFrameHeight);
        Edit& edit = AddEdit(form, "ePole", 0, kCellHeight, 10 * kCellWidth, "abcdef");
        rig.script.Then([&] { edit.SetFocus(); })
            .Key(kVkHome)
            .Key(kVkRight, c.shift)
            .Then([&] {
                EXPECT_EQ(rig.app.PlacementOf(form).Scroll(), c.view);
                EXPECT_EQ(edit.Caret(), c.caret);
            })
            // The next key brings the edit back into sight.
            .Type("x")
            .Then([&] {
                EXPECT_EQ(rig.app.PlacementOf(form).Scroll(), Cell{});
                EXPECT_EQ(rig.script.Cursor(), (Cell{1 + c.caret + 1, 2}));
            })
            .CloseWindow();
        form.ShowModal();
    }
}

// A plain arrow that the focused control leaves moves the view of a window
// larger than the screen only while the control stays in sight: a box
// that fits the view stays whole, one wider than the view keeps filling
// it. Ctrl with an arrow moves the view freely, and a plain arrow then
// brings the box back.
TEST(Screen, APlainArrowMovesTheViewOnlyWhileTheFocusedControlStaysInSight) {
    Rig rig{.script = ScriptFrontEnd({40, 12})};
    Form form("fPole");
    // The client area is 38 x 10 cells of 60 x 20.
    form.SetBounds(0, 0, 60 * kCellWidth + kFrameWidth, 20 * kCellHeight + kFrameHeight);
    Edit& edit = AddEdit(form, "ePole", 0, kCellHeight, 10 * kCellWidth, "abcdef");
    // A check box (it leaves every arrow) wider than the view, from the
    // client area's third column.
    CheckBox& wide = form.Add<CheckBox>("cbSiroke");
    wide.SetCaption(std::string(40, 'w'));
    wide.SetBounds(2 * kCellWidth, 3 * kCellHeight, 50 * kCellWidth, kCellHeight);
    const auto scroll = [&] { return rig.app.PlacementOf(form).Scroll(); };
    rig.script.Then([&] { edit.SetFocus(); })
        .Key(kVkDown)
        .Then([&] {
            EXPECT_EQ(scroll(), (Cell{0, 1}));
            EXPECT_EQ(rig.script.Cursor().value_or(Cell{}).row, 1) << rig.script.ScreenText();
        })
        // Another row would take the edit out of the view's top row: the
        // view stays.
        .Key(kVkDown)
        .Key(kVkDown)
        .Then([&] {
            EXPECT_EQ(scroll(), (Cell{0, 1}));
            EXPECT_TRUE(rig.script.Shows("abcdef")) << rig.script.ScreenText();
        })
        .Key(kVkUp)
        .Then([&] { EXPECT_EQ(scroll(), Cell{}); })
        // Ctrl and an arrow take the view past the edit; the plain arrow
        // that follows moves nothing and brings the edit back.
        .Key(kVkDown, ShiftState::Ctrl())
        .Key(kVkDown, ShiftState::Ctrl())
        .Key(kVkDown, ShiftState::Ctrl())
        .Then([&] {
            EXPECT_EQ(scroll(), (Cell{0, 3}));
            EXPECT_FALSE(rig.script.Shows("abcdef")) << rig.script.ScreenText();
        })
        .Key(kVkDown)
        .Then([&] {
            EXPECT_EQ(scroll(), (Cell{0, 1}));
            EXPECT_EQ(rig.script.Cursor().value_or(Cell{}).row, 1) << rig.script.ScreenText();
        })
        // The wide box shows from its start as it takes the focus; Right
        // moves the view on until the box's end comes to the view's right
        // edge, and there the view stays.
        .Then([&] { wide.SetFocus(); })
        .Then([&] { EXPECT_EQ(scroll(), (Cell{2, 1})); });
    for (int i = 0; i < 20; ++i) rig.script.Key(kVkRight);
    rig.script.Then([&] { EXPECT_EQ(scroll(), (Cell{14, 1})); })
        .Key(kVkRight, ShiftState::Ctrl())
        .Then([&] { EXPECT_EQ(scroll(), (Cell{22, 1})); })
        // Left comes back over the box a cell at a time, and stays at its
        // start.
        .Key(kVkLeft)
        .Then([&] { EXPECT_EQ(scroll(), (Cell{21, 1})) << rig.script.ScreenText(); });
    for (int i = 0; i < 20; ++i) rig.script.Key(kVkLeft);
    rig.script.Then([&] { EXPECT_EQ(scroll(), (Cell{2, 1})); }).CloseWindow();
    form.ShowModal();
}

// Ctrl with an arrow reaches the view of a window larger than the screen
// before a window that takes every key itself (a choice list) swallows it;
// where the window fits, the window has the chord.
TEST(Screen, CtrlAndAnArrowMoveTheViewBeforeAWindowThatTakesEveryKey) {
    struct Case {
        ScreenSize screen;
        Cell view;
        int heard;
    };
    const Case cases[] = {{{40, 12}, {kViewStride.col, 1}, 0}, {{128, 42}, {0, 0}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.cols);
        Rig rig{.script = ScriptFrontEnd(c.screen)};
        Form form("fVolba");
        form.SetBounds(0, 0, 60 * kCellWidth + kFrameWidth, 20 * kCellHeight + kFrameHeight);
        Button& ok = form.Add<Button>("bOK");
        ok.SetCaption("OK");
        ok.SetBounds(kCellWidth, kCellHeight, 4 * kCellWidth, kCellHeight);
        form.SetKeyPreview(true);
        int heard = 0;
        form.OnKeyDown([&](int& key, ShiftState) {
            ++heard;
            key = 0;
        });
        rig.script.Then([&] { ok.SetFocus(); })
            .Key(kVkRight, ShiftState::Ctrl())
            .Key(kVkDown, ShiftState::Ctrl())
            .Then([&] {
                EXPECT_EQ(rig.app.PlacementOf(form).Scroll(), c.view);
                EXPECT_EQ(heard, c.heard);
            })
            .CloseWindow();
        form.ShowModal();
    }
}

// A window's key help longer than the screen is wide: where the window is
// larger than the screen it stands whole at the foot of the view, broken at
// blanks, and the focused field stays above it; where the window fits it
// stays in its place on one line.
TEST(Screen, TheKeyHelpOfAWindowLargerThanTheScreenIsWholeAtTheFootOfTheView) {
    const std::string help = " F1=help  F2=zápis na disk  F3=hledej  F4=nový  F5=výplatní lístek  F6=průměr  "_cp
                             "F7=automat  F8=zruš  F9=kalkulačka  F12=opakuj  Esc=ven "_cp;
    struct Case {
        ScreenSize screen;
        int footRows;  // 0: the window fits
    };
    for (const Case c : {Case{{80, 24}, 2}, Case{{200, 60}, 0}}) {
        os::ManualClock clock;
        os::ScopedClock use(clock);
        ScriptFrontEnd script(c.screen);
        Application app(script);
        Form form("fZaznam");
        form.SetCaption("Záznam"_cp);
        form.SetBounds(0, 0, 140 * kCellWidth + kFrameWidth, 40 * kCellHeight + kFrameHeight);
        Edit& topLeft = AddEdit(form, "eFirst", 0, 0, 80, "first");
        Edit& bottomRight = AddEdit(form, "eLast", 120 * kCellWidth, 37 * kCellHeight, 80, "last");
        Edit& keys = AddEdit(form, "eKeys", 0, 39 * kCellHeight, 139 * kCellWidth, help.c_str());
        keys.SetReadOnly(true);
        keys.SetTabStop(false);
        keys.SetKeyHelp(true);
        const auto check = [&](Edit& focused) {
            const std::string where = std::to_string(c.screen.cols) + " columns, focus on " + focused.Name();
            const FormPlacement place = app.PlacementOf(form);
            EXPECT_EQ(place.Foot().rows, c.footRows) << where;
            EXPECT_TRUE(place.CellsOf(focused).Intersect(place.Client()) == place.CellsOf(focused)) << where;
            if (c.footRows == 0) {
                EXPECT_EQ(script.Find(help), (Cell{1, 40})) << where << "\n" << script.ScreenText();
                return;
            }
            // The lines at the foot read the whole help, and nothing of the
            // window shows through them.
            const CellRect foot = place.Foot();
            EXPECT_EQ(foot.row, place.Client().row + place.Client().rows) << where;
            EXPECT_EQ(foot.row + foot.rows, c.screen.rows - 1) << where;
            std::string read;
            for (int r = 0; r < foot.rows; ++r) {
                const std::string row = script.Row(foot.row + r).substr(static_cast<std::size_t>(foot.col),
                                                                       static_cast<std::size_t>(foot.cols));
                read += row.substr(0, row.find_last_not_of(' ') + 1) + (r + 1 < foot.rows ? " " : "");
                EXPECT_EQ(script.StyleAt({foot.col + foot.cols - 1, foot.row + r}).background, kNavy) << where;
            }
            const auto words = [](std::string t) {
                t.erase(std::unique(t.begin(), t.end(), [](char a, char b) { return a == ' ' && b == ' '; }), t.end());
                return t;
            };
            EXPECT_EQ(words(" " + read + " "), words(help)) << where << "\n" << script.ScreenText();
        };
        script.Then([&] { topLeft.SetFocus(); })
            .Then([&] { check(topLeft); })
            .Then([&] { bottomRight.SetFocus(); })
            .Then([&] { check(bottomRight); })
            .CloseWindow();
        keys.SetColor(kNavy);
        form.ShowModal();
    }
}

// A key help longer than its row in a window that fits, with fewer free
// rows above it than its text needs: it takes the free rows and shows the
// whole keys that fit them, none cut in the middle.
TEST(Screen, AKeyHelpLongerThanItsFreeRowsShowsTheWholeKeysThatFit) {
    const std::string help = " F1-Help F2-Znaky ^F2-Nová_sestava F3-Najdi F4-Najdi_list F10,F9-Tisk MEZERA-Edit "_cp
                             "F5-Počet_opakování ~F9-Tisk_z_velkého_archivu ^F5-Nový_list ~F5-Řádek ^F6-Do_souboru "_cp
                             "~F6-Překlad F7-Vlož_řádek F8-Zruš_radek ^F7-Vlož_text"_cp;
    Rig rig;
    Form form("fPozri");
    form.SetBounds(0, 0, 78 * kCellWidth + kFrameWidth, 10 * kCellHeight + kFrameHeight);
    AddEdit(form, "eFirst", 0, 0, 80, "first");
    AddEdit(form, "eTaken", 0, 7 * kCellHeight, 80, "taken");  // the row two above the keys
    Edit& keys = AddEdit(form, "eKeys", 0, 9 * kCellHeight, 78 * kCellWidth, help.c_str());
    keys.SetReadOnly(true);
    keys.SetTabStop(false);
    keys.SetKeyHelp(true);
    rig.script
        .Then([&] {
            const FormPlacement place = rig.app.PlacementOf(form);
            ASSERT_EQ(place.Foot().rows, 2) << rig.script.ScreenText();
            std::vector<std::string> shown;
            for (int r = 0; r < 2; ++r) {
                std::istringstream row(rig.script.Row(place.Foot().row + r).substr(1, 78));
                for (std::string key; row >> key;) shown.push_back(key);
            }
            std::istringstream all(help);
            std::vector<std::string> every;
            for (std::string key; all >> key;) every.push_back(key);
            // The first keys of the help, each whole, and not all of them.
            ASSERT_GT(shown.size(), 6u) << rig.script.ScreenText();
            ASSERT_LT(shown.size(), every.size()) << rig.script.ScreenText();
            EXPECT_TRUE(std::equal(shown.begin(), shown.end(), every.begin())) << rig.script.ScreenText();
            EXPECT_TRUE(rig.script.Shows("taken")) << rig.script.ScreenText();
        })
        .CloseWindow();
    form.ShowModal();
}

// A button that the edge of a view scrolled sideways would cut ("[OK-")
// stands whole at that edge, where a click presses it; a button the view
// does not reach stays out of sight.
TEST(Screen, AButtonTheViewsEdgeWouldCutStandsWholeAtTheEdge) {
    struct {
        os::ManualClock clock;
        os::ScopedClock use{clock};
        ScriptFrontEnd script{{80, 24}};
        Application app{script};
    } rig;
    Form form("fOkno");
    form.SetBounds(0, 0, 100 * kCellWidth + kFrameWidth, 10 * kCellHeight + kFrameHeight);
    Edit& left = AddEdit(form, "eLeft", 2 * kCellWidth, kCellHeight, 80, "left");
    Edit& right = AddEdit(form, "eRight", 90 * kCellWidth, 3 * kCellHeight, 80, "right");
    int pressed = 0;
    Button& ok = form.Add<Button>("bOK");
    ok.SetCaption("OK-F2");
    ok.SetBounds(74 * kCellWidth, 0, 7 * kCellWidth, kCellHeight);  // client columns 74..80 of a view of 78
    ok.OnClick([&] { ++pressed; });
    Button& far = form.Add<Button>("bFar");
    far.SetCaption("Dale");
    far.SetBounds(92 * kCellWidth, 0, 6 * kCellWidth, kCellHeight);
    rig.script.Then([&] { left.SetFocus(); })
        .Then([&] {
            EXPECT_EQ(rig.app.PlacementOf(form).Scroll(), Cell{});
            // Whole, before the right frame.
            EXPECT_EQ(rig.script.Find("[OK-F2]"), (Cell{79 - 7, 1})) << rig.script.ScreenText();
            EXPECT_FALSE(rig.script.Shows("[Dale")) << rig.script.ScreenText();
        })
        .ClickCell({79 - 6, 1})
        .Then([&] { EXPECT_EQ(pressed, 1); })
        // Scrolled to the right end: the button shows where it stands.
        .Then([&] { right.SetFocus(); })
        .Then([&] {
            const Cell scroll = rig.app.PlacementOf(form).Scroll();
            ASSERT_GT(scroll.col, 0);
            EXPECT_EQ(rig.script.Find("[OK-F2]"), (Cell{1 + 74 - scroll.col, 1})) << rig.script.ScreenText();
            EXPECT_TRUE(rig.script.Shows("[Dale]")) << rig.script.ScreenText();
        })
        .CloseWindow();
    form.ShowModal();
}

// A row of buttons side by side in a view scrolled sideways, at every
// scroll and at a narrow and a wide view: each face shows whole or not at
// all, and none is moved onto its neighbour.
TEST(Screen, ButtonsSideBySideNeverCoverEachOtherAtTheViewsEdges) {
    const std::vector<std::string> faces = {"Tisk", "Nastaveni tiskarny", "Vytvor XML", "Nastaveni parametru"};
    for (const int screenCols : {40, 80}) {
        SCOPED_TRACE(screenCols);
        os::ManualClock clock;
        os::ScopedClock use{clock};
        ScriptFrontEnd script{{screenCols, 24}};
        Application app{script};
        Form form("fOkno");
        form.SetBounds(0, 0, 120 * kCellWidth + kFrameWidth, 10 * kCellHeight + kFrameHeight);
        int left = 0;
        for (const std::string& face : faces) {
            // Built in two steps: g++ 12, optimizing, takes "b" + std::to_string(left)
            // for a copy larger than any object (-Wstringop-overflow).
            std::string name = "b";
            name += std::to_string(left);
            Button& b = form.Add<Button>(name);
            b.SetCaption(face);
            const int cols = static_cast<int>(face.size()) + 2;
            b.SetBounds((20 + left) * kCellWidth, 0, cols * kCellWidth, kCellHeight);
            left += cols + 1;
        }
        Edit& far = AddEdit(form, "eFar", 110 * kCellWidth, 5 * kCellHeight, 80, "far");
        far.SetTabStop(false);
        int shown = 0;
        for (int scroll = 0; scroll <= 120; ++scroll)
            script.Then([&, scroll] {
                form.View().scroll = {scroll, 0};
                form.View().paged = true;
            }).Then([&, scroll] {
                const std::string row = script.Row(1).substr(1, static_cast<std::size_t>(screenCols - 2));
                // Without its whole faces the row is blank: no half face at an
                // edge, none inside another's brackets.
                std::string rest = row;
                for (const std::string& face : faces)
                    if (const std::size_t at = rest.find("[" + face + "]"); at != std::string::npos) {
                        rest.replace(at, face.size() + 2, std::string(face.size() + 2, ' '));
                        ++shown;
                    }
                EXPECT_EQ(rest.find_first_not_of(' '), std::string::npos)
                    << "scroll " << scroll << ": a face is cut or covered: \"" << row << "\"";
            });
        script.CloseWindow();
        form.ShowModal();
        EXPECT_GT(shown, 0);
    }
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

// Columns sized for the platform's narrower font: each text shown whole
// with a blank before the next column, the title row over its own column.
TEST(Screen, GridColumnsKeepABlankBetweenThemWithoutCuttingTheirTexts) {
    Rig rig;
    rig.script.Resize({80, 24});
    Form form("fRol");
    form.SetBounds(0, 0, 600, 200);
    StringGrid& grid = form.Add<StringGrid>("sgRol");
    grid.SetBounds(0, 0, 580, 4 * 18);
    grid.SetColCount(5);
    grid.SetRowCount(3);
    grid.SetMarkColumn(0);
    const std::vector<std::pair<int, std::vector<std::string>>> columns = {
        {8, {"", " ", " "}},
        {15 * 8, {"Jméno         "_cp, "Procházková Eva"_cp, "Horák Petr Ing."_cp}},
        {4 * 8, {"M,Ž"_cp, "1", "0"}},
        {8 * 8, {"Narozen", "25111969", "12041978"}},
        {7 * 8, {"Rod.č."_cp, "3420", "1237"}},
    };
    for (int c = 0; c < 5; ++c) {
        grid.SetColWidth(c, columns[c].first);
        for (int r = 0; r < 3; ++r) grid.SetCells(c, r, columns[c].second[r]);
    }
    rig.script.Then([&] {
        const CellRect cells = rig.app.PlacementOf(form).CellsOf(grid);
        const auto row = [&](int r) {
            return rig.script.Row(cells.row + r).substr(static_cast<std::size_t>(cells.col + 1), 33);
        };
        EXPECT_EQ(row(0), "Jméno           M,Ž Narozen  Rod."_cp) << rig.script.ScreenText();
        EXPECT_EQ(row(1), "Procházková Eva 1   25111969 3420"_cp) << rig.script.ScreenText();
        EXPECT_EQ(row(2), "Horák Petr Ing. 0   12041978 1237"_cp) << rig.script.ScreenText();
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
