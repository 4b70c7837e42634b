// The print-font window through the script front end.
#include "ui/dialogs/UprFontu.h"

#include <gtest/gtest.h>

#include <string>

#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/cp.h"
#include "ui/tests/dialog_fixture.h"

namespace zido {
namespace {

using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::kVkTab;
using testing::DialogTest;

TEST(PrintFontSize, KeptOnlyFrom9To99) {
    const std::pair<const char*, const char*> cases[] = {
        {"8", ""}, {"100", ""}, {" 1 2", "12"}, {"9", "9"}, {"99", "99"}, {"09", "09"},
        {"1a", ""}, {"", ""}, {"-9", ""}, {"   ", ""},
    };
    for (const auto& [typed, kept] : cases) EXPECT_EQ(CheckedFontSize(typed), kept) << typed;
}

// A font file as installed: all keys of the logical font, over 200 bytes.
std::string FontFile(int height, int width, const char* face) {
    // Tests compare whole files with this text, so the order of the keys, the blanks round the
    // colons and the CR LF ends all count.
    return "Height : " + std::to_string(height) + "\r\nWidth : " + std::to_string(width) +
           "\r\nEscapement : 0\r\nOrientation : 0\r\nWeight : 400\r\nItalic : 0\r\nUnderline : 0\r\n"
           "StrikeOut : 0\r\nCharset : 238\r\nOutPrecision : 3\r\nClipPrecision : 2\r\nQuality : 1\r\n"
           "PitchAndFamily : 49\r\nFaceName : " + face + "\r\n";
}

class PrintFonts : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Write("prog.adr", ProgramFolder("prog"));
        // The three files differ in height and width, so Shown() tells which of them the window
        // has loaded.
        Write("prog/2/norm.fnt", FontFile(50, 25, "Courier New"));
        Write("prog/2/12zn.fnt", FontFile(42, 20, "Courier New"));
        Write("prog/2/cond.fnt", FontFile(33, 15, "Lucida Console"));
    }
    // What the window shows: height, width, face.
    std::string Shown() const {
        const TfFontyTisky& w = fFontyTisky();
        return w.Edit1.Text() + "/" + w.Edit2.Text() + "/" + w.Edit3.Text();
    }
};

TEST_F(PrintFonts, TheFilesComeFromTheProgramFolderFirst) {
    // Guards the copy check below: a norm.fnt already lying in the working folder would prove
    // nothing about the program folder.
    ASSERT_FALSE(Exists("norm.fnt"));
    rig_.script
        .Then([&] {
            EXPECT_TRUE(rig_.script.Shows("Nastavení velikosti fontů pro tisky"_cp));
            EXPECT_TRUE(rig_.script.Shows(" 80 zn/řádek"_cp));
            EXPECT_EQ(Shown(), "50/25/Courier New");
        })
        .Key(kVkEscape);
    fFontyTisky().ShowModal();
    // One showing copies all three files unchanged, although the window displayed just the first.
    EXPECT_EQ(Read("norm.fnt"), FontFile(50, 25, "Courier New"));
    EXPECT_EQ(Read("12zn.fnt"), FontFile(42, 20, "Courier New"));
    EXPECT_EQ(Read("cond.fnt"), FontFile(33, 15, "Lucida Console"));

    // A working folder whose files are set up keeps them.
    ResetKeyFiles();
    Write("norm.fnt", FontFile(60, 30, "Arial"));
    rig_.script.Then([&] { EXPECT_EQ(Shown(), "60/30/Arial"); }).Key(kVkEscape);
    fFontyTisky().ShowModal();
    EXPECT_EQ(Read("norm.fnt"), FontFile(60, 30, "Arial"));
}

