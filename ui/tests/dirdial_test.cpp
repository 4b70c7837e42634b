// The folder choosers: where a start path puts them, what their lists show,
// the paths they give back on OK, Esc and the close box, and the drive test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "choosers_fixture.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/label.h"
#include "services/cp.h"
#include "ui/dialogs/DirDial.h"
#include "ui/dialogs/DirDialX.h"

namespace zido {
namespace {

using forms::ScriptFrontEnd;
using testing::ChooserTest;

// A start path is cut into a drive letter and a folder. The letter keeps the case it was typed in,
// and a start without one falls to a lower-case "c". The EmptyStartPath value shows its effect
// where no folder is left after the drive: "e:" under kRoot becomes "\\", while "" under kKeep
// stays empty.
TEST(FolderRules, StartPaths) {
    struct Case {
        std::string_view start;
        EmptyStartPath empty;
        FolderStart expected;
    };
    const Case cases[] = {
        {"D:\\or3\\", EmptyStartPath::kKeep, {"D", "\\or3\\"}},
        {"\\or3\\", EmptyStartPath::kKeep, {"c", "\\or3\\"}},
        {"", EmptyStartPath::kRoot, {"c", "\\"}},
        {"", EmptyStartPath::kKeep, {"c", ""}},
        {"e:", EmptyStartPath::kRoot, {"e", "\\"}},
        {"F:\\DATA", EmptyStartPath::kRoot, {"F", "\\DATA"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitFolderStart(c.start, c.empty), c.expected) << c.start;
}

// One table drives two functions, chosen by whether the line field is empty.
TEST(FolderRules, PathsAfterOkAndAfterOpeningALine) {
    struct Case {
        std::string_view path;
        std::string_view line;  // empty: the path completed for OK on drive D
        std::string_view expected;
    };
    // Opening ".." drops the last folder ("\\A\\B\\" gives "\\A\\") and stays put at the root,
    // while "." goes straight to the root from any depth. A name is appended with a closing
    // backslash, and a missing separator is put in first, so "\\A" and "\\A\\" both give
    // "\\A\\MZ7\\".
    const Case cases[] = {
        {"\\or3\\", "", "D:\\or3\\"},
        {"\\or3\\MZ7", "", "D:\\or3\\MZ7\\"},
        {"", "", "D:\\"},
        {"\\A\\B\\", "..", "\\A\\"},
        {"\\A\\", "..", "\\"},
        {"\\", "..", "\\"},
        {"\\A\\B\\", ".", "\\"},
        {"\\A\\", "MZ7", "\\A\\MZ7\\"},
        {"\\A", "MZ7", "\\A\\MZ7\\"},
    };
    for (const Case& c : cases) {
        std::string got = c.line.empty() ? CompleteFolderPath("D", c.path) : OpenFolderLine(c.path, c.line);
        EXPECT_EQ(got, c.expected) << c.path << " " << c.line;
    }
}

class DirDialogX : public ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        MapDrive('D', "d");
        // The names are in mixed case and out of order, so the lists prove both the upper-casing
        // and the sorting. "d/other" lies beside or3 and must stay out of its list; "c/or3/uc1"
        // gives drive C a list that differs from drive D's.
        for (const char* f : {"d/or3/mz7", "d/or3/Abc", "d/or3/zz", "d/other", "c/or3/uc1"}) Folder(f);
    }
public:
    // These are public because the script lambdas in the tests reach them through a DirDialogX&,
    // and C++ refuses protected members through a base reference even inside a derived test class.
    forms::ListBox& List() { return *fDirDialogX().Find<forms::ListBox>("ListBox1"); }
    forms::ComboBox& Drives() { return *fDirDialogX().Find<forms::ComboBox>("DriveComboBox1"); }
};

TEST_F(DirDialogX, ListsTheSubfoldersOfOr3AndShowsThePath) {
    // The steps are queued before the chooser is called and run while its window is open; the
    // closing Esc is what lets the call return.
    rig_.script.Then([&] {
        EXPECT_EQ(List().Items(), (std::vector<std::string>{"ABC", "MZ7", "ZZ"}));
        EXPECT_TRUE(rig_.script.Shows("D:\\or3\\"));
        EXPECT_TRUE(rig_.script.Shows("Klikněte na jednu složku dejte OK"_cp));
        EXPECT_TRUE(rig_.script.Shows("Vybraná složka:"_cp));
        EXPECT_EQ(Drives().Items(), (std::vector<std::string>{"c:", "d:"}));
        EXPECT_EQ(Drives().Text(), "d:");
        EXPECT_EQ(fDirDialogX().Find<forms::Label>("Label2")->Color(), 0xC8C8FFu);
    });
    rig_.script.Key(forms::kVkEscape);
    fDirDialogX().ChooseSubfolder("Klikněte na jednu složku dejte OK"_cp, "D:\\or3\\");
}

// OK yields a full path with the drive and a closing backslash. Esc and the close box report false
// and leave Path() without the drive, yet a line marked before still counts: Down on ABC and then
// Esc leaves "\\or3\\ABC\\".
TEST_F(DirDialogX, AnswersAndPaths) {
    struct Case {
        const char* what;
        std::string_view start;
        std::function<void(ScriptFrontEnd&, DirDialogX&)> script;
        bool confirmed;
        std::string_view path;
    };
    const Case cases[] = {
        {"OK without a click", "D:\\or3\\", [](ScriptFrontEnd& s, DirDialogX&) { s.Click("Button1"); }, true,
         "D:\\or3\\"},
        {"a click on MZ7, then OK", "D:\\or3\\",
         [](ScriptFrontEnd& s, DirDialogX& t) {
             // Lines count from 0, so 1 is MZ7 in ABC, MZ7, ZZ. LineCell is called while the
             // script is being queued, before the chooser is opened for this case.
             s.ClickCell(t.LineCell(fDirDialogX(), t.List(), 1)).Click("Button1");
         },
         true, "D:\\or3\\MZ7\\"},
        {"arrow keys walk the list", "D:\\or3\\",
         [](ScriptFrontEnd& s, DirDialogX&) { s.Key(forms::kVkDown).Key(forms::kVkDown).Key(forms::kVkDown).Click("Button1"); },
         true, "D:\\or3\\ZZ\\"},
        {"Esc", "D:\\or3\\", [](ScriptFrontEnd& s, DirDialogX&) { s.Key(forms::kVkEscape); }, false, "\\or3\\"},
        {"Esc after a click", "D:\\or3\\",
         [](ScriptFrontEnd& s, DirDialogX&) { s.Key(forms::kVkDown).Key(forms::kVkEscape); }, false, "\\or3\\ABC\\"},
        {"close box", "D:\\or3\\", [](ScriptFrontEnd& s, DirDialogX&) { s.CloseWindow(); }, false, "\\or3\\"},
        {"no drive in the start path", "\\or3\\", [](ScriptFrontEnd& s, DirDialogX&) { s.Click("Button1"); }, true,
         "c:\\or3\\"},
    };
    for (const Case& c : cases) {
        c.script(rig_.script, *this);
        EXPECT_EQ(fDirDialogX().ChooseSubfolder("Urči složku "_cp, c.start), c.confirmed) << c.what;
        EXPECT_EQ(fDirDialogX().Confirmed(), c.confirmed) << c.what;
        EXPECT_EQ(fDirDialogX().Path(), c.path) << c.what;
        // All cases share one script, so a step left over here would be played into the next
        // case's window.
        EXPECT_TRUE(rig_.script.Finished()) << c.what;
    }
}

// A chosen drive is tried before the chooser moves to it. If the trial fails, a message appears
// and the drive, the list and the drive box all stay on D. The expected letter tells the two
// apart: a lower-case one comes from a successful change, the upper-case "D" from the start path.
TEST_F(DirDialogX, DriveChangeIsTestedFirst) {
    MapDrive('E', "e");
    Folder("e/or3/mz9");
    // /proc serves as a drive on which no file can be created. Where it does not exist, F is not
    // mapped and the case that moves two lines down is skipped.
    bool proc = std::filesystem::is_directory("/proc");
    if (proc) MapDriveTo('F', "/proc");
    // Somebody's file of the test file's name stays as it was.
    Write("c/a.a", "keep");
    struct Case {
        const char* what;
        int moves;  // in the drop-down list c:, d:, e:, f: from d:
        std::function<void()> before;
        std::vector<std::string> messages;
        std::string_view drive;
        std::vector<std::string> list;
    };
    // The order matters: the last case deletes the folder behind drive E, which the second case
    // still needs.
    const Case cases[] = {
        {"drive C, where a file a.a is", -1, [] {}, {}, "c", {"UC1"}},
        {"another drive that can be written", 1, [] {}, {}, "e", {"MZ9"}},
        {"a drive that cannot be written", 2, [] {}, {"V této jednotce došlo k chybě 2"_cp}, "D",
         {"ABC", "MZ7", "ZZ"}},
        {"a drive that went away", 1, [&] { std::filesystem::remove_all(dir_ / "e"); },
         {"Tato jednotka není připojena"_cp}, "D", {"ABC", "MZ7", "ZZ"}},
    };
    for (const Case& c : cases) {
        if (c.moves == 2 && !proc) continue;
        // Messages pile up over the whole test, so each case has to start from none.
        messages_.clear();
        // The preparation runs inside the open window, so a drive removed here was still present
        // when the chooser opened. The focus then goes to the drive box, because the F4 and arrow
        // keys that follow are meant for it.
        rig_.script.Then([&] {
            c.before();
            Drives().SetFocus();
        });
        rig_.script.Key(forms::FunctionKey(4));
        for (int i = 0; i < std::abs(c.moves); ++i) rig_.script.Key(c.moves > 0 ? forms::kVkDown : forms::kVkUp);
        rig_.script.Key(forms::kVkReturn).Then([&] {
            EXPECT_EQ(fDirDialogX().Drive(), c.drive) << c.what;
            EXPECT_EQ(List().Items(), c.list) << c.what;
            EXPECT_EQ(Drives().Text(), DriveBoxItem(c.drive)) << c.what;
        });
        rig_.script.Key(forms::kVkEscape);
        EXPECT_FALSE(fDirDialogX().ChooseSubfolder("Urči složku "_cp, "D:\\or3\\")) << c.what;
        EXPECT_EQ(messages_.messages(), c.messages) << c.what;
        EXPECT_TRUE(rig_.script.Finished()) << c.what;
    }
    // The drive test must neither overwrite nor delete a file a.a that was there before, and must
    // leave nothing new beside it.
    EXPECT_EQ(Read("c/a.a"), "keep");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / "c")) left.push_back(e.path().filename().string());
    // directory_iterator gives entries in no fixed order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.a", "or3"}));
}

