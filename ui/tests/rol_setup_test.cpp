// The set-up of a list window: its geometry, what it keeps in
// "par\okna2.par", the look, the painting of the grid and status line, and
// the picture of the current row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/form_layout.h"
#include "platform/forms/keys.h"
#include "rol_list.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/cp.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

using namespace forms;

constexpr std::string_view kOkna2 = "par\\okna2.par";

TEST_F(ListTest, GeometryFromTheCellsAndTheKeptKeys) {
    struct Case {
        std::string name;
        int left, top, right, bottom;
        std::vector<std::pair<std::string, std::string>> kept;
        int x, y, width, height;
    };
    const Case cases[] = {
        {"cells only", 3, 2, 62, 11, {}, 16, 18, 480, 306},
        {"never smaller than 200 x 180", 1, 1, 10, 2, {}, 0, 0, 200, 180},
        {"never beyond the work area less 100", 200, 50, 230, 52, {}, 924, 656, 248, 180},
        {"kept geometry", 3, 2, 62, 11, {{" Left", "0040"}, {" Top", "0030"}, {" Width", "0600"}, {" Height", "0400"}},
         40, 30, 600, 400},
        {"kept values not above 0 or not numbers", 3, 2, 62, 11, {{" Left", "0000"}, {" Top", "-5"}, {" Width", "abc"}},
         16, 18, 480, 306},
    };
    for (const Case& c : cases) {
        ResetKeyFiles();
        for (const auto& [key, value] : c.kept) ParSet(kOkna2, "fTest" + key, value);
        list.SetColumns({});
        list.Setup(c.left, c.top, c.right, c.bottom, 5, 1, "T", "", 0xFFFFFF, 0);
        EXPECT_EQ(list.Left(), c.x) << c.name;
        EXPECT_EQ(list.Top(), c.y) << c.name;
        EXPECT_EQ(list.Width(), c.width) << c.name;
        EXPECT_EQ(list.Height(), c.height) << c.name;
        EXPECT_EQ(list.VisibleRowsNow(), c.height / 19 - 7) << c.name;
        list.Finish();
    }
}

TEST(GridWidthsTest, KeptWidthsAreThreeDigitsPerColumn) {
    struct Case {
        std::string saved;
        int columns;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"010080xyz200", 4, {10, 80, 200, 200}},
        {"010080", 2, {10, 80}},
        {"000999", 2, {200, 999}},
        {"0101", 3, {10, 1, 200}},
        {"", 2, {200, 200}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseGridWidths(c.saved, c.columns), c.widths) << c.saved;
    EXPECT_EQ(FormatGridWidths({10, 80, 200}), "010080200");
}

TEST_F(ListTest, GridWidthsAndTheRowAreKeptBetweenUses) {
    ParSet(kOkna2, "fTest Gridy", "010080xyz200");
    list.SetColumns({"A", "B", "C"});
    list.Open(25, 10);
    list.SetColumns({"A", "B", "C"});
    list.SetupGrid();
    EXPECT_EQ(list.Grid().ColWidth(0), 10);
    EXPECT_EQ(list.Grid().ColWidth(1), 80);
    EXPECT_EQ(list.Grid().ColWidth(2), 200);
    EXPECT_EQ(list.Grid().ColWidth(3), 200);
    list.GoToRow(20, 2);
    list.Finish();
    EXPECT_EQ(ParGet(kOkna2, "fTest Index"), "000020");
    EXPECT_EQ(ParGet(kOkna2, "fTest Gridy"), "010080200200");

    // The next use opens at the kept row, shown at the bottom of the grid.
    list.Open(25, 10);
    EXPECT_EQ(list.GetCurrentRow(), 20);
    EXPECT_EQ(list.GetTopOffset(), 15);
    EXPECT_EQ(list.Grid().Row(), 5);
    list.Finish();
}

// A key file gives back 64 characters of a value, 21 widths: the widths of a
// list of many columns are kept whole through the file, and a list that
// shrinks drops the continuation.
TEST_F(ListTest, TheWidthsOfManyColumnsAreKeptThroughTheFile) {
    std::vector<std::string> titles;
    for (int c = 1; c <= 34; ++c) titles.push_back(Cat("C", c));
    auto open = [&](const std::vector<std::string>& columns) {
        list.Open(25, 10);
        list.SetColumns(columns);
        list.SetupGrid();
    };
    open(titles);
    for (int c = 0; c <= 34; ++c) list.Grid().SetColWidth(c, 100 + c);
    list.Finish();
    ASSERT_TRUE(ParFlush());
    for (int use = 0; use < 2; ++use) {
        ResetKeyFiles();
        open(titles);
        for (int c = 0; c <= 34; ++c) EXPECT_EQ(list.Grid().ColWidth(c), 100 + c) << "use " << use << " column " << c;
        list.Finish();
        ASSERT_TRUE(ParFlush());
    }
    ResetKeyFiles();
    open({"A", "B"});
    list.Finish();
    EXPECT_EQ(ParGet(kOkna2, "fTest Gridy"), "100101102");
    EXPECT_EQ(ParGet(kOkna2, "fTest Gridy2"), "");
}

