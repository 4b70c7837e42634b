// The report viewer through the script front end: showing a report, the
// lines as shown, finding text and pages, the choices it keeps, editing,
// inserting and deleting lines, scrambling, its help and its menu.
#include <gtest/gtest.h>

#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/forms/string_grid.h"
#include "pozri_fixture.h"
#include "services/common/jobstore.h"
#include "services/common/message.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/records/SoubFields.h"
#include "services/common/ModuleRegistry.h"

namespace zido::testing {
namespace {

using namespace forms;

// Fixture for tests that drive a viewer by script. The script, the application and the recorded
// messages come from the base class, and files are written under its own folder, so a test needs
// just its reports and its keys.
class Viewer : public ViewerTest {
protected:
    // The text of a row of the list as shown, without its blanks at the end.
    std::string Shown(TfPozri& v, int gridRow) {
        // Grid row 0 holds the title, so report rows start at 1. Lines are padded to the report's
        // length, and without cutting those blanks no comparison with a short literal would hold.
        return CutBlanksRight(v.Find<StringGrid>("sgRol")->Cells(1, gridRow));
    }
    // Opens the report in a viewer of the test, runs the keys, leaves with Esc.
    void Run(TfPozri& v, const std::function<void(ScriptFrontEnd&)>& keys) {
        // The keys are queued before ShowModal because that call returns only once the viewer has
        // closed. The Then steps among them run while it is open, the one time the current row can
        // be checked: leaving with Esc sets it to -1.
        keys(rig.script);
        // This Esc must reach the viewer itself, so the queued keys have to close any window or
        // question they open.
        rig.script.Key(kVkEscape);
        v.ShowModal();
        // A step left over means that the viewer closed before the script ended, so the checks in
        // that step never ran.
        EXPECT_TRUE(rig.script.Finished());
    }
};

// Form feed shows as @, 0x0E as #, 0x0F as ~ and 0x12 as ^. The literals are split after each hex
// escape because a, b and c are hex digits: "\x0Ea" would be read as one escape.
TEST(ViewerLines, ControlCharactersAreShownAsSigns) {
    EXPECT_EQ(ShownReportLine("\fHlava\x0E" "a\x0F" "b\x12" "c"), "@Hlava#a~b^c");
    EXPECT_EQ(ShownReportLine("plain"), "plain");
}

// The limit lies between 2 and 3 bytes: a file of 2 bytes counts as empty just like a missing one,
// and 3 bytes, one character with its line end, open the viewer.
TEST_F(Viewer, ShowReportOpensTheViewerOrSaysTheReportIsEmpty) {
    struct Case {
        const char* what;
        std::string content;  // "-" for no file
        bool opens;
    };
    const Case cases[] = {
        {"a report of 2 bytes is empty", "A\r", false},
        {"a missing report is empty", "-", false},
        {"a report of 3 bytes opens", "A\r\n", true},
    };
    // ShowReport reaches the viewer through a registered handler, so this must come before the
    // first case.
    InstallReportViewer();
    for (const Case& c : cases) {
        messages_.clear();
        // The case before may have left MZ38.txt behind. Without the removal the "-" case would
        // find that file instead of none.
        std::filesystem::remove(dir_ / "MZ38.txt");
        if (c.content != "-") Write("MZ38.txt", c.content);
        // Keys are queued just for a report that opens. For an empty one no window would take
        // them, and the check that the script has finished would fail.
        if (c.opens) {
            rig.script.Then([&] {
                EXPECT_EQ(rig.app.ActiveForm(), &fPozri()) << c.what;
                EXPECT_EQ(Shown(fPozri(), 1), "A") << c.what;
            });
            rig.script.Key(kVkEscape);
        }
        ShowReport("MZ38");
        EXPECT_TRUE(rig.script.Finished()) << c.what;
        EXPECT_EQ(messages_.messages(), c.opens ? std::vector<std::string>{}
                                                : std::vector<std::string>{"Prázdná tisková sestava"_cp})
            << c.what;
    }
    // An empty handler replaces the viewer, so that tests running later in the same process do not
    // find it registered.
    Modules().Register(handover::kReportViewer, {});
}

// The result of a viewing is read from the viewer after it has closed: -1 as the row after Esc,
// the picked row and the closing key after Enter. Both openings use the shared viewer, and the
// second starts at row 1 again, so one Down gives row 2.
TEST_F(Viewer, EscLeavesWithoutARowAndEnterPicksTheRow) {
    WriteReport("MZ38.txt", {"a", "b", "c"}, 10);
    rig.script.Key(kVkEscape);
    ShowReportInViewer("MZ38");
    EXPECT_EQ(fPozri().GetCurrentRow(), -1);
    rig.script.Key(kVkDown).Key(kVkReturn);
    ShowReportInViewer("MZ38");
    EXPECT_EQ(fPozri().GetCurrentRow(), 2);
    EXPECT_EQ(fPozri().GetKeyCode(), kVkReturn);
}

TEST_F(Viewer, ShowsTheLinesWithTheReportsPathAndStartsOnRowOne) {
    WriteReport("MZ38.txt", {"\fHlava\x0E\x0F\x12", "Druhý řádek"_cp, "Třetí"_cp}, 30);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    EXPECT_EQ(v.GetRowCount(), 3);
    // The length counts the characters of a line without its CR LF.
    EXPECT_EQ(v.LineLength(), 30);
    Run(v, [&](ScriptFrontEnd& s) {
        s.Then([&] {
            EXPECT_EQ(v.GetCurrentRow(), 1);
            EXPECT_EQ(Shown(v, 1), "@Hlava#~^");
            EXPECT_EQ(Shown(v, 2), "Druhý řádek"_cp);
            const std::string title = v.Find<StringGrid>("sgRol")->Cells(1, 0);
            // The prefix " Soubor: " is 9 characters long. The path after it depends on the test's
            // folder, so it is not compared here.
            EXPECT_EQ(title.substr(0, 9), " Soubor: ");
            EXPECT_TRUE(rig.script.Shows("Druhý řádek"_cp));
        });
    });
    v.Finish();
}

TEST_F(Viewer, AReportOfAFolderOfThisMachineShowsItsOwnPath) {
    WriteReport("data/MZ39.txt", {"a"}, 120);
    const std::string path = (dir_ / "data" / "MZ39.txt").string();
    TfPozri v;
    v.LoadReport(path);
    Run(v, [&](ScriptFrontEnd& s) {
        s.Then([&] {
            // Whole, unless the test's folder is deeper than a title holds.
            const std::string title = CutBlanksRight(v.Find<StringGrid>("sgRol")->Cells(1, 0));
            EXPECT_TRUE(title.ends_with("/data/MZ39.txt")) << title;
            // 9 is the length of the prefix " Soubor: ". The full title is compared only when
            // prefix and path fit together; the check of the ending above holds in either case.
            if (9 + path.size() <= kFieldLabelCapacity) {
                EXPECT_EQ(title, " Soubor: " + path);
            }
        });
    });
    v.Finish();
}

// A title holds 50 characters: of a longer path the end is shown, with the
// report's name.
TEST_F(Viewer, ALongPathKeepsItsEndInTheTitle) {
    // Forty letters make the path too long wherever the test's folder lies: this part and the
    // report's name alone take 5 + 40 + 9 = 54 characters.
    const std::string folder = "data/" + std::string(40, 'd');
    WriteReport(folder + "/MZ39.txt", {"a"}, 120);
    const std::string path = (dir_ / folder / "MZ39.txt").string();
    TfPozri v;
    ASSERT_TRUE(v.LoadReport(path));
    Run(v, [&](ScriptFrontEnd& s) {
        s.Then([&] {
            const std::string title = CutBlanksRight(v.Find<StringGrid>("sgRol")->Cells(1, 0));
            // The 50 characters are made up of 9 for the prefix, 3 for the dots and the last 38 of
            // the path. Of those 38, "/MZ39.txt" takes 9, which leaves 29 letters of the folder's
            // name.
            EXPECT_EQ(title, " Soubor: ..." + path.substr(path.size() - 38));
            EXPECT_TRUE(title.ends_with(std::string(10, 'd') + "/MZ39.txt")) << title;
        });
    });
    v.Finish();
}

TEST_F(Viewer, TheHelpReportOpensAtItsTopic) {
    const std::vector<std::string> lines(100, "radek");
    WriteReport("help.txt", lines, 10);
    // The topic's row is set before the load because LoadReport itself picks the starting row; no
    // window is shown in this test.
    ParSet("par\\okna2.par", "fPozri Index", "    50");
    TfPozri v;
    v.LoadReport("help.txt");
    EXPECT_EQ(v.GetCurrentRow(), 50);
    // The offset counts the rows above the first one shown, so row 50 at the top gives 49.
    EXPECT_EQ(v.GetTopOffset(), 49);
    v.Finish();
    // Every other report opens at row 1.
    WriteReport("MZ38.txt", lines, 10);
    // The index is set again so that row 1 below comes from the report's name, whether or not the
    // first load used the value up.
    ParSet("par\\okna2.par", "fPozri Index", "    50");
    v.LoadReport("MZ38.txt");
    EXPECT_EQ(v.GetCurrentRow(), 1);
    v.Finish();
}

TEST_F(Viewer, SearchFindsTextWithoutDiacriticsAndStopsAtTheLastRow) {
    WriteReport("MZ38.txt", {"Jan Černý"_cp, "Petr Novák"_cp, "CERNY JAN", "konec"}, 20);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    // Row 1 matches too. A search that wrapped would go from row 3 back to it, and the check that
    // the row stays at 3 would fail.
    v.SetNoWrapSearch(true);
    Run(v, [&](ScriptFrontEnd& s) {
        // The first F3 asks for the text and the second starts the search. Typed in lower case
        // with accents, it finds "CERNY JAN", so neither case nor diacritics count.
        s.Key(FunctionKey(3)).Type("černý"_cp).Key(FunctionKey(3));
        s.Then([&] { EXPECT_EQ(v.GetCurrentRow(), 3); });
        // From here on nothing more: the search ends at the last row.
        s.Key(FunctionKey(3)).Key(FunctionKey(3));
        s.Then([&] { EXPECT_EQ(v.GetCurrentRow(), 3); });
    });
    v.Finish();
}

TEST(ViewerPages, APageIsFoundByItsMarkerNearAFormFeed) {
    // Rows count from 1, so the form feeds stand in rows 1, 5, 8, 11 and 17. A marker counts only
    // near one of them: row 7 is two lines below row 5 and is found, row 16 is five below row 11
    // and is not.
    const std::vector<std::string> report = {
        "\f",         "hlava",      "L:   1", "x",    "\f",     "a",   "L :  2", "\f",
        "b",          "List:   3",  "\f",     "c",    "d",      "e",   "f",      "L:   4",
        "\fList :  5", "L:  9 List:   6",
    };
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int start, page;
        // No value means that the page was not found.
        std::optional<int> row;
    };
    // Row 18 holds two markers, 9 and then 6. The first one gives the line its number, so page 6
    // is not found. Starting at row 12, page 1 is reached only by wrapping, as its marker stands
    // in row 3.
    const Case cases[] = {
        {"L: in the second line after the form feed", report, 1, 1, 3},
        {"L : in the second line after the form feed", report, 1, 2, 7},
        {"List: in the line after the form feed", report, 1, 3, 10},
        {"a marker five lines below the form feed is not found", report, 1, 4, std::nullopt},
        {"List : in the form-feed line itself", report, 1, 5, 17},
        {"the first marker of a line counts", report, 1, 6, std::nullopt},
        {"the search wraps from the last row to row 1", report, 12, 1, 3},
        {"page 1 without a form feed in the first line is not found", {"L:   1", "x"}, 1, 1, std::nullopt},
        {"an empty report", {}, 1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        int walked = 0;
        // Rows are 1-based and at() throws outside the report, so a search that asks for row 0 or
        // a row past the end fails the test. For the empty report any request would throw.
        auto line = [&](int row) { return c.lines.at(static_cast<std::size_t>(row - 1)); };
        EXPECT_EQ(FindPageRow(static_cast<int>(c.lines.size()), c.start, c.page, line, [&](int) { ++walked; }), c.row)
            << c.what;
        // The search walks the report at most once.
        EXPECT_LE(walked, static_cast<int>(c.lines.size())) << c.what;
    }
    // The "D:" before the date is no page marker; the number is taken from the "L:" after it.
    EXPECT_EQ(PageMarkerNumber("D: 01.03.26 L:  12"), 12);
    EXPECT_EQ(PageMarkerNumber("nic"), std::nullopt);
}

TEST_F(Viewer, F4FindsAPageAndPutsItsRowAtTheTop) {
    std::vector<std::string> lines;
    // Each page takes 60 rows: a form feed, a blank line, the line with the marker and 57 lines of
    // text. Page 3 starts at row 121, so its marker is in row 123.
    for (int page = 1; page <= 3; ++page) {
        lines.push_back("\f");
        lines.push_back("");
        lines.push_back("Firma   D:02.03.26 L:   " + std::to_string(page));
        for (int i = 0; i < 57; ++i) lines.push_back("radek " + std::to_string(i));
    }
    WriteReport("MZ38.txt", lines, 40);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    Run(v, [&](ScriptFrontEnd& s) {
        s.Key(FunctionKey(4)).Type("3").Key(kVkReturn);
        s.Then([&] {
            EXPECT_EQ(v.GetCurrentRow(), 123);
            // Offset 122 puts row 123 first in the list.
            EXPECT_EQ(v.GetTopOffset(), 122);
            EXPECT_EQ(rig.app.ActiveForm(), &v);
        });
        // A page that is not there leaves the row where the search started.
        s.Key(FunctionKey(4)).Type("7").Key(kVkReturn);
        s.Then([&] { EXPECT_EQ(v.GetCurrentRow(), 123); });
        // Leaving the question finds nothing.
        s.Key(kVkHome).Key(FunctionKey(4)).Type("2").Key(kVkEscape);
        // The marker of page 2 is in row 63. Home went to row 1 first, so a search that ran in
        // spite of Esc would show here.
        s.Then([&] { EXPECT_EQ(v.GetCurrentRow(), 1); });
    });
    v.Finish();
}

TEST_F(Viewer, F2AndF5KeepTheDensityAndTheCopies) {
    struct Case {
        const char* what;
        int key;
        std::string before;
        std::function<void(ScriptFrontEnd&)> answer;
        std::string key_name;
        std::string after;
    };
    // Leaving a question still writes a value. F2 left with Esc puts 1 in place of the stored 3;
    // F5 left with Esc writes the old value back, padded to three characters, so "2" becomes "  2"
    // while "1234" stays as it is.
    const Case cases[] = {
        {"F2: 100 characters", FunctionKey(2), "",
         [](ScriptFrontEnd& s) { s.Click("rbVyber2").Key(kVkReturn); }, "Hustota", " 2"},
        {"F2: 130 characters", FunctionKey(2), "", [](ScriptFrontEnd& s) { s.Click("rbVyber3").Key(kVkReturn); },
         "Hustota", " 3"},
        {"F2 cancelled stores 1", FunctionKey(2), " 3", [](ScriptFrontEnd& s) { s.Key(kVkEscape); }, "Hustota",
         " 1"},
        {"F5 confirmed", FunctionKey(5), "2", [](ScriptFrontEnd& s) { s.Wait(200).Type("4").Key(kVkReturn); },
         "OpakovatTisk", "4"},
        {"F5 left stores the old value padded", FunctionKey(5), "2", [](ScriptFrontEnd& s) { s.Key(kVkEscape); },
         "OpakovatTisk", "  2"},
        {"F5 keeps a longer value as it is", FunctionKey(5), "1234", [](ScriptFrontEnd& s) { s.Key(kVkEscape); },
         "OpakovatTisk", "1234"},
    };
    WriteReport("MZ38.txt", {"a"}, 10);
    for (const Case& c : cases) {
        ParSet("REGISTRY.DTA", c.key_name, c.before);
        TfPozri v;
        v.LoadReport("MZ38.txt");
        Run(v, [&](ScriptFrontEnd& s) {
            // The question opened here must be closed by the answer, with Return or Esc, so that
            // the Esc added by Run goes to the viewer.
            s.Key(c.key);
            c.answer(s);
        });
        EXPECT_EQ(ParGet("REGISTRY.DTA", c.key_name), c.after) << c.what;
        v.Finish();
    }
}

// Each case starts from a freshly written report and a new viewer. It is checked twice: in the
// open viewer, and in the file after Finish.
TEST_F(Viewer, LineEditsRewriteTheReport) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::function<void(ScriptFrontEnd&)> keys;
        std::vector<std::string> after;
        int row;  // current row afterwards
    };
    const std::vector<std::string> abc = {"a", "b", "c"};
    // The line that Ctrl+F7 writes carries the date and time, so this text matches only while the
    // clock of the tests stands at that moment.
    const std::string stamp = "02.03.26 08:00:00 **********************";
    // Insert marks the row and moves one down. In the five-line case it marks row 1, Down goes to
    // row 3, the second Insert marks that and moves to row 4. F8 removes row 4 and the marked rows
    // 1 and 3, which leaves b and e. P overwrites the first character of the line, so " b" becomes
    // a form feed and b.
    const Case cases[] = {
        {"F7 inserts a blank line before the current one", abc,
         [](ScriptFrontEnd& s) { s.Key(kVkDown).Key(FunctionKey(7)); }, {"a", "", "b", "c"}, 2},
        {"F8 deletes the current line", abc, [](ScriptFrontEnd& s) { s.Key(kVkDown).Key(FunctionKey(8)); },
         {"a", "c"}, 2},
        {"F8 with two other marked rows removes three lines", {"a", "b", "c", "d", "e"},
         [](ScriptFrontEnd& s) { s.Key(kVkInsert).Key(kVkDown).Key(kVkInsert).Key(FunctionKey(8)); }, {"b", "e"}, 2},
        {"F8 on a one-line report does nothing", {"a"}, [](ScriptFrontEnd& s) { s.Key(FunctionKey(8)); }, {"a"}, 1},
        {"P turns the line into a page start", {"a", " b"}, [](ScriptFrontEnd& s) { s.Key(kVkDown).Type("p"); },
         {"a", "\fb"}, 2},
        {"Ctrl+F7 inserts typed text before the current line", abc,
         [](ScriptFrontEnd& s) {
             // Esc ends the typing and keeps what was typed. The two blanks before the word are
             // expected to be gone from the report.
             s.Key(kVkDown).Key(kCtrlCode + FunctionKey(7)).Key(kVkReturn).Type("  Ahoj").Key(kVkEscape);
         },
         {"a", stamp, "Ahoj", "b", "c"}, 2},
    };
    for (const Case& c : cases) {
        WriteReport("MZ38.txt", c.lines, 50);
        TfPozri v;
        v.LoadReport("MZ38.txt");
        Run(v, [&](ScriptFrontEnd& s) {
            c.keys(s);
            // These checks have to run before the viewer closes, because Esc resets the current
            // row.
            s.Then([&] {
                EXPECT_EQ(v.GetRowCount(), static_cast<int>(c.after.size())) << c.what;
                EXPECT_EQ(v.GetCurrentRow(), c.row) << c.what;
                EXPECT_EQ(v.GetMarkedCount(), 0) << c.what;
                // The file's form feed appears as @ in the list, so the expected line goes through
                // the same conversion before it is compared.
                EXPECT_EQ(Shown(v, c.row), ShownReportLine(c.after[static_cast<std::size_t>(c.row - 1)])) << c.what;
            });
        });
        v.Finish();
        EXPECT_EQ(ReportLines("MZ38.txt"), c.after) << c.what;
        // Every line keeps the report's length.
        EXPECT_EQ(Read("MZ38.txt").size(), c.after.size() * 52) << c.what;
        // No case may bring up a message, not even F8 on the last remaining line.
        EXPECT_TRUE(messages_.messages().empty()) << c.what;
    }
}