// A writable drive gives 0; an unmapped letter and an empty one give the same code. The trial must
// also clean up after itself, so no a.a may remain on drive E.
TEST_F(DirDialogX, DriveTestCodes) {
    MapDrive('E', "e");
    EXPECT_EQ(TestDrive("e"), 0);
    EXPECT_EQ(TestDrive("Q"), kErrDriveNotReady);
    EXPECT_EQ(TestDrive(""), kErrDriveNotReady);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "e" / "a.a"));
    EXPECT_EQ(DriveTestMessage(19), "V této jednotce došlo k chybě 19"_cp);
}

class DirDialog : public ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        // "!x" sorts before ".", so in the root the dot lines are not the first ones; tests that
        // count lines depend on this.
        for (const char* f : {"c/Zaloha", "c/export/2026", "c/export/2025", "c/!x"}) Folder(f);
    }
public:
    forms::ListBox& List() { return *fDirDialog().Find<forms::ListBox>("ListBox1"); }
    std::string PathLabel() { return fDirDialog().Find<forms::Label>("Label2")->Caption(); }
};

// Even the root lists "." and "..". The label shows the drive, while Path() holds only the folder,
// both while the window is open and after Esc.
TEST_F(DirDialog, EmptyStartListsTheRootOfDriveC) {
    rig_.script.Then([&] {
        EXPECT_EQ(List().Items(), (std::vector<std::string>{"!X", ".", "..", "EXPORT", "ZALOHA"}));
        EXPECT_EQ(PathLabel(), "c:\\");
        EXPECT_EQ(fDirDialog().Drive(), "c");
        EXPECT_EQ(fDirDialog().Path(), "\\");
    });
    rig_.script.Key(forms::kVkEscape);
    EXPECT_FALSE(ChooseFolder("Urči složku "_cp, ""));
    EXPECT_EQ(fDirDialog().Path(), "\\");
}