TEST_F(ListTest, AWindowOfOneColumnKeepsNoWidths) {
    list.Open(25, 10);
    list.Finish();
    EXPECT_EQ(ParGet(kOkna2, "fTest Gridy"), "");
    EXPECT_EQ(ParGet(kOkna2, "fTest Index"), "000001");
}

TEST_F(ListTest, AnIndexOutsideTheListIsIgnored) {
    for (const char* index : {"000000", "000026", "abc"}) {
        ParSet(kOkna2, "fTest Index", index);
        list.Open(25, 10);
        list.GoToRow(1, 1);
        list.Open(25, 10);
        EXPECT_EQ(list.GetTopOffset(), 0) << index;
        EXPECT_EQ(list.GetCurrentRow(), 1) << index;
        ParSet(kOkna2, "fTest Index", index);
    }
}

TEST_F(ListTest, TheWindowKeepsItsPlaceWhenItCloses) {
    list.Open(25, 10);
    rig.script.Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(ParGet(kOkna2, "fTest Left"), "0000");
    EXPECT_EQ(ParGet(kOkna2, "fTest Top"), "0000");
    EXPECT_EQ(ParGet(kOkna2, "fTest Width"), "0480");
    const std::string height = std::to_string(list.Height());
    EXPECT_EQ(ParGet(kOkna2, "fTest Height"), std::string(4 - height.size(), '0') + height);
    list.Finish();
}

// A screen smaller than the window makes it smaller while it is open, a
// larger one gives it its own size again, and the size it keeps for its
// next use is its own, not the small screen's.
TEST_F(ListTest, TheWindowFollowsTheScreenAndKeepsItsOwnSize) {
    list.Open(25, 10);
    rig.script.Resize({40, 24})
        .Then([&] {
            EXPECT_EQ(list.Width(), 40 * 8);
            EXPECT_LE(list.Height(), 24 * 18);
            EXPECT_TRUE(rig.script.Shows("Najdi [F3]")) << rig.script.ScreenText();
        })
        .Resize({128, 42})
        .Then([&] { EXPECT_EQ(list.Width(), 480); })
        .Resize({40, 24})
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(ParGet(kOkna2, "fTest Width"), "0480");
    list.Finish();
}

TEST(StatusLineTest, CountsWithTheirMasks) {
    EXPECT_EQ(StatusLineText(1234, 56, 3), "   1234/     56  Vybráno:     3"_cp);
    // Zero prints as blanks.
    EXPECT_EQ(StatusLineText(0, 0, 0), "       /         Vybráno:      "_cp);
}

TEST_F(ListTest, AnEmptyListShowsTheTitlesOnly) {
    list.Open(0, 10);
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows("Text of the row"));
        EXPECT_FALSE(rig.script.Shows("Row 1"));
        EXPECT_EQ(list.StatusLine().Caption(), StatusLineText(0, 0, 0));
    });
    rig.script.Key(kVkDown).Key(kVkEnd).Key(kVkHome).Key(kVkInsert).Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(list.Grid().RowCount(), 1);
    EXPECT_EQ(list.GetMarkedCount(), 0);
    list.Finish();
}

// A window's own label on the search line stays whole in a window too
// narrow for it where the line asks it to stand: on the row under the
// search line, from the status's start.
TEST_F(ListTest, ALabelOnTheSearchLineIsWholeInANarrowWindow) {
    const std::string text = "Zpracovavane obdobi : 12/2026";
    forms::Label& label = list.Add<forms::Label>("lObdobi");
    label.SetCaption(text);
    list.Open(3, 10);
    list.PutOnSearchLine(label, 30, 40);
    list.Redraw();
    rig.script.Then([&] {
        const std::optional<forms::Cell> at = rig.script.Find(text);
        const std::optional<forms::Cell> status = rig.script.Find(StatusLineText(3, 1, 0));
        ASSERT_TRUE(at && status) << rig.script.ScreenText();
        const forms::FormPlacement place = rig.app.PlacementOf(list);
        EXPECT_LE(at->col + static_cast<int>(text.size()), place.Client().col + place.Client().cols)
            << rig.script.ScreenText();
        EXPECT_EQ(*at, (forms::Cell{status->col, status->row + 1})) << rig.script.ScreenText();
    });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    list.Finish();
}