TEST_F(Viewer, SpaceEditsTheLineInTheEditWindowUntilTheLineEditorIsThere) {
    WriteReport("MZ38.txt", {"prvni", "druhy"}, 20);
    {
        TfPozri v;
        v.LoadReport("MZ38.txt");
        Run(v, [&](ScriptFrontEnd& s) {
            // The typed text replaces the whole line, and F2 stores it. Nothing of "druhy"
            // remains.
            s.Key(kVkDown).Key(kVkSpace).Wait(20).Type("Nový řádek"_cp).Key(FunctionKey(2));
            s.Then([&] { EXPECT_EQ(Shown(v, 2), "Nový řádek"_cp); });
            // Esc in the edit window, the typing thrown away, changes nothing.
            s.Key(kVkHome).Key(kVkSpace).Wait(20).Type("jiny").Key(kVkEscape).Type("a");
        });
        v.Finish();
    }
    EXPECT_EQ(ReportLines("MZ38.txt"), (std::vector<std::string>{"prvni", "Nový řádek"_cp}));

    // With the line editor registered, Space is the line editor's.
    ScopedModules modules;
    std::vector<int> edited;
    // This stands in for a line editor and shows the steps one has to take: read the current row
    // into the line buffer, change the buffer, write it back to the same row. SetLine alone is
    // followed by WriteRecord because the buffer is separate from the report.
    Modules().Register(handover::kLineEditor, [&](TfPozri& viewer) {
        viewer.ReadRecord(viewer.GetCurrentRow());
        edited.push_back(viewer.GetCurrentRow());
        viewer.SetLine("Z editoru");
        viewer.WriteRecord(viewer.GetCurrentRow());
    });
    TfPozri v;
    v.LoadReport("MZ38.txt");
    // Space and F6 both go to the registered editor: Space on row 1, F6 on row 2 after Down.
    Run(v, [&](ScriptFrontEnd& s) { s.Key(kVkSpace).Key(kVkDown).Key(FunctionKey(6)); });
    v.Finish();
    EXPECT_EQ(edited, (std::vector<int>{1, 2}));
    EXPECT_EQ(ReportLines("MZ38.txt"), (std::vector<std::string>{"Z editoru", "Z editoru"}));
}

