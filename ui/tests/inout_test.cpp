// The file chooser: how a start path sets it up, what its list shows, the
// moves through the list, the name field, OK, Esc and the drive box.
#include <gtest/gtest.h>

#include <functional>

#include "choosers_fixture.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/form_layout.h"
#include "platform/forms/label.h"
#include "services/cp.h"
#include "ui/dialogs/DirDialX.h"
#include "ui/dialogs/InOut.h"

namespace zido {
namespace {

using forms::ScriptFrontEnd;
using testing::ChooserTest;
using Lines = std::vector<std::string>;

TEST(InOutRules, StartPaths) {
    struct Case {
        std::string_view start;
        std::string_view current;
        InOutStart expected;
    };
    const Case cases[] = {
        {"C:\\DATA\\*.*", "\\W\\", {"C:", "\\DATA\\", "*.*"}},
        {"*.txt", "\\W\\", {"", "\\W\\", "*.txt"}},
        {"*.txt", "\\W", {"", "\\W\\", "*.txt"}},
        {"*.txt", "D:\\W\\", {"D:", "\\W\\", "*.txt"}},
        {"C:*.txt", "\\W\\", {"C:", "\\", "*.txt"}},
        {"d:\\X\\JHvyk.dta", "\\W\\", {"d:", "\\X\\", "JHvyk.dta"}},
        {"C:\\", "\\W\\", {"C:", "\\", ""}},
        {"", "\\W\\", {"", "\\W\\", ""}},
        // A folder of this machine, as a data folder's address names it,
        // keeps its '/' and shows one separator before the name.
        {"/home/m/data/\\JHVYK????.dta", "\\W\\", {"", "/home/m/data/", "JHVYK????.dta"}},
        {"/home/m/data/JH.dta", "\\W\\", {"", "/home/m/data/", "JH.dta"}},
        {"*.txt", "/home/m/", {"", "/home/m/", "*.txt"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitInOutStart(c.start, c.current), c.expected) << c.start;
    const std::pair<std::string_view, std::string_view> parents[] = {
        {"\\sub\\deep\\", "\\sub\\"}, {"\\", "\\"}, {"/home/m/data/", "/home/m/"}, {"/home/m/data/sub\\", "/home/m/data/"},
    };
    for (const auto& [folder, parent] : parents) EXPECT_EQ(ParentFolder(folder), parent) << folder;
}

TEST(InOutRules, EntriesAndDrives) {
    const std::pair<std::string_view, EntryKind> kinds[] = {
        {"\\.", EntryKind::kRoot}, {"\\..", EntryKind::kUp}, {"\\DATA", EntryKind::kFolder},
        {"\\.git", EntryKind::kFolder}, {"A.TXT", EntryKind::kFile}, {"..", EntryKind::kFile},
    };
    for (const auto& [entry, kind] : kinds) EXPECT_EQ(KindOfEntry(entry), kind) << entry;
    EXPECT_EQ(DriveMaskItems(0b1101), (Lines{"A:", "C:", "D:"}));
    EXPECT_EQ(DriveMaskItems(1u << 25), (Lines{"Z:"}));
    EXPECT_TRUE(IsFileMask("*.txt"));
    EXPECT_TRUE(IsFileMask("MZ??.DTA"));
    EXPECT_FALSE(IsFileMask("MZ.DTA"));
}

class InOut : public ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        MapDrive('D', "d");
        for (const char* f : {"c/sub/deep", "c/Data", "notes.txt", "sub"}) Folder(f);
        Write("c/a.txt", "a");
        Write("c/z.csv", "z");
        Write("c/sub/x.txt", "x");
        Write("d/d.txt", "d");
        Write("a.txt", "a");
        Write("B.TXT", "bb");
        Write("c.csv", "c");
        Write("empty.txt", "");
    }

public:
    forms::ListBox& List() { return *fInOut().Find<forms::ListBox>("ListBox1"); }
    forms::Cell Line(int line) { return LineCell(fInOut(), List(), line); }
    std::string Shown() { return fInOut().Find<forms::Label>("Label5")->Caption(); }
};

TEST_F(InOut, MaskListsOnlyTheMatchingFilesAndFoldersOfTheCurrentFolder) {
    fInOut().Prepare("Urči soubor CSV"_cp, "*.txt");
    EXPECT_EQ(fInOut().Drive(), "");
    EXPECT_EQ(fInOut().Folder(), ProgramCurrentFolder());
    EXPECT_EQ(fInOut().FileName(), "*.txt");
    // An empty file is not offered.
    EXPECT_EQ(List().Items(), (Lines{"\\notes.txt", "a.txt", "B.TXT"}));
    rig_.script.Then([&] {
        EXPECT_TRUE(rig_.script.Shows("Urči soubor CSV"_cp));
        // The folder and mask, broken into the label's rows inside the
        // window's frame.
        EXPECT_EQ(Shown(), ProgramCurrentFolder() + "*.txt");
        const forms::FormPlacement place = rig_.app.PlacementOf(fInOut());
        const forms::CellRect cells = place.CellsOf(*fInOut().Find<forms::Label>("Label5"));
        EXPECT_LE(cells.col + cells.cols, place.Client().col + place.Client().cols);
        const std::vector<std::string> lines = forms::WrapLines(Shown(), cells.cols);
        for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(cells.rows); ++i)
            EXPECT_EQ(rig_.script.Row(cells.row + static_cast<int>(i)).substr(static_cast<std::size_t>(cells.col), lines[i].size()),
                      lines[i])
                << rig_.script.ScreenText();
        EXPECT_TRUE(List().Focused());
    });
    rig_.script.Key(forms::kVkEscape);
    fInOut().ShowModal();
    EXPECT_FALSE(fInOut().Confirmed());
}

TEST_F(InOut, EveryNameMaskListsTheFoldersFirstWithTheRootAndTheParent) {
    fInOut().Prepare("Vyber novou sestavu", "C:\\*.*");
    EXPECT_EQ(List().Items(), (Lines{"\\.", "\\..", "\\Data", "\\sub", "a.txt", "z.csv"}));
    EXPECT_EQ(fInOut().Drives(), (1u << 2) | (1u << 3));
    EXPECT_EQ(fInOut().Find<forms::ComboBox>("ComboBox1")->Items(), (Lines{"C:", "D:"}));
    EXPECT_EQ(fInOut().FullName(), "C:\\*.*");
    EXPECT_EQ(Shown(), "C:\\*.*");
}

TEST_F(InOut, MovesAndAnswers) {
    using forms::kVkDown;
    using forms::kVkEscape;
    using forms::kVkReturn;
    auto downs = [](ScriptFrontEnd& s, int n) -> ScriptFrontEnd& {
        for (int i = 0; i < n; ++i) s.Key(kVkDown);
        return s;
    };
    struct Case {
        const char* what;
        std::string_view start;
        std::function<void(ScriptFrontEnd&, InOut&)> script;
        std::string_view folder;
        std::string_view name;
        bool confirmed;
        std::string_view full;
    };
    // The root of C lists "\.", "\..", "\Data", "\sub", "a.txt", "z.csv";
    // "\sub" lists "\.", "\..", "\deep", "x.txt".
    const Case cases[] = {
        {"\"\\..\" in the root stays in the root", "C:\\*.*",
         [&](ScriptFrontEnd& s, InOut&) { downs(s, 2).Key(kVkReturn).Key(kVkEscape); }, "\\", "*.*", false,
         "C:\\*.*"},
        {"Enter on a folder goes into it", "C:\\*.*",
         [&](ScriptFrontEnd& s, InOut& t) {
             downs(s, 4).Key(kVkReturn).Then([&t] {
                 EXPECT_EQ(t.List().Items(), (Lines{"\\.", "\\..", "\\deep", "x.txt"}));
                 EXPECT_EQ(t.Shown(), "C:\\sub\\*.*");
             });
             s.Key(kVkEscape);
         },
         "\\sub\\", "*.*", false, "C:\\sub\\*.*"},
        {"\"\\..\" goes one level up", "C:\\sub\\deep\\*.*",
         [&](ScriptFrontEnd& s, InOut&) { downs(s, 2).Key(kVkReturn).Key(kVkEscape); }, "\\sub\\", "*.*", false,
         "C:\\sub\\*.*"},
        {"Enter on the first entry acts too", "C:\\sub\\*.*",
         [&](ScriptFrontEnd& s, InOut&) { downs(s, 1).Key(kVkReturn).Key(kVkEscape); }, "\\", "*.*", false,
         "C:\\*.*"},
        {"a double click on the first entry acts", "C:\\sub\\*.*",
         [&](ScriptFrontEnd& s, InOut& t) { s.DoubleClickCell(t.Line(0)).Key(kVkEscape); }, "\\", "*.*", false,
         "C:\\*.*"},
        {"a double click on a folder", "C:\\*.*",
         [&](ScriptFrontEnd& s, InOut& t) { s.DoubleClickCell(t.Line(2)).Key(kVkEscape); }, "\\Data\\", "*.*", false,
         "C:\\Data\\*.*"},
        {"a single click does nothing", "C:\\*.*",
         [&](ScriptFrontEnd& s, InOut& t) { s.ClickCell(t.Line(3)).Key(kVkEscape); }, "\\", "*.*", false, "C:\\*.*"},
        {"a file by Enter, then OK", "C:\\*.*",
         [&](ScriptFrontEnd& s, InOut& t) {
             downs(s, 5).Key(kVkReturn).Then([&t] { EXPECT_EQ(t.Shown(), "C:\\a.txt"); });
             s.Click("Button1");
         },
         "\\", "a.txt", true, "C:\\a.txt"},
        {"OK with an empty file name closes unconfirmed", "C:\\",
         [&](ScriptFrontEnd& s, InOut&) { s.Click("Button1"); }, "\\", "", false, "C:\\"},
        {"OK with a typed mask narrows the list and stays", "C:\\",
         [&](ScriptFrontEnd& s, InOut& t) {
             s.Click("eSoub").Type("*.csv").Click("Button1").Then([&t] {
                 EXPECT_EQ(t.List().Items(), (Lines{"z.csv"}));
             });
             s.Key(kVkEscape);
         },
         "\\", "*.csv", false, "C:\\*.csv"},
        {"Enter with nothing chosen takes the lone file the list marks", "C:\\*.csv",
         [&](ScriptFrontEnd& s, InOut& t) {
             s.Key(kVkReturn).Then([&t] { EXPECT_EQ(t.Shown(), "C:\\z.csv"); });
             s.Click("Button1");
         },
         "\\", "z.csv", true, "C:\\z.csv"},
        {"OK takes the lone file the list marks", "C:\\*.csv", [&](ScriptFrontEnd& s, InOut&) { s.Click("Button1"); },
         "\\", "z.csv", true, "C:\\z.csv"},
        {"OK takes the file chosen in the list", "C:\\*.*",
         [&](ScriptFrontEnd& s, InOut&) { downs(s, 6).Click("Button1"); }, "\\", "z.csv", true, "C:\\z.csv"},
        {"OK with a folder marked takes nothing", "C:\\*.*",
         [&](ScriptFrontEnd& s, InOut&) { s.Click("Button1").Key(kVkEscape); },
         "\\", "*.*", false, "C:\\*.*"},
        {"Enter with nothing chosen acts on the first entry", "C:\\sub\\*.*",
         [&](ScriptFrontEnd& s, InOut&) { s.Key(kVkReturn).Key(kVkEscape); }, "\\", "*.*", false, "C:\\*.*"},
        {"a typed name confirmed by Enter", "C:\\",
         [&](ScriptFrontEnd& s, InOut&) { s.Click("eSoub").Type("nový.txt"_cp).Key(kVkReturn); }, "\\",
         "nový.txt"_cpv, true, "C:\\nový.txt"_cpv},
        {"Enter on an empty name closes unconfirmed", "C:\\",
         [&](ScriptFrontEnd& s, InOut&) { s.Click("eSoub").Key(kVkReturn); }, "\\", "", false, "C:\\"},
        {"a typed mask and Enter narrow the list", "C:\\",
         [&](ScriptFrontEnd& s, InOut& t) {
             s.Click("eSoub").Type("*.csv").Key(kVkReturn).Then([&t] {
                 EXPECT_EQ(t.List().Items(), (Lines{"z.csv"}));
             });
             s.Key(kVkEscape);
         },
         "\\", "*.csv", false, "C:\\*.csv"},
        {"leaving the name field narrows the list", "C:\\",
         [&](ScriptFrontEnd& s, InOut& t) {
             s.Click("eSoub").Type("*.txt").Key(forms::kVkTab).Then([&t] {
                 EXPECT_EQ(t.List().Items(), (Lines{"a.txt"}));
             });
             s.Key(kVkEscape);
         },
         "\\", "*.txt", false, "C:\\*.txt"},
        {"leaving the folder field lists the folder", "C:\\*.*",
         [&](ScriptFrontEnd& s, InOut& t) {
             s.Click("ePath").Then([] { fInOut().Find<forms::Edit>("ePath")->SetText("\\sub"); });
             s.Key(forms::kVkTab).Then([&t] {
                 EXPECT_EQ(t.List().Items(), (Lines{"\\.", "\\..", "\\deep", "x.txt"}));
             });
             s.Key(kVkEscape);
         },
         "\\sub\\", "*.*", false, "C:\\sub\\*.*"},
        {"another drive from the drive box", "C:\\sub\\*.*",
         [&](ScriptFrontEnd& s, InOut& t) {
             s.Then([] { fInOut().Find<forms::ComboBox>("ComboBox1")->SetFocus(); }).Key(kVkDown).Then([&t] {
                 EXPECT_EQ(t.List().Items(), (Lines{"\\.", "\\..", "d.txt"}));
                 EXPECT_TRUE(t.List().Focused());
             });
             s.Key(kVkEscape);
         },
         "\\", "*.*", false, "D:\\*.*"},
        {"passing through the drive box keeps the folder", "C:\\sub\\*.*",
         [&](ScriptFrontEnd& s, InOut&) {
             s.Then([] { fInOut().Find<forms::ComboBox>("ComboBox1")->SetFocus(); }).Key(forms::kVkTab);
             s.Key(kVkEscape);
         },
         "\\sub\\", "*.*", false, "C:\\sub\\*.*"},
        {"close box", "C:\\*.*", [&](ScriptFrontEnd& s, InOut&) { s.CloseWindow(); }, "\\", "*.*", false,
         "C:\\*.*"},
    };
    for (const Case& c : cases) {
        fInOut().Prepare("Urči, kam úsek zapsat (.TXT)"_cp, c.start);
        c.script(rig_.script, *this);
        fInOut().ShowModal();
        EXPECT_EQ(fInOut().Folder(), c.folder) << c.what;
        EXPECT_EQ(fInOut().FileName(), c.name) << c.what;
        EXPECT_EQ(fInOut().Confirmed(), c.confirmed) << c.what;
        EXPECT_EQ(fInOut().FullName(), c.full) << c.what;
        EXPECT_TRUE(rig_.script.Finished()) << c.what;
    }
}

// The unified report's item files, more than the list shows at once: the
// list has the focus from the start, marks what lies beyond its rows and
// follows the arrows to the last file, which Enter chooses and OK confirms.
TEST_F(InOut, ALongListScrollsWithItsMarksToTheLastFile) {
    std::vector<std::string> files;
    for (int month = 0; month < 23; ++month) {
        char name[32];
        std::snprintf(name, sizeof name, "JHVyk%02d%02d.dta", 25 + month / 12, month % 12 + 1);
        files.push_back(name);
        Write(std::string("c/") + name, "x");
    }
    rig_.script.Resize({80, 24});
    fInOut().Prepare("Urči výkaz JHvyk.dta"_cp, "C:\\JHVYK????.dta");
    ASSERT_EQ(List().Items(), files);
    forms::CellRect cells;
    // The mark in the list's last column on its first or last row.
    const auto mark = [&](int row) {
        return rig_.script.Row(cells.row + row).substr(static_cast<std::size_t>(cells.col + cells.cols - 1), 1);
    };
    rig_.script.Then([&] {
        cells = rig_.app.PlacementOf(fInOut()).CellsOf(List());
        ASSERT_LT(cells.rows, 23);
        EXPECT_TRUE(List().Focused());
        // Nothing chosen yet: the first row shows where the arrows start.
        EXPECT_TRUE(rig_.script.StyleAt({cells.col, cells.row}).underline);
        EXPECT_EQ(mark(0), " ") << rig_.script.ScreenText();
        EXPECT_EQ(mark(cells.rows - 1), "v") << rig_.script.ScreenText();
    });
    for (int i = 0; i < 23; ++i) rig_.script.Key(forms::kVkDown);
    rig_.script.Then([&] {
        EXPECT_EQ(List().Text(), files.back());
        EXPECT_EQ(rig_.script.Row(cells.row + cells.rows - 1).substr(static_cast<std::size_t>(cells.col), 13), files.back());
        EXPECT_EQ(mark(0), "^") << rig_.script.ScreenText();
        EXPECT_EQ(mark(cells.rows - 1), " ") << rig_.script.ScreenText();
    });
    rig_.script.Key(forms::kVkReturn).Then([&] { EXPECT_EQ(Shown(), "C:\\" + files.back()); });
    rig_.script.Key(forms::kVkTab).Key(forms::kVkReturn);
    fInOut().ShowModal();
    EXPECT_TRUE(fInOut().Confirmed());
    EXPECT_EQ(fInOut().FullName(), "C:\\" + files.back());
}

}  // namespace
}  // namespace zido
