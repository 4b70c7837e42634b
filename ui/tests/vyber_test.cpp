// The choice list: its rules as plain functions, and the window through the
// script front end.
#include "ui/dialogs/Vyber_.h"
#include "ui/base/Manual.h"
#include "ui/tests/dialog_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/check_box.h"
#include "platform/forms/radio_button.h"
#include "platform/forms/scroll_bar.h"
#include "services/cp.h"
#include "ui/dialogs/Volby.h"
#include "ui/tests/dialog_fixture.h"

namespace zido {
namespace {

using forms::FunctionKey;
using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::kVkUp;
using forms::ScriptFrontEnd;
using testing::DialogTest;

// Checks the list from which one item is chosen, first its rules without a window and then the
// window driven by the script. Texts pass through ReadChoiceMarker to become items, and the
// stepping, the remembered choice and the layout all work on those. The window tests queue their
// steps before ChooseFromList, which returns the number of the chosen item or 0. The last choice
// is kept in par\VYBER.IDX and the switched-off positions in par\VYBER.PAR, both under the list's
// caption, so a test that opens the list repeatedly has to reset or rewrite them.
std::array<ChoiceItem, kDialogPlaces> Items(const std::vector<std::string>& texts) {
    std::array<ChoiceItem, kDialogPlaces> items;
    for (std::size_t i = 0; i < texts.size(); ++i) items[i] = ReadChoiceMarker(texts[i]);
    return items;
}

// The leading zero keeps the texts of one list equally long up to 99, so the expected widths need
// one length only: "Polozka 01" and "Polozka 35" both have 10 characters.
std::vector<std::string> Numbered(const std::string& stem, int n) {
    std::vector<std::string> items;
    for (int i = 1; i <= n; ++i) items.push_back(stem + (i < 10 ? "0" : "") + std::to_string(i));
    return items;
}

TEST(ChoiceRules, SwitchedOffTextAndMarkers) {
    struct Case {
        std::vector<std::string> items;
        std::string switched_off;
        std::vector<std::string> marked;
    };
    const Case cases[] = {
        {{"Alfa", "Beta", "Gama"}, " -", {"Alfa", "-Beta", "Gama"}},
        {{"Alfa", "", "-Gama"}, "---", {"-Alfa", "", "-Gama"}},  // empty items and '-' items stay
        {{"Alfa", "*Beta"}, "", {"Alfa", "*Beta"}},
        {{"Alfa", "Beta"}, "  -----", {"Alfa", "Beta"}},  // positions without items
    };
    for (const Case& c : cases) {
        std::array<std::string, kDialogPlaces> marked = MarkSwitchedOff(c.items, c.switched_off);
        for (std::size_t i = 0; i < c.marked.size(); ++i) EXPECT_EQ(marked[i], c.marked[i]) << c.switched_off << i;
    }
    // The last possible position: character 60 of the text switches off item 60, which is index
    // 59.
    std::vector<std::string> sixty = Numbered("P", 60);
    EXPECT_EQ(MarkSwitchedOff(sixty, std::string(59, ' ') + "-")[59], "-P60");

    // A marker is replaced by a blank, not removed as in the options dialog, and one character at
    // most is read: "-*A" becomes " *A". The '*' does not affect the state; it merely leaves the
    // blank in front.
    const std::pair<std::string, ChoiceItem> markers[] = {
        {"*Alfa", {" Alfa", ItemState::kUsable}},
        {"-Alfa", {" Alfa", ItemState::kSwitchedOff}},
        {"Alfa", {"Alfa", ItemState::kUsable}},
        {"", {"", ItemState::kUsable}},
        {"-*A", {" *A", ItemState::kSwitchedOff}},
    };
    for (const auto& [text, want] : markers) {
        ChoiceItem got = ReadChoiceMarker(text);
        EXPECT_EQ(got.text, want.text) << text;
        EXPECT_EQ(got.state, want.state) << text;
    }
    // The arguments are positions counted from 1, the length of the result and the mark. Positions
    // 2 and 3 of 40 give a blank, two marks and 37 blanks.
    EXPECT_EQ(MarkPositions({2, 3}, 40, '-'), " --" + std::string(37, ' '));
    // Position 55 is index 54. The positions 0 and 61 lie outside 1 to 60 and are passed over.
    EXPECT_EQ(MarkPositions({55, 61, 0}, 60, '-').find('-'), 54u);
    EXPECT_EQ(MarkPositions({1, 3}, 4, '*'), "* * ");
    EXPECT_EQ(MarkPositions({}, 2, '*'), "  ");
}

TEST(ChoiceRules, RememberedItemAndStepping) {
    struct Case {
        const char* what;
        std::vector<std::string> items;
        int remembered;
        int opens_on;
    };
    // When the remembered item is switched off, the search starts at item 2, not at the item after
    // it: with 3 remembered and only C off, the list opens on 2 although D is usable too. An empty
    // place is treated differently and leads back to item 1.
    const Case cases[] = {
        {"the remembered item", {"A", "B", "C"}, 3, 3},
        {"none remembered", {"A", "B", "C"}, 0, 1},
        {"a remembered number larger than the list", {"A", "B", "C"}, 7, 1},
        {"a negative number", {"A", "B", "C"}, -2, 1},
        {"switched off: the first usable from item 2", {"A", "B", "-C", "D"}, 3, 2},
        {"switched off, item 2 too", {"A", "-B", "-C", "D"}, 3, 4},
        {"every item switched off", {"-A", "-B"}, 2, 1},
        {"an empty place", {"A", "", "C"}, 2, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(RememberedChoice(c.remembered, Items(c.items)), c.opens_on) << c.what;

    struct StepCase {
        std::vector<std::string> items;
        int from;
        Step step;
        int to;
    };
    // Stepping wraps round at both ends and passes over empty places as well as switched-off
    // items. From item 3 of three, kNext runs over the unused places of the array and arrives at
    // 1. When no other item is usable the result is the starting item, so the search has to end
    // after one round.
    const StepCase steps[] = {
        {{"A", "B", "C"}, 1, Step::kNext, 2},
        {{"A", "B", "C"}, 3, Step::kNext, 1},
        {{"A", "B", "C"}, 1, Step::kPrevious, 3},
        {{"A", "-B", "C"}, 1, Step::kNext, 3},
        {{"A", "-B", "C"}, 3, Step::kPrevious, 1},
        {{"A", "", "C"}, 1, Step::kNext, 3},
        {{"A", "-B", "-C"}, 1, Step::kNext, 1},  // nothing else usable: the stepping ends
        {{"-A", "-B"}, 1, Step::kPrevious, 1},
    };
    for (const StepCase& s : steps) EXPECT_EQ(StepChoice(s.from, s.step, Items(s.items)), s.to) << s.from;
}

TEST(ChoiceRules, LayoutInOneOrTwoColumnsWithPlacesForSixty) {
    DialogLook look;
    // An item without a place yields a default ItemPlace, so a missing item shows up as wrong
    // numbers in the comparison and not as a crash.
    auto place = [](const ChoiceLayout& l, int item) {
        for (const ItemPlace& p : l.places)
            if (p.item == item) return p;
        return ItemPlace{};
    };
    // One column: the caption is the widest text.
    ChoiceLayout one = LayOutChoices(Items({"Alfa", "Beta"}), 12, look);
    // The caption has 12 characters and "Alfa" has 4, so the caption decides; the 0 stands for the
    // second column that is not there. That makes 8 x 19 = 152 pixels.
    EXPECT_EQ(one.width, 8 * (12 + 0 + 7));
    // Item n of the first column begins at (n + 1) x 18 pixels, so item 1 is at 36 and item 2 at
    // 54.
    EXPECT_EQ(place(one, 1).top, 36);
    EXPECT_EQ(place(one, 2).top, 54);
    EXPECT_EQ(place(one, 2).left, 8);
    // The height is 72 pixels and one row more than the items fill: two items give 72 + 3 x 18 =
    // 126.
    EXPECT_EQ(one.height, 72 + 54);

    // 35 items: column 2 begins level with item 11.
    ChoiceLayout two = LayOutChoices(Items(Numbered("Polozka ", 35)), 5, look);
    // The first column takes 30 items, and in the second, item n stands in row n - 20: item 31 in
    // row 11, item 35 in row 15.
    EXPECT_EQ(place(two, 31).top, place(two, 11).top);
    EXPECT_EQ(place(two, 35).top, place(two, 15).top);
    EXPECT_EQ(place(two, 31).left, 8 * (10 + 5));
    EXPECT_EQ(two.width, 8 * (10 + 10 + 12));
    // Column 1 with its 30 rows decides the height, since column 2 ends at row 15: 72 + 31 x 18 =
    // 630.
    EXPECT_EQ(two.height, 72 + 31 * 18);

    // 60 items: every one has a place of its own; 51 to 60 run on below.
    ChoiceLayout sixty = LayOutChoices(Items(Numbered("P", 60)), 5, look);
    ASSERT_EQ(sixty.places.size(), 60u);
    // A set drops repeated corners, so a size of 60 proves that no two items share a place.
    std::set<std::pair<int, int>> corners;
    for (const ItemPlace& p : sixty.places) corners.insert({p.left, p.top});
    EXPECT_EQ(corners.size(), 60u);
    EXPECT_EQ(place(sixty, 51).row, 31);
    // Item 60 is in row 40, and the first row begins at 36, so its top is (40 + 1) x 18 = 738.
    EXPECT_EQ(place(sixty, 60).top, 41 * 18);
    EXPECT_EQ(sixty.height, ChoiceHeightForRows(40, look));

    // Two columns wider than the screen: the second runs on under the
    // first, as wide as the wider column and a cell more, so that no item
    // is cut or ends on the frame.
    ChoiceLayout narrow = LayOutChoices(Items(Numbered("Polozka ", 35)), 5, look, 8 * (10 + 10 + 12) - 1);
    EXPECT_EQ(narrow.width, 8 * (10 + 7 + 1));
    EXPECT_EQ(place(narrow, 31).left, 8);
    EXPECT_EQ(place(narrow, 31).top, place(narrow, 30).top + 18);
    EXPECT_EQ(place(narrow, 35).row, 35);
    EXPECT_EQ(narrow.height, ChoiceHeightForRows(35, look));
    // A screen wide enough keeps the two columns.
    EXPECT_EQ(LayOutChoices(Items(Numbered("Polozka ", 35)), 5, look, 8 * (10 + 10 + 12)).width, two.width);

    // The display scale of a 120-dot screen.
    look.scale = 1.25;
    ChoiceLayout scaled = LayOutChoices(Items({"Alfa", "Beta"}), 4, look);
    EXPECT_EQ(place(scaled, 2).top, 67);  // trunc(1.25 x 3 x 18)
    // The 11 cells are the 4 characters of the longest text and the 7 cells that a single column
    // adds.
    EXPECT_EQ(scaled.width, 110);         // trunc(1.25 x 8 x 11)
    EXPECT_EQ(place(scaled, 2).width, 70 + 8);  // trunc(1.25 x 7 x 8) and the mark's cell
}

class ChoiceList : public DialogTest {
protected:
    const std::string caption_ = "Měsíc výplaty"_cp;
    // The '*' turns into a blank when the item is read. The result text is made of characters 2
    // and 3 of the item, so " 01 Leden" yields "01"; without the blank it would yield "1 ".
    const std::vector<std::string> months_{"*01 Leden", "*02 Únor"_cp, "*03 Březen"_cp, "*04 Duben"};
};

TEST_F(ChoiceList, KeysClicksAndEscChooseOrLeave) {
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> steps;
        int chosen;
        std::string result;
    };
    // Leaving gives 0 and two blanks as the result text. Capital Q does nothing, so that case
    // needs the Esc after it to close the window.
    const Case cases[] = {
        {"Enter on the first item", [](ScriptFrontEnd& s) { s.Key(kVkReturn); }, 1, "01"},
        {"Down twice and F2", [](ScriptFrontEnd& s) { s.Key(kVkDown).Key(kVkDown).Key(FunctionKey(2)); }, 3, "03"},
        {"Up from the first wraps to the last", [](ScriptFrontEnd& s) { s.Key(kVkUp).Key(kVkReturn); }, 4, "04"},
        {"q chooses", [](ScriptFrontEnd& s) { s.Key(kVkDown).Type("q"); }, 2, "02"},
        {"Q does not", [](ScriptFrontEnd& s) { s.Type("Q").Key(kVkEscape); }, 0, "  "},
        {"Esc", [](ScriptFrontEnd& s) { s.Key(kVkDown).Key(kVkEscape); }, 0, "  "},
        {"the close box", [](ScriptFrontEnd& s) { s.CloseWindow(); }, 0, "  "},
        {"a double click", [](ScriptFrontEnd& s) { s.DoubleClick("rbVyber2"); }, 2, "02"},
        {"a click and the button", [](ScriptFrontEnd& s) { s.Click("rbVyber3").Click("F2Klapka"); }, 3, "03"},
        {"a click and Enter", [](ScriptFrontEnd& s) { s.Click("rbVyber4").Key(kVkReturn); }, 4, "04"},
    };
    for (const Case& c : cases) {
        ResetKeyFiles();
        // The choice is written to this file at once, so resetting the keys alone would let the
        // next case open on the item chosen in this one.
        Write("par/VYBER.IDX", "");
        c.steps(rig_.script);
        EXPECT_EQ(ChooseFromList(10, 5, NoHelp, months_, caption_), c.chosen) << c.what;
        EXPECT_EQ(ChosenItem(), c.chosen) << c.what;
        EXPECT_EQ(DialogResults(1), c.result) << c.what;
        EXPECT_TRUE(rig_.script.Finished()) << c.what;
        EXPECT_TRUE(rig_.app.Forms().empty()) << c.what;
    }
}

TEST_F(ChoiceList, ShowsItsCaptionAndItemsAndRemembersTheChoice) {
    rig_.script
        .Then([&] {
            EXPECT_TRUE(rig_.script.Shows(" Měsíc výplaty"_cp));
            EXPECT_TRUE(rig_.script.Shows("(*)  01 Leden"));
            EXPECT_TRUE(rig_.script.Shows("( )  04 Duben"));
            EXPECT_TRUE(rig_.script.Shows("F2-OK"));
        })
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(kVkReturn);
    EXPECT_EQ(ChooseFromList(10, 5, NoHelp, months_, caption_), 3);
    // The number is right-aligned in four characters, which is why the file text below has three
    // more blanks after the separator.
    EXPECT_EQ(ParGet("par\\VYBER.IDX", "Měsíc výplaty VyberIndex"_cp), "   3");
    // In the file at once, not only when the program ends.
    EXPECT_EQ(Read("par/VYBER.IDX"), "Měsíc výplaty VyberIndex :    3\r\n"_cp);

    // The next time the list opens on the item chosen last.
    rig_.script.Then([&] { EXPECT_EQ(fVyber().CurrentItem(), 3); })
        .Then([&] { EXPECT_TRUE(rig_.script.Shows("(*)  03 Březen"_cp)); })
        .Key(kVkEscape);
    EXPECT_EQ(ChooseFromList(10, 5, NoHelp, months_, caption_), 0);
    // Leaving chooses nothing and keeps the remembered item.
    EXPECT_EQ(ParGet("par\\VYBER.IDX", "Měsíc výplaty VyberIndex"_cp), "   3");
    std::string idx = Flushed("par/VYBER.IDX");
    EXPECT_EQ(idx, "Měsíc výplaty VyberIndex :    3\r\n"_cp);
    // The place and the last choice are kept with the windows' keys.
    EXPECT_EQ(ParGet("par\\okna2.par", "Měsíc výplaty VyberLeft"_cp), "000072");
    EXPECT_EQ(ParGet("par\\okna2.par", "Měsíc výplaty VyberTop"_cp), "000072");
    // This key holds the outcome of the last call, which was left with Esc and so is 0, whereas
    // VYBER.IDX still holds 3.
    EXPECT_EQ(ParGet("par\\okna2.par", "Měsíc výplaty VyberIndex"_cp), "       ");  // zero is blanked
}

TEST_F(ChoiceList, PlaceFromTheCellTheKeysAndTheWorkArea) {
    struct Case {
        std::string keys;
        int left, top;
    };
    // A stored place wins over the given cell, but a stored 0 counts as no place and the cell is
    // used. A place outside the screen is pulled back until 100 pixels remain inside: 1024 - 100 =
    // 924 and 756 - 100 = 656.
    const Case cases[] = {
        {"", 72, 72},  // (10 - 1) x 8, (5 - 1) x 18
        {"Měsíc výplaty VyberLeft : 000300\r\nMěsíc výplaty VyberTop : 000200\r\n"_cp, 300, 200},
        {"Měsíc výplaty VyberLeft : 000000\r\n"_cp, 72, 72},
        // The work area of the script's screen is 1024 x 756 pixels.
        {"Měsíc výplaty VyberLeft : 005000\r\nMěsíc výplaty VyberTop : 005000\r\n"_cp, 924, 656},
    };
    for (const Case& c : cases) {
        // The window of the case before stored its own place; the reset makes the list read the
        // file written next.
        ResetKeyFiles();
        Write("par/okna2.par", c.keys);
        rig_.script.Then([&] {
            EXPECT_EQ(fVyber().Left(), c.left) << c.keys;
            EXPECT_EQ(fVyber().Top(), c.top) << c.keys;
        });
        rig_.script.Key(kVkEscape);
        ChooseFromList(10, 5, NoHelp, months_, caption_);
    }
}

TEST_F(ChoiceList, SwitchedOffItemsAreShownButNeverReached) {
    // The first blank after the colon belongs to the separator, so the value is two blanks and a
    // '-', which switches off item 3.
    Write("par/VYBER.PAR", "Měsíc výplaty :   -\r\n"_cp);
    std::vector<std::string> items{"01 Leden", "02 Únor"_cp, "03 Březen"_cp, "04 Duben"};
    rig_.script
        .Then([&] {
            EXPECT_FALSE(fVyber().ItemControl(3)->Enabled());
            EXPECT_TRUE(rig_.script.Shows("( )  03 Březen"_cp));  // a leading blank in place of the mark
        })
        .Key(kVkDown)
        .Key(kVkDown)
        .Then([&] { EXPECT_EQ(fVyber().CurrentItem(), 4); })
        .Key(kVkUp)
        .Then([&] { EXPECT_EQ(fVyber().CurrentItem(), 2); })
        .Key(FunctionKey(2));
    // The first Down goes from 1 to 2, the second passes over item 3 to 4, and Up passes over it
    // again back to 2, which F2 then chooses.
    EXPECT_EQ(ChooseFromList(1, 1, NoHelp, items, caption_), 2);

    // A remembered item that has been switched off since.
    ResetKeyFiles();
    Write("par/VYBER.IDX", "Měsíc výplaty VyberIndex :    3\r\n"_cp);
    // The file VYBER.PAR still switches item 3 off, so the remembered 3 is not taken and the
    // search from item 2 finds item 2.
    rig_.script.Then([&] { EXPECT_EQ(fVyber().CurrentItem(), 2); }).Key(kVkEscape);
    ChooseFromList(1, 1, NoHelp, items, caption_);

    // With every item switched off nothing can be chosen.
    ResetKeyFiles();
    Write("par/VYBER.PAR", "Měsíc výplaty : ----\r\n"_cp);
    // F2, Enter and q must all leave the window open here. If one of them closed it, the steps
    // after it would be left over and Finished() would be false.
    rig_.script.Key(kVkDown).Key(FunctionKey(2)).Key(kVkReturn).Type("q").Key(kVkEscape);
    EXPECT_EQ(ChooseFromList(1, 1, NoHelp, items, caption_), 0);
    EXPECT_TRUE(rig_.script.Finished());
}

TEST_F(ChoiceList, FTwoWithNoItemSelectedChoosesTheFirst) {
    // The list opens on the remembered item 3, whose button is then cleared, so that nothing is
    // selected. F2 falls back to item 1 and not to the remembered one. The file is written after
    // the step is queued but before the step runs.
    rig_.script.Then([&] { fVyber().ItemControl(3)->SetChecked(false); }).Key(FunctionKey(2));
    Write("par/VYBER.IDX", "Měsíc výplaty VyberIndex :    3\r\n"_cp);
    EXPECT_EQ(ChooseFromList(1, 1, NoHelp, months_, caption_), 1);
}

TEST_F(ChoiceList, SecondColumnStandsLevelWithTheEleventhItem) {
    std::vector<std::string> items = Numbered("Polozka ", 35);
    rig_.script
        .Then([&] {
            std::optional<forms::Cell> eleventh = rig_.script.Find("Polozka 11");
            std::optional<forms::Cell> thirty_first = rig_.script.Find("Polozka 31");
            ASSERT_TRUE(eleventh && thirty_first);
            EXPECT_EQ(thirty_first->row, eleventh->row);
            // The texts are 10 characters long, so a distance of more than 10 cells shows that
            // column 2 does not run into column 1.
            EXPECT_GT(thirty_first->col, eleventh->col + 10);
        })
        .Key(kVkUp)  // from the first to the last, in column 2
        .Key(kVkReturn);
    EXPECT_EQ(ChooseFromList(1, 1, NoHelp, items, "Seznam"), 35);
}

TEST_F(ChoiceList, SixtyItemsAreAllShownInAScrolledList) {
    std::vector<std::string> items = Numbered("Položka "_cp, 60);
    rig_.script
        .Then([&] {
            // Controls exist for all 60 items, including those whose rows are scrolled out of
            // view.
            for (int i = 1; i <= 60; ++i) EXPECT_NE(fVyber().ItemControl(i), nullptr) << i;
            // The script's screen holds 37 rows of items; rows 38 to 40 wait below.
            EXPECT_EQ(fVyber().RowsShown(), 37);
            EXPECT_TRUE(rig_.script.Shows("Položka 57"_cp));  // row 37 of column 2
            EXPECT_FALSE(rig_.script.Shows("Položka 58"_cp));
            EXPECT_TRUE(fVyber().Find<forms::ScrollBar>("sbPolozky")->Visible());
        })
        .Key(kVkUp)  // wraps to item 60, which scrolls into view
        .Then([&] {
            EXPECT_EQ(fVyber().CurrentItem(), 60);
            // Item 60 is in row 40, so the 37 visible rows have to be 4 to 40; row 1 with item 1
            // is out of view.
            EXPECT_EQ(fVyber().FirstRowShown(), 4);
            EXPECT_TRUE(rig_.script.Shows("(*) Položka 60"_cp));
            EXPECT_FALSE(rig_.script.Shows("Položka 01"_cp));
        })
        .Key(kVkUp)
        .Key(kVkReturn);
    EXPECT_EQ(ChooseFromList(1, 1, NoHelp, items, "Šedesát"_cp), 59);
    // These items carry no marker, so characters 2 and 3 of "Položka 59" are letters of the word
    // itself.
    EXPECT_EQ(DialogResults(1), "ol");

    // Remembered far down, the list opens scrolled to it; Down wraps to the top.
    rig_.script
        .Then([&] {
            EXPECT_EQ(fVyber().CurrentItem(), 59);
            EXPECT_TRUE(rig_.script.Shows("(*) Položka 59"_cp));
        })
        .Key(kVkDown)
        .Key(kVkDown)
        .Then([&] {
            EXPECT_EQ(fVyber().FirstRowShown(), 1);
            EXPECT_TRUE(rig_.script.Shows("(*) Položka 01"_cp));
        })
        .DoubleClick("rbVyber45");
    // The list has scrolled back to the top, where item 45 in row 25 of column 2 can be clicked.
    EXPECT_EQ(ChooseFromList(1, 1, NoHelp, items, "Šedesát"_cp), 45);
}

TEST_F(ChoiceList, MoreThanSixtyItemsAreRefused) {
    std::vector<std::string> items = Numbered("P", 61);
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows("Seznam - příliš mnoho parametrů"_cp)); }).Key(kVkReturn);
    EXPECT_EQ(ChooseFromList(1, 1, NoHelp, items, "Seznam"), 0);
    EXPECT_EQ(rig_.script.Beeps(), 1);
    // A refused call sets the shared last choice to 0 too, so that no earlier choice is taken for
    // its result.
    EXPECT_EQ(ChosenItem(), 0);
}