TEST_F(Viewer, ShiftF4EditsTheCurrentLine) {
    WriteReport("MZ38.txt", {"prvni", "druhy", "treti"}, 20);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    // The line buffer holds another line than the current one.
    v.ReadRecord(3);
    Run(v, [&](ScriptFrontEnd& s) {
        s.Key(kVkDown).Key(kShiftCode + FunctionKey(4)).Then([&] {
            // "druhy" rather than "treti" shows that the key reads the current row itself and does
            // not rely on what the buffer happens to hold.
            EXPECT_EQ(CutBlanksRight(rig.app.ActiveForm()->Find<Edit>("Edit1")->Text()), "druhy");
            EXPECT_FALSE(rig.app.ActiveForm()->Framed());
        });
        s.Wait(20).Type("zmena").Key(FunctionKey(2));
    });
    v.Finish();
    // Row 3, which was in the buffer before, must come out unchanged.
    EXPECT_EQ(ReportLines("MZ38.txt"), (std::vector<std::string>{"prvni", "zmena", "treti"}));
}

TEST_F(Viewer, LinesLongerThanAFieldAreShownWholeAndKeepTheirTail) {
    // 280 + 5 characters give a line of 285, which is 30 more than the edit window takes.
    const std::string line = std::string(280, 'x') + "KONEC";
    WriteReport("MZ38.txt", {line}, 285);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    EXPECT_EQ(v.LineLength(), 285);
    Run(v, [&](ScriptFrontEnd& s) {
        s.Then([&] { EXPECT_EQ(Shown(v, 1), line); });
        // The edit window holds the first 255 characters.
        s.Key(kShiftCode + FunctionKey(4)).Wait(20).Type("zmena").Key(FunctionKey(2));
    });
    v.Finish();
    // The new text is padded to the window's 255 characters: 5 of "zmena" and 250 blanks. The
    // remaining 30, 25 times x and "KONEC", are kept from the old line.
    EXPECT_EQ(ReportLines("MZ38.txt"),
              (std::vector<std::string>{"zmena" + std::string(250, ' ') + std::string(25, 'x') + "KONEC"}));
}