// A window that names its search itself after the set-up ("Hledej jméno",
// longer than "Najdi [F3]") shows the label whole the first time it opens:
// the search box and the status line move beside its end.
TEST_F(ListTest, TheSearchBoxFollowsTheSearchLabelsCaption) {
    list.Open(3, 10);
    const std::string caption = "Hledej jméno"_cp;
    list.SearchLabel().SetCaption(caption);
    rig.script.Then([&] {
        const std::optional<forms::Cell> at = rig.script.Find(caption + " ");
        const std::optional<forms::Cell> status = rig.script.Find(StatusLineText(3, 1, 0));
        ASSERT_TRUE(at && status) << rig.script.ScreenText();
        EXPECT_GT(status->col, at->col + static_cast<int>(caption.size())) << rig.script.ScreenText();
    });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    list.Finish();
}

// The rows of the grid leave their rows of the screen to the search line,
// a label under it and every key line. A window of 80 x 24: 432 pixels
// high, rows of 18 pixels and a line, the search line 18 high, the help
// line at 375, 21 high (on row 21, the last of the window).
TEST(FittingListRowsTest, TheGridLeavesTheRowsOfWhatStandsUnderIt) {
    struct Case {
        std::string name;
        int most, under, keyLines, rows;
    };
    const Case cases[] = {
        {"one key line: the rows the height gives", 15, 0, 1, 15},
        {"two key lines take the free row above the help line", 15, 0, 2, 15},
        {"three key lines take a row of the grid", 15, 0, 3, 14},
        {"a label under the search line one more", 15, 1, 3, 13},
        {"a window asking for fewer rows keeps them", 5, 1, 3, 5},
        {"key lines that fill the window leave no row", 15, 0, 30, 0},
    };
    for (const Case& c : cases) {
        const ListFoot foot{.rowHeight = 18,
                            .searchHeight = 18,
                            .rowsUnderSearch = c.under,
                            .helpTop = 375,
                            .helpHeight = 21,
                            .keyLines = c.keyLines};
        EXPECT_EQ(FittingListRows(c.most, foot), c.rows) << c.name;
    }
}

// However long a list grows, its key lines stay whole on 80 x 24: the keys
// of the gross-wage lines, three rows at 78 columns, with the processed
// period under the search line (its text given once the list is set up, as
// the period is known), under a list of few rows, of exactly the rows that
// fit and of many, which scrolls to its end.
TEST_F(ListTest, EveryKeyLineStaysWhateverTheRowCountAt80x24) {
    const std::string keys =
        "F1,Ctrl+F1,Alt+F1=help F3=hledej F4=nový Mezera=opr. F5=výpl.l. F8=zruš F7=automat F9=zruš automat "_cp +
        "F6/^F6=gener.stravenky/zruš  ^F7=dop.min.mz. ^F9=zruš dop.m.m. F10=menu F1=help Esc=konec"_cp;
    const std::vector<std::string> lines = forms::WrapLines(keys, 78);
    ASSERT_EQ(lines.size(), 3u);
    const std::string period = "Zpracovávané období : 12/2026"_cp;
    forms::Label& label = list.Add<forms::Label>("lObdobi");
    const auto open = [&](int count) {
        label.SetCaption("");
        list.OpenIn(count, 140, 36, keys);
        list.PutOnSearchLine(label, 30, 40);
        label.SetCaption(period);
        list.Redraw();
    };
    const auto whole = [&](const std::string& lastRow) {
        return [&, lastRow] {
            for (const std::string& line : lines) EXPECT_TRUE(rig.script.Shows(line)) << line << "\n" << rig.script.ScreenText();
            EXPECT_TRUE(rig.script.Shows(period)) << rig.script.ScreenText();
            EXPECT_TRUE(rig.script.Shows(lastRow)) << lastRow << "\n" << rig.script.ScreenText();
        };
    };
    // Opened on a larger screen, the window follows the screen to 80 x 24.
    open(100);
    rig.script.Resize({80, 24}).Then(whole("Row 13")).Key(kVkEscape);
    list.ShowModal();
    const int fit = list.VisibleRowsNow();
    EXPECT_EQ(fit, 13);
    list.Finish();
    for (const int count : {3, fit, 100}) {
        SCOPED_TRACE(count);
        open(count);
        const std::string last = "Row " + std::to_string(count);
        rig.script.Then(whole("Row " + std::to_string(std::min(count, fit)))).Key(kVkEnd).Then(whole(last));
        rig.script.Key(kVkEscape);
        list.ShowModal();
        EXPECT_EQ(list.ShownRowsNow(), std::min(count, fit));
        list.Finish();
    }
}

TEST_F(ListTest, LongRowTextsAreShownWhole) {
    list.rows = {std::string(300, 'x') + "END"};
    list.Open(1, 10);
    EXPECT_EQ(list.Grid().Cells(1, 1).size(), 303u);
    list.Finish();
}

