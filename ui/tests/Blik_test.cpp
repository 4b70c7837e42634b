// The flash window and the beeping message, through the script front end.
#include "ui/dialogs/Blik.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/tests/rig.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

namespace zido {
namespace {

using forms::kVkEscape;
using forms::kVkReturn;

class Flash : public testing::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        // The window lives for the whole run: each test starts from its
        // colour as first made (a timed message leaves another one).
        fBlik().SetColor(forms::kWhite);
    }
    void TearDown() override {
        FlashClose();
        WorkFolderTest::TearDown();
    }
    std::int64_t Now() const { return rig_.clock.MonotonicMs(); }
    // The window shown on top, by name.
    std::string Top() const { return rig_.app.ActiveForm() ? rig_.app.ActiveForm()->Name() : ""; }

    forms::Rig rig_;
};

TEST_F(Flash, FlashMessageSizesAndPlacesTheWindowByItsText) {
    struct Case {
        int length;
        std::string saved_left, saved_top;
        int width, left, top;
    };
    const Case cases[] = {
        {35, "", "", 480, 160, 203},  // (35 + 5) x (8 + 4); 400 - 20 x 12
        {10, "", "", 180, 316, 203},
        {11, "", "", 192, 304, 203},  // (11 + 5) div 2 = 8
        {35, "000050", "000300", 480, 50, 300},
        {35, "000000", "000000", 480, 160, 203},  // zero keeps the computed place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ResetKeyFiles();
        std::string keys;
        if (!c.saved_left.empty()) keys = "  BlikLeft : " + c.saved_left + "\r\n  BlikTop : " + c.saved_top + "\r\n";
        Write("par/okna2.par", keys);
        fBlik().SetTop(203);
        FlashMessage(std::string(c.length, 'x'));
        EXPECT_EQ(fBlik().Width(), c.width);
        EXPECT_EQ(fBlik().Left(), c.left);
        EXPECT_EQ(fBlik().Top(), c.top);
        FlashClose();
        // Closing keeps the place for the next time.
        EXPECT_EQ(ParGet("par\\okna2.par", "  BlikLeft"), FormatNum("@@@@@@", Real48(c.left)));
        EXPECT_EQ(ParGet("par\\okna2.par", "  BlikTop"), FormatNum("@@@@@@", Real48(c.top)));
    }
}

TEST_F(Flash, TheCallerWorksOnWhileTheWindowShowsItsText) {
    FlashMessage("Převádím Pracovníky (čekejte prosím)"_cp);
    // FlashMessage returned at once, the window stays up and shows its text.
    EXPECT_EQ(Top(), "fBlik");
    EXPECT_TRUE(rig_.script.Shows("Převádím Pracovníky (čekejte prosím)"_cp));
    EXPECT_EQ(fBlik().Color(), forms::kWhite);

    // A second message while the first is up replaces the text in one window.
    FlashMessage("Moment, třídím"_cp);
    EXPECT_EQ(rig_.app.Forms().size(), 1u);
    EXPECT_TRUE(rig_.script.Shows("Moment, třídím"_cp));
    EXPECT_FALSE(rig_.script.Shows("Převádím"_cp));

    FlashProgress(50, 20);
    EXPECT_TRUE(fBlik().ProgressBar1.Visible());
    EXPECT_EQ(fBlik().ProgressBar1.Min(), 1);
    EXPECT_EQ(fBlik().ProgressBar1.Max(), 50);
    EXPECT_EQ(fBlik().ProgressBar1.Position(), 20);

    FlashClose();
    EXPECT_TRUE(rig_.app.Forms().empty());
    EXPECT_FALSE(fBlik().ProgressBar1.Visible());
    EXPECT_FALSE(fBlik().Timer2.Enabled());
    EXPECT_FALSE(rig_.script.Shows("Moment"));
    FlashClose();  // nothing shown: nothing happens
    EXPECT_TRUE(rig_.app.Forms().empty());
}