TEST_F(Viewer, AReportShownFromInsideTheViewerGetsAViewerOfItsOwn) {
    WriteReport("MZ38.txt", {"hlavni sestava"}, 20);
    WriteReport("jina.txt", {"jina sestava"}, 20);
    ScopedModules modules;
    // The stamp handler serves here as a way to run code from inside an open viewer: Shift+F10
    // calls it, and it shows a second report while the first is still on screen.
    Modules().Register(handover::kStampPrint, [](TfPozri&) { ShowReportInViewer("jina"); });
    rig.script.Key(kShiftCode + FunctionKey(10)).Then([&] {
        EXPECT_NE(rig.app.ActiveForm(), &fPozri());
        EXPECT_EQ(Shown(*static_cast<TfPozri*>(rig.app.ActiveForm()), 1), "jina sestava");
    });
    // The first Esc closes the inner viewer, and the step after it sees the outer one active again
    // with its report intact. The last Esc closes that.
    rig.script.Key(kVkEscape).Then([&] {
        EXPECT_EQ(rig.app.ActiveForm(), &fPozri());
        EXPECT_EQ(Shown(fPozri(), 1), "hlavni sestava");
    });
    rig.script.Key(kVkEscape);
    ShowReportInViewer("MZ38");
    EXPECT_TRUE(rig.script.Finished());
    // The outer viewer still names its own report, so the inner load did not go through it.
    EXPECT_EQ(fPozri().ReportName(), "MZ38.txt");
}