TEST_F(ListTest, SemicolonsOfAOneColumnListAreShownAsBlanks) {
    Write("master.job", std::string(3600, '\0'));
    Write("sys.par", "stredniky : Ano\r\n");
    StartSharedServices();
    ASSERT_TRUE(Settings().Semicolons);
    list.rows = {"a;b;c"};
    list.Open(1, 10);
    EXPECT_EQ(list.Grid().Cells(1, 1), "a b c");
    list.SetColumns({"A", "B"});
    list.SetupGrid();
    EXPECT_EQ(list.Grid().Cells(1, 1), "a;b;c") << "two columns keep their semicolons";
    list.Finish();
}

TEST_F(ListTest, TheCaptionGainsTheUserOnce) {
    Write("master.job", std::string(3600, '\0'));
    ResetJobStore();
    JobSet("UZIVATEL", "07");
    ResetJobStore();
    StartSharedServices();
    ASSERT_EQ(Settings().UserCode, "07");
    list.SetCaption("Seznam");
    list.Open(3, 10);
    list.Finish();
    list.Open(3, 10);
    list.Finish();
    const std::string caption = list.Caption();
    EXPECT_EQ(caption.rfind("Seznam Uživatel:07 "_cp, 0), 0u) << caption;
    EXPECT_EQ(caption.find("Uživatel:"_cp), caption.rfind("Uživatel:"_cp));
}

TEST_F(ListTest, TheLookComesFromTheGlobalFileOrTheWindowsKeys) {
    struct Case {
        std::string name;
        std::string oknag, okna2;
        int cell_height;
        std::string font;
        Colour paper;
        bool global;
    };
    const Case cases[] = {
        {"nothing kept", "", "", 18, "Ms Sans Serif", 0xFFFFFF, false},
        {"the window's own keys", "", "fTest VyskaFontu : 20\r\nfTest FontName : Courier\r\nfTest FontPaper : 00000255\r\n",
         20, "Courier", 255, false},
        {"a key without prefix comes first", "", "VyskaFontu : 22\r\nfTest VyskaFontu : 20\r\n", 22, "Ms Sans Serif",
         0xFFFFFF, false},
        {"the global file", "VyskaFontu : 24\r\nFontName : Arial\r\n", "fTest VyskaFontu : 20\r\n", 24, "Arial",
         0xFFFFFF, true},
        {"a global file under 7 bytes does not count", "V:1\r\n", "fTest VyskaFontu : 20\r\n", 20, "Ms Sans Serif",
         0xFFFFFF, false},
        {"a cell height that is no number keeps the one in force", "", "VyskaFontu : x\r\n", 18, "Ms Sans Serif",
         0xFFFFFF, false},
    };
    for (const Case& c : cases) {
        ResetKeyFiles();
        ResetListLook();
        std::filesystem::remove_all(dir_ / "par");
        if (!c.oknag.empty()) Write("par/oknag.par", c.oknag);
        if (!c.okna2.empty()) Write("par/okna2.par", c.okna2);
        Colour text = 0, paper = 0xFFFFFF;
        LoadWindowLook("fTest", text, paper);
        EXPECT_EQ(CellHeight(), c.cell_height) << c.name;
        EXPECT_EQ(ListWindowLook().FontName, c.font) << c.name;
        EXPECT_EQ(paper, c.paper) << c.name;
        EXPECT_EQ(GlobalLook(), c.global) << c.name;
    }
}

TEST_F(ListTest, ThePictureOfTheCurrentRow) {
    list.Open(20, 10);
    std::string path;
    list.PicturePath(0, path);
    EXPECT_EQ(path, "") << "no pictures unless switched on";
    list.SetPicturesOn(true);
    list.GoToRow(12, 1);
    list.PicturePath(0, path);
    EXPECT_EQ(path, DataPath("000012-00.jpg"));

    struct Case {
        std::string name;
        std::string content;  // nothing written when empty
        bool shown;
    };
    const Case cases[] = {
        {"a picture file", "JPEG", true},
        {"a file of 2 bytes", "JP", false},
        {"no file", "", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "000012-00.jpg");
        if (!c.content.empty()) Write("000012-00.jpg", c.content);
        list.ShowPicture(0);
        EXPECT_EQ(list.PicturePane().Visible(), c.shown) << c.name;
    }
    // Moving to another row shows that row's picture (none here).
    Write("000012-00.jpg", "JPEG");
    rig.script.Key(kVkDown);
    rig.script.Then([&] { EXPECT_FALSE(list.PicturePane().Visible()); });
    rig.script.Key(kVkUp);
    rig.script.Then([&] { EXPECT_TRUE(list.PicturePane().Visible()); });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    list.Finish();
}

}  // namespace
}  // namespace zido::testing