TEST_F(DirDialog, BrowsingAndAnswers) {
    using forms::kVkDown;
    using forms::kVkReturn;
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&, DirDialog&)> script;
        bool confirmed;
        std::string_view path;
    };
    // The root lists "!X", ".", "..", "EXPORT", "ZALOHA"; EXPORT lists ".", "..", "2025", "2026".
    const Case cases[] = {
        {"OK at once", [](ScriptFrontEnd& s, DirDialog&) { s.Click("Button1"); }, true, "c:\\"},
        {"a marked folder is taken by OK",
         [](ScriptFrontEnd& s, DirDialog& t) {
             // Four presses pass "!X", "." and ".." and stop on EXPORT. It is only marked, yet OK
             // takes it and completes the path.
             s.Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkDown).Then([&t] {
                 EXPECT_EQ(t.PathLabel(), "c:\\EXPORT");
             });
             s.Click("Button1");
         },
         true, "c:\\EXPORT\\"},
        {"Enter opens a folder",
         [](ScriptFrontEnd& s, DirDialog& t) {
             s.Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkReturn).Then([&t] {
                 EXPECT_EQ(t.List().Items(), (std::vector<std::string>{".", "..", "2025", "2026"}));
                 EXPECT_EQ(t.PathLabel(), "c:\\EXPORT\\");
             });
             // Counting starts afresh in the new list: ".", "..", "2025", then "2026" on the
             // fourth press.
             s.Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkDown).Click("Button1");
         },
         true, "c:\\EXPORT\\2026\\"},
        {"a double click opens a folder, \"..\" goes back",
         [](ScriptFrontEnd& s, DirDialog& t) {
             s.DoubleClickCell(t.LineCell(fDirDialog(), t.List(), 3)).Then([&t] {
                 EXPECT_EQ(t.PathLabel(), "c:\\EXPORT\\");
             });
             s.DoubleClickCell(t.LineCell(fDirDialog(), t.List(), 1)).Click("Button1");
         },
         true, "c:\\"},
        {"\".\" goes to the root",
         [](ScriptFrontEnd& s, DirDialog& t) {
             s.DoubleClickCell(t.LineCell(fDirDialog(), t.List(), 3));
             // The same line number 3 now means 2026, since the first double click has already
             // replaced the root's list with EXPORT's.
             s.DoubleClickCell(t.LineCell(fDirDialog(), t.List(), 3)).Then([&t] {
                 EXPECT_EQ(t.PathLabel(), "c:\\EXPORT\\2026\\");
             });
             s.DoubleClickCell(t.LineCell(fDirDialog(), t.List(), 0)).Click("Button1");
         },
         true, "c:\\"},
        {"\".\" and \"..\" marked are not taken",
         [](ScriptFrontEnd& s, DirDialog&) { s.Key(kVkDown).Key(kVkDown).Key(kVkDown).Click("Button1"); }, true,
         "c:\\"},
        {"Esc after opening a folder",
         [](ScriptFrontEnd& s, DirDialog& t) {
             s.DoubleClickCell(t.LineCell(fDirDialog(), t.List(), 3)).Key(forms::kVkEscape);
         },
         false, "\\EXPORT\\"},
        {"close box", [](ScriptFrontEnd& s, DirDialog&) { s.CloseWindow(); }, false, "\\"},
    };
    for (const Case& c : cases) {
        c.script(rig_.script, *this);
        // The empty start puts every case back in the root, wherever the previous one ended: after
        // Esc has left "\\EXPORT\\", the close box case still expects "\\".
        EXPECT_EQ(ChooseFolder("Urči složku "_cp, ""), c.confirmed) << c.what;
        EXPECT_EQ(fDirDialog().Path(), c.path) << c.what;
        EXPECT_TRUE(rig_.script.Finished()) << c.what;
    }
}

// The start folder is opened at once, and with nothing marked OK returns it spelled as it was
// given, "C:\\export\\", not in the upper case of the lists.
TEST_F(DirDialog, StartPathWithAFolder) {
    rig_.script.Then([&] { EXPECT_EQ(List().Items(), (std::vector<std::string>{".", "..", "2025", "2026"})); })
        .Click("Button1");
    EXPECT_TRUE(ChooseFolder("Urči složku "_cp, "C:\\export\\"));
    EXPECT_EQ(fDirDialog().Path(), "C:\\export\\");
}

}  // namespace
}  // namespace zido