TEST_F(Viewer, ScrambledReportsAreShownPlain) {
    SetScrambleKey(BuildScrambleKey());
    // With the switch on, the lines below are stored scrambled. Key and switch must both be set
    // before the report is written.
    SetScrambleSwitch(true);
    OpenReport("MZ38", 20);
    ReportLine("Jan Novák"_cp);
    ReportLine("Petr Malý"_cp);
    CloseReport();
    const std::string stored = Read("MZ38.TXT");
    // If the name were readable in the file, the checks below would prove nothing, so the test
    // stops here.
    ASSERT_EQ(stored.find("Jan"), std::string::npos);

    TfPozri v;
    v.LoadReport("MZ38.TXT");
    Run(v, [&](ScriptFrontEnd& s) {
        s.Then([&] { EXPECT_EQ(Shown(v, 1), "Jan Novák"_cp); });
        // Ctrl+Space adds a layer, Alt+Space takes it off again.
        s.Key(kCtrlCode + kVkSpace).Then([&] {
            // The viewer takes off one layer when it shows a line. With two layers in the file the
            // row stays unreadable.
            EXPECT_NE(Read("MZ38.TXT"), stored);
            EXPECT_NE(Shown(v, 1), "Jan Novák"_cp);
        });
        s.Key(kAltCode + kVkSpace).Then([&] {
            // Taking the added layer off gives back the same bytes, not just the same text.
            EXPECT_EQ(Read("MZ38.TXT"), stored);
            EXPECT_EQ(Shown(v, 1), "Jan Novák"_cp);
        });
        // A line written back is stored scrambled again.
        s.Key(kVkDown).Type("p");
    });
    v.Finish();
    // The switch outlives the viewer, so it is put back for the tests that follow.
    SetScrambleSwitch(false);
    const std::string after = Read("MZ38.TXT");
    // Each line takes 22 bytes, 20 characters and CR LF. Bytes 0 to 21 are row 1, which the edit
    // of row 2 must not touch.
    EXPECT_EQ(after.substr(0, 22), stored.substr(0, 22));
    // The text of row 2 starts at byte 22. P replaced its first letter with a form feed, which
    // leaves 9 characters, and 11 blanks fill the line to 20.
    EXPECT_EQ(UnscrambleText(after.substr(22, 20), ScrambleKey()), "\fetr Malý"_cp + std::string(11, ' '));
}

