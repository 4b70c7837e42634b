// The appearance menu of a list window (F11): the colour and letters of one
// window, the letters of all windows, and the way back to one look per
// window or to the common look.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/forms/keys.h"
#include "rol_list.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/numbers.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

using namespace forms;

// Plays the items of the F11 menu on a list window and checks what each one leaves behind: the
// look of the window, the keys in par\okna2.par and the common look in par/oknag.par. Choose
// queues all keys first and then runs the window until Escape closes it. The tests read the list
// afterwards and call Finish themselves. Colour and font dialogs are functions registered as
// modules, which answer at once and take no keys from the script.
class AppearanceTest : public ListTest {
protected:
    // F11, the item, then what the item asks.
    void Choose(int item, const std::function<void(ScriptFrontEnd&)>& then) {
        list.Open(20, 10);
        rig.script.Key(FunctionKey(11)).Click("rbVyber" + std::to_string(item)).Key(kVkReturn);
        // Called before the window runs, so it can only add keys to the queue; they come after the
        // item's Return and before the Escape that closes the list.
        then(rig.script);
        rig.script.Key(kVkEscape);
        list.ShowModal();
    }
    // Reads through the key file functions and not from the disk, so a value counts before it is
    // flushed. A key that was not kept gives an empty text.
    std::string Kept(const std::string& key) { return ParGet("par\\okna2.par", key); }
    int KeptNumber(const std::string& key) { return StrToIntLoose(Kept(key)); }

    static void Letters(ScriptFrontEnd& s, const std::string& height, const std::string& width) {
        // Down moves from the height to the width, and F2 confirms both.
        s.Type(height).Key(kVkDown).Type(width).Key(FunctionKey(2));
    }

    // Lives as long as one test. The test of a missing dialog needs that no colour dialog of
    // another test is still registered.
    ScopedModules modules_;
};

TEST_F(AppearanceTest, TheBackgroundOfOneWindow) {
    Modules().Register(handover::kColourDialog, [](Colour) { return std::optional<Colour>(0x00FF00); });
    // A common look is in force at the start; giving one window its own background must end it, so
    // the file has to be gone afterwards.
    Write("par/oknag.par", "FontName : Arial\r\n");
    Choose(2, [](ScriptFrontEnd&) {});
    EXPECT_EQ(list.BackgroundNow(), 0x00FF00u);
    EXPECT_EQ(list.Grid().Color(), 0x00FF00u);
    EXPECT_EQ(KeptNumber("fTest FontPaper"), 0x00FF00);
    EXPECT_FALSE(Exists("par/oknag.par"));
    EXPECT_FALSE(GlobalLook());
    list.Finish();
}

TEST_F(AppearanceTest, ADialogThatIsMissingOrLeftChangesNothing) {
    // No colour dialog is registered here, so the item has nothing to ask: the background stays
    // white and no key is written.
    Choose(2, [](ScriptFrontEnd&) {});
    EXPECT_EQ(list.BackgroundNow(), 0xFFFFFFu);
    EXPECT_EQ(Kept("fTest FontPaper"), "");
    list.Finish();
}

TEST_F(AppearanceTest, TheLettersOfOneWindow) {
    struct Case {
        std::string name;
        bool font_confirmed;
        std::string height, width;
        int kept_height, kept_width;
    };
    // Height is held within 10 to 30 and width within 5 to 20: 40 by 25 becomes 30 by 20, and 3 by
    // 1 becomes 10 by 5. The last case leaves the font dialog without a choice, and the sizes are
    // still asked for and kept.
    const Case cases[] = {
        {"a font and a size", true, "22", "12", 22, 12},
        {"sizes are limited", true, "40", "25", 30, 20},
        {"small sizes are limited", false, "3", "1", 10, 5},
    };
    for (const Case& c : cases) {
        // Both the keys in memory and the files must go, or the "Courier" of an earlier case would
        // be found in the last one, which expects no font name.
        ResetKeyFiles();
        std::filesystem::remove_all(dir_ / "par");
        forms::Font chosen;
        chosen.name = "Courier";
        chosen.size = 10;
        chosen.bold = true;
        chosen.colour = 0x0000FF;
        // The function refers to locals of this round, so it must be registered anew for each
        // case.
        Modules().Register(handover::kFontDialog, [&](const forms::Font&) {
            return c.font_confirmed ? std::optional<forms::Font>(chosen) : std::nullopt;
        });
        Choose(3, [&](ScriptFrontEnd& s) { Letters(s, c.height, c.width); });
        EXPECT_EQ(KeptNumber("fTest VyskaFontu"), c.kept_height) << c.name;
        EXPECT_EQ(KeptNumber("fTest SirkaFontu"), c.kept_width) << c.name;
        if (c.font_confirmed) {
            EXPECT_EQ(Kept("fTest FontName"), "Courier") << c.name;
            EXPECT_EQ(Kept("fTest FontStyle"), "Bold") << c.name;
            EXPECT_EQ(KeptNumber("fTest FontSize"), 10) << c.name;
            EXPECT_EQ(KeptNumber("fTest FontColor"), 0x0000FF) << c.name;
            EXPECT_EQ(list.Grid().GetFont().name, "Courier") << c.name;
        } else {
            EXPECT_EQ(Kept("fTest FontName"), "") << c.name;
        }
        list.Finish();
    }
}