TEST_F(ChoiceList, SwitchingItemsOffThroughTheOptionsDialog) {
    std::vector<std::string> items{"01 Leden", "02 Únor"_cp, "03 Březen"_cp, "04 Duben"};
    Write("par/VYBER.PAR", "Měsíc výplaty :   -\r\n"_cp);
    // The background lies beside the items, so the cell to click depends on the window's width.
    // The 13 is the length of the caption, which is longer than the items: 8 x (13 + 7) = 160
    // pixels.
    forms::Cell background = Background(LayOutChoices(Items(items), 13, DialogLook{}).width);
    rig_.script.ClickCell(background, forms::MouseButton::kRight, forms::ShiftState::Ctrl())
        .Then([&] {
            // The options dialog opens on top of the list and serves as its editor; a tick in it
            // means that the item is switched off.
            EXPECT_EQ(Windows(), (std::vector<std::string>{"fVyber", "fVolby"}));
            EXPECT_TRUE(rig_.script.Shows(" Označ zakázan"_cp));  // the caption is cut to the window
            // The list's switched-off item is offered ticked.
            EXPECT_FALSE(fVolby().OptionControl(2)->Checked());
            EXPECT_TRUE(fVolby().OptionControl(3)->Checked());
            EXPECT_EQ(fVolby().OptionControl(5), nullptr);
        })
        .Key(kVkDown)   // to option 2
        .Key(kVkReturn)  // ticks it
        .Key(FunctionKey(2))
        .Then([&] {
            EXPECT_EQ(Windows(), (std::vector<std::string>{"fVyber"}));
            // The change reaches the open list as soon as the editor is confirmed, without opening
            // the list again.
            EXPECT_FALSE(fVyber().ItemControl(2)->Enabled());
            EXPECT_FALSE(fVyber().ItemControl(3)->Enabled());
        })
        .Key(kVkDown)
        .Key(FunctionKey(2));
    // With items 2 and 3 off, one Down leads from item 1 to item 4.
    EXPECT_EQ(ChooseFromList(1, 1, NoHelp, items, caption_), 4);
    // The stored text is padded to 40 characters although the list has four items.
    EXPECT_EQ(ParGet("par\\VYBER.PAR", caption_), " --" + std::string(37, ' '));

    // Another list's editor offers the positions ticked when the editor was
    // last confirmed.
    rig_.script.ClickCell(Background(8 * 18), forms::MouseButton::kRight, forms::ShiftState::Ctrl())
        .Then([&] {
            EXPECT_TRUE(fVolby().OptionControl(2)->Checked());
            EXPECT_TRUE(fVolby().OptionControl(3)->Checked());
            EXPECT_FALSE(fVolby().OptionControl(1)->Checked());
        })
        .Key(kVkEscape)
        .Then([&] { EXPECT_TRUE(fVyber().ItemControl(2)->Enabled()); })
        .Key(kVkEscape);
    EXPECT_EQ(ChooseFromList(1, 1, NoHelp, {"Alfa", "Beta", "Gama"}, "Jiný seznam"_cp), 0);
    EXPECT_EQ(ParGet("par\\VYBER.PAR", "Jiný seznam"_cp), "");
}