TEST_F(PrintFonts, ASizeOutsideTheLimitsIsNotStored) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // 8 and 100 lie just outside the limits, so the delivered height 50 stays; " 1 2" loses its
    // blanks and is stored as 12.
    const Case cases[] = {{"8", "50"}, {"100", "50"}, {" 1 2", "12"}, {"99", "99"}};
    for (const Case& c : cases) {
        ResetKeyFiles();
        // With the file gone, the next showing copies 50/25 again, so a height stored by one case
        // cannot satisfy the next.
        std::filesystem::remove(dir_ / "norm.fnt");
        // The window keeps the field it was left in; the height is chosen here.
        rig_.script.Then([] { fFontyTisky().Edit1.SetFocus(); }).Type(c.typed).Key(kVkTab).Key(kVkEscape);
        fFontyTisky().ShowModal();
        EXPECT_EQ(ParGet("norm.fnt", "Height"), c.stored) << c.typed;
        EXPECT_EQ(ParGet("norm.fnt", "Width"), "25") << c.typed;
        EXPECT_EQ(ParGet("norm.fnt", "Weight"), "400") << c.typed;
    }
}

TEST_F(PrintFonts, ChangingTheDensityStoresTheEditsOfTheOneShown) {
    // The window keeps the field it was left in; this use starts at the combo box.
    rig_.script.Then([] { fFontyTisky().ComboBox1.SetFocus(); })
        .Key(kVkTab)
        .Key(kVkTab)
        .Key(kVkTab)
        .Type("30")  // the width of the 80-character font
        .Key(kVkTab)   // round to the combo box
        .Key(kVkDown)  // "100 zn/řádek"
        .Then([&] {
            EXPECT_EQ(fFontyTisky().ComboBox1.Text(), "100 zn/řádek"_cp);
            EXPECT_EQ(Shown(), "42/20/Courier New");
            // The edit must reach norm.fnt before the values of 12zn.fnt fill the same fields;
            // stored later, the 30 would be lost or land in the wrong file.
            EXPECT_EQ(ParGet("norm.fnt", "Width"), "30");
        })
        .Key(kVkDown)
        .Then([&] { EXPECT_EQ(Shown(), "33/15/Lucida Console"); })
        .Key(kVkEscape);
    fFontyTisky().ShowModal();
    // Read looks at the file on disk, so values still held by the key files are written out first.
    ParFlush();
    EXPECT_EQ(Read("norm.fnt"), FontFile(50, 30, "Courier New"));
    EXPECT_EQ(Read("12zn.fnt"), FontFile(42, 20, "Courier New"));
    EXPECT_EQ(Read("cond.fnt"), FontFile(33, 15, "Lucida Console"));
}

TEST_F(PrintFonts, TheFaceComesFromTheFontDialog) {
    std::vector<std::string> asked;
    // The handler below captures this by reference, so resetting it later turns the same dialog
    // into a cancelled one.
    std::optional<forms::Font> answer = forms::Font{"Consolas", 10};
    ScopedModules modules;
    Modules().Register(handover::kFontDialog, [&](const forms::Font& start) {
        asked.push_back(start.name);
        return answer;
    });
    rig_.script.Then([] { fFontyTisky().ComboBox1.SetFocus(); })
        .Key(kVkTab)
        .Key(kVkReturn)
        .Then([&] { EXPECT_EQ(Shown(), "50/25/Consolas"); })
        .Key(kVkEscape);
    fFontyTisky().ShowModal();
    EXPECT_EQ(asked, (std::vector<std::string>{"Courier New"}));
    EXPECT_EQ(ParGet("norm.fnt", "FaceName"), "Consolas");

    // Cancelled: the face stays; without a dialog nothing happens.
    answer.reset();
    rig_.script.Click("Edit3").Key(kVkEscape);
    fFontyTisky().ShowModal();
    Modules().Remove(handover::kFontDialog.name);
    rig_.script.Click("Edit3").Key(kVkEscape);
    fFontyTisky().ShowModal();
    // Two calls: the first choice and the cancelled one. The click after Remove no longer reaches
    // the handler.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(ParGet("norm.fnt", "FaceName"), "Consolas");
}

}  // namespace
}  // namespace zido