TEST_F(AppearanceTest, TheLettersOfAllWindows) {
    forms::Font chosen;
    chosen.name = "Arial";
    chosen.size = 9;
    chosen.italic = true;
    Modules().Register(handover::kFontDialog, [&](const forms::Font&) { return std::optional<forms::Font>(chosen); });
    Choose(4, [](ScriptFrontEnd& s) { Letters(s, "20", "25"); });
    // The letters of all windows are kept without a window's name, once under the plain key and
    // once with "A" behind it. The width of 25 stays as typed here, though for one window it would
    // be cut to 20.
    for (const char* suffix : {"", "A"}) {
        EXPECT_EQ(Kept(std::string("FontName") + suffix), "Arial");
        EXPECT_EQ(Kept(std::string("FontStyle") + suffix), "Italic");
        EXPECT_EQ(KeptNumber(std::string("FontSize") + suffix), 9);
        EXPECT_EQ(KeptNumber(std::string("VyskaFontu") + suffix), 20);
        EXPECT_EQ(KeptNumber(std::string("SirkaFontu") + suffix), 25);
    }
    // The look is reloaded: the keys without prefix are in force.
    EXPECT_EQ(CellHeight(), 20);
    EXPECT_EQ(ListWindowLook().FontName, "Arial");
    list.Finish();
}

TEST_F(AppearanceTest, BackToOneLookPerWindow) {
    Write("par/okna2.par", "fTest VyskaFontu : 024\r\n");
    Write("par/oknag.par", "VyskaFontu : 026\r\n");
    Choose(5, [](ScriptFrontEnd&) {});
    EXPECT_FALSE(Exists("par/okna2.par"));
    EXPECT_FALSE(Exists("par/oknag.par"));
    EXPECT_FALSE(GlobalLook());
    list.Finish();
    // Nothing of the erased file comes back when the key files are written.
    ParFlush();
    // The file may exist again after the flush; what counts is that the old key is not in it.
    EXPECT_EQ(Read("par/okna2.par").find("VyskaFontu"), std::string::npos);
}

TEST_F(AppearanceTest, TheWindowTakesTheWorkArea) {
    Choose(6, [](ScriptFrontEnd&) {});
    EXPECT_EQ(list.Width(), rig.app.WorkAreaWidth());
    EXPECT_EQ(list.Height(), rig.app.WorkAreaHeight());
    list.Finish();
}

TEST_F(AppearanceTest, TheCommonLookFromTheProgramFolder) {
    // This file is the source of the common look: the item copies it unchanged to par/oknag.par
    // and erases the looks of single windows.
    Write("2/Oknag.par", "VyskaFontu : 021\r\nFontName : Arial\r\n");
    Write("par/okna2.par", "fTest VyskaFontu : 024\r\n");
    Choose(7, [](ScriptFrontEnd&) {});
    EXPECT_TRUE(GlobalLook());
    EXPECT_FALSE(Exists("par/okna2.par"));
    EXPECT_EQ(Read("par/oknag.par"), "VyskaFontu : 021\r\nFontName : Arial\r\n");
    list.Finish();
    // The next set-up takes the common look.
    list.Open(20, 10);
    // The height comes from "021" in the copied file, read as decimal in spite of its leading
    // zero.
    EXPECT_EQ(CellHeight(), 21);
    EXPECT_EQ(ListWindowLook().FontName, "Arial");
    list.Finish();
}

}  // namespace
}  // namespace zido::testing