TEST_F(Viewer, ScrambleAllAddsAndUnscrambleAllRemovesOneLayer) {
    WriteReport("MZ38.txt", {"Jan Novák"_cp, "Petr"}, 20);
    const std::string plain = Read("MZ38.txt");
    // The switch is not turned on here: the report is written plain, and the layers come from the
    // calls below.
    SetScrambleKey(BuildScrambleKey());
    TfPozri v;
    v.LoadReport("MZ38.txt");
    v.ScrambleAll();
    const std::string once = Read("MZ38.txt");
    EXPECT_EQ(once.size(), plain.size());
    // Just the 20 characters of the first line are compared, without its line end.
    EXPECT_EQ(UnscrambleText(once.substr(0, 20), ScrambleKey()), plain.substr(0, 20));
    v.ScrambleAll();
    v.UnscrambleAll();
    // Two layers on and one off must equal one layer. The file is read while the viewer is still
    // open, so each call has to leave its result on disk when it returns.
    EXPECT_EQ(Read("MZ38.txt"), once);
    v.UnscrambleAll();
    EXPECT_EQ(Read("MZ38.txt"), plain);
    v.Finish();
}

TEST_F(Viewer, F1ShowsTheViewersHelpAndEscReturnsToTheReport) {
    WriteReport("prog/2/spool.hhh", {"Napoveda prohlizece", "F1 - napoveda"}, 30);
    WriteReport("MZ38.txt", {"a", "b", "c"}, 10);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    v.SetNoWrapSearch(true);
    // Down leaves row 1 before the help opens. The return to row 1 further on therefore shows that
    // the old position is not restored.
    rig.script.Key(kVkDown).Key(FunctionKey(1)).Then([&] {
        EXPECT_EQ(Shown(v, 1), "Napoveda prohlizece");
        EXPECT_EQ(v.ListBackground(), 0xC8C8FFu);
        // While the help is shown, the viewer keeps the name of the report it has to return to. An
        // empty name means that no help is open, and Esc then closes the viewer.
        EXPECT_EQ(v.RememberedReport(), "MZ38.txt");
    });
    // Esc goes back to the report at row 1; the viewer stays open.
    rig.script.Key(kVkEscape).Then([&] {
        EXPECT_EQ(rig.app.ActiveForm(), &v);
        EXPECT_EQ(Shown(v, 1), "a");
        EXPECT_EQ(v.GetCurrentRow(), 1);
        EXPECT_EQ(v.ListBackground(), 0xF0F0F0u);
        EXPECT_TRUE(v.RememberedReport().empty());
        EXPECT_EQ(v.ReportName(), "MZ38.txt");
    });
    // Esc on the report itself closes the viewer.
    rig.script.Key(kVkEscape);
    // ShowModal is called directly instead of through Run because the script already holds both
    // Esc keys, one for the help and one for the viewer.
    v.ShowModal();
    EXPECT_EQ(v.GetCurrentRow(), -1);
    EXPECT_TRUE(rig.script.Finished());
    v.Finish();
}