TEST_F(ChoiceList, TakesTheCommonFontWithTheGlobalLook) {
    SetGlobalLook(true);
    // ListWindowLook() returns the shared settings themselves, so these assignments alter what the
    // window reads when it opens. Size and style are held as text; the window's font turns them
    // into the number 10 and two flags.
    ListWindowLook().FontName = "Courier New";
    ListWindowLook().FontSize = "10";
    ListWindowLook().FontStyle = "BoldItalic";
    rig_.script
        .Then([&] {
            forms::Font font = fVyber().GetFont();
            EXPECT_EQ(font.name, "Courier New");
            EXPECT_EQ(font.size, 10);
            EXPECT_TRUE(font.bold && font.italic);
            EXPECT_EQ(fVyber().ItemControl(1)->GetFont().colour, forms::kBlack);
        })
        .Key(kVkEscape);
    ChooseFromList(1, 1, NoHelp, months_, caption_);
}

TEST_F(ChoiceList, HelpCalculatorManualAndPrintingKeys) {
    std::vector<std::pair<int, std::string>> helped;
    std::vector<long double> calculated;
    std::vector<std::string> printed;
    DialogSupport support;
    support.calculator = [&](long double start) -> std::optional<long double> {
        calculated.push_back(start);
        // The calculator's answer has no effect on the choice: the call below still returns the
        // item selected with Down.
        return 5;
    };
    support.print_window = [&](forms::Form& window) { printed.push_back(window.Name()); };
    UseDialogSupport(support);
    DialogHelp help = [&](int item, std::string& text) { helped.push_back({item, text}); };
    rig_.script.Key(kVkDown)
        .Key(FunctionKey(1))
        .Key(FunctionKey(9))
        .Key(FunctionKey(10))
        .Key(forms::kCtrlCode + FunctionKey(1))
        .Then([&] {
            EXPECT_EQ(Windows(), (std::vector<std::string>{"fVyber", "fHint"}));
            // The manual's file name is built from the caption and the item's text, including the
            // blank that replaced the marker.
            EXPECT_TRUE(fHint().ManualFile().ends_with(CleanManualName(caption_ + " 02 Únor"_cp) + ".nav"));
        })
        .Key(kVkEscape)
        .Key(kVkReturn);
    // Esc closed the manual alone, so the Enter after it still reached the list and chose item 2.
    EXPECT_EQ(ChooseFromList(1, 1, help, months_, caption_), 2);
    EXPECT_EQ(helped, (std::vector<std::pair<int, std::string>>{{2, " 02 Únor"_cp}}));
    EXPECT_EQ(calculated, (std::vector<long double>{0}));
    EXPECT_EQ(printed, (std::vector<std::string>{"fVyber"}));
}

}  // namespace
}  // namespace zido