// The bar runs through 1 to 10 every 300 ms on the program's clock, as long
// as the window is on top and the program lets its events run.
TEST_F(Flash, TheBarMovesEvery300MsWhileTheWindowIsOnTop) {
    FlashMessage("Kopíruji soubory (čekejte prosím)"_cp);
    // The step goes on from where the window left it last time.
    int step = fBlik().AnimationStep();
    std::vector<int> seen, expected;
    for (int i = 0; i < 12; ++i) {
        rig_.clock.Advance(299);
        rig_.app.ProcessEvents();
        int before = fBlik().ProgressBar1.Position();
        rig_.clock.Advance(1);
        rig_.app.ProcessEvents();
        EXPECT_NE(fBlik().ProgressBar1.Position(), before) << "at " << Now();
        seen.push_back(fBlik().ProgressBar1.Position());
        step = step % 10 + 1;
        expected.push_back(step);
    }
    EXPECT_EQ(seen, expected);  // 1, 2, ... 10, 1, ...
    EXPECT_EQ(fBlik().ProgressBar1.Max(), 10);

    // A caller's own position holds until the timer runs again.
    FlashProgress(100, 70);
    EXPECT_EQ(fBlik().ProgressBar1.Position(), 70);

    // Under a dialog the window is not on top, and the bar stands still.
    forms::Form dialog("fDotaz");
    rig_.script.Wait(3000).CloseWindow();
    dialog.ShowModal();
    EXPECT_EQ(Now(), 3600 + 3000);
    EXPECT_EQ(fBlik().ProgressBar1.Position(), 70);
    EXPECT_EQ(Top(), "fBlik");
    rig_.clock.Advance(300);
    rig_.app.ProcessEvents();
    EXPECT_EQ(fBlik().ProgressBar1.Position(), step % 10 + 1);
}

TEST_F(Flash, TheTimedMessageClosesItselfOnTheClock) {
    struct Case {
        const char* what;
        int ms;
        bool key;
        std::int64_t took;
    };
    const Case cases[] = {
        {"a key closes it at once", 2000, true, 0},
        {"its timer closes it", 2000, false, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlashMessage("Ukládám"_cp);  // open while the timed message comes: closed first
        fBlik().SetColor(forms::kWhite);
        std::int64_t start = Now();
        int beeps = rig_.script.Beeps();
        rig_.script.Then([&] {
            EXPECT_EQ(Top(), "fBlik");
            EXPECT_TRUE(fBlik().Modal());
            EXPECT_EQ(fBlik().Color(), 0xD0FFD0u);
            EXPECT_FALSE(fBlik().ProgressBar1.Visible());
            EXPECT_TRUE(rig_.script.Shows("Záznam je uložen"_cp));
            EXPECT_FALSE(rig_.script.Shows("Ukládám"_cp));
        });
        if (c.key) rig_.script.Key(kVkEscape);
        FlashMessageTimed("Záznam je uložen"_cp, c.ms);
        EXPECT_EQ(Now() - start, c.took);
        EXPECT_EQ(rig_.script.Beeps(), beeps + 1);
        EXPECT_TRUE(rig_.app.Forms().empty());
        EXPECT_FALSE(fBlik().Timer1.Enabled());
        EXPECT_TRUE(rig_.script.Finished());
    }
    // The timer put back the colour the timed message stored.
    EXPECT_EQ(fBlik().Color(), 0xF0F0F0u);
}

TEST_F(Flash, BeepMessageBeepsAndWaitsForTheBox) {
    for (std::string text : {"Soubor MZ.CSV pro EXCEL,WORD je vytvořen"_cp, std::string()}) {
        int beeps = rig_.script.Beeps();
        bool shown = false;
        rig_.script.Then([&] {
            shown = Top() == "MessageBox";
            EXPECT_EQ(rig_.script.Beeps(), beeps + 1);
            if (!text.empty()) {
                EXPECT_TRUE(rig_.script.Shows(text));
            }
        });
        rig_.script.Key(kVkReturn);
        BeepMessage(text);
        EXPECT_TRUE(shown) << text;
        EXPECT_TRUE(rig_.script.Finished());
    }
}

}  // namespace
}  // namespace zido