TEST_F(Viewer, TheMenuScramblesOnlyAfterACtrlRightClick) {
    WriteReport("MZ38.txt", {"a"}, 10);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    // Both items start disabled, so a plain opening of the menu cannot change the report.
    EXPECT_FALSE(v.Menu().Find("Zasifruj1")->Enabled());
    EXPECT_FALSE(v.Menu().Find("Desifruj1")->Enabled());
    Run(v, [&](ScriptFrontEnd& s) {
        // The click opens the menu too; Esc closes it.
        s.Click("sgRol", MouseButton::kRight, ShiftState::Ctrl()).Key(kVkEscape);
        // The menu is closed by now, and the items stay enabled.
        s.Then([&] {
            EXPECT_TRUE(v.Menu().Find("Zasifruj1")->Enabled());
            EXPECT_TRUE(v.Menu().Find("Desifruj1")->Enabled());
        });
    });
    v.Finish();
}

TEST_F(Viewer, MenuItemsDoWhatTheySay) {
    WriteReport("MZ38.txt", {"a"}, 10);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    // The switch lies outside the viewer and may have either value at the start. The test notes it
    // and clicks twice, so that it ends as it began.
    const bool before = SemicolonSwitch();
    v.Menu().Find("Stredniky1")->Click();
    EXPECT_EQ(SemicolonSwitch(), !before);
    // On is stored as "Ano" and off as an empty value.
    EXPECT_EQ(ParGet("sys.par", "stredniky"), before ? "" : "Ano");
    v.Menu().Find("Stredniky1")->Click();
    EXPECT_EQ(SemicolonSwitch(), before);

    // Neither item has its module here, so each leaves one message, compared below in the order of
    // the clicks.
    v.Menu().Find("Dph1")->Click();
    v.Menu().Find("Win1")->Click();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Chybí modul CALC"_cp, NotAvailableText("Překóduj do Win"_cp)}));

    ScopedModules modules;
    // The dialog is replaced by a handler that answers at once with a printer's name. The menu
    // item stores that name as the default printer.
    Modules().Register(handover::kPrinterDialog, []() -> std::optional<std::string> { return "HP LaserJet"; });
    v.Menu().Find("Nastaveni1")->Click();
    EXPECT_EQ(ParGet("sys.par", "TiskDefault"), "HP LaserJet");
    int stamped = 0;
    // The menu item calls the same handler as Shift+F10, and one click must call it once.
    Modules().Register(handover::kStampPrint, [&](TfPozri&) { ++stamped; });
    v.Menu().Find("Razitko1")->Click();
    EXPECT_EQ(stamped, 1);
    v.Finish();
}

}  // namespace
}  // namespace zido::testing
