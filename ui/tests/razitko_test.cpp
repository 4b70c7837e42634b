// The stamp print: report lines laid out 70 to a page, the pitch switches,
// the signature picture at the stamp marker, and the viewer's Shift+F10.
// The pages are read from the print job the stamp window recorded.
#include <gtest/gtest.h>

#include <variant>

#include "platform/forms/image.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "platform/image/image.h"
#include "pozri_fixture.h"
#include "services/common/ModuleRegistry.h"
#include "ui/pozri/Pozri_stamp.h"
#include "ui/pozri/Razitko.h"

namespace zido::testing {
namespace {

using namespace forms;

// The stamp print is drawn at 300 dots per inch: 3 dots a window unit, and
// the page's offset of 1 dot.
constexpr int Dot(int units) { return 3 * units + 1; }

// Drives the stamp window with report lines, directly through StampAll or through the viewer's
// Shift+F10, and checks the print job it recorded: texts, fonts, pictures and their places in
// dots. Both ways end in the window that fRazitko() hands out, so the results of one print must be
// read before the next begins. The loops run several prints in one working folder, so they set or
// remove what an earlier round left and a later one depends on: the signature file, the PDF, the
// density key, the messages.
class Stamp : public ViewerTest {
protected:
    // Stamps the lines and ends the print as the viewer does.
    TfRazitko& StampAll(const std::vector<std::string>& lines) {
        TfRazitko& s = fRazitko();
        s.StampBegin();
        for (const std::string& line : lines) s.StampLine(line);
        s.StampPage();
        s.StampEnd();
        return s;
    }
    static std::vector<std::string> TextsOf(const TfRazitko& s, int page) {
        std::vector<std::string> texts;
        for (const print::TextItem& t : s.Printed().TextsOf(page)) texts.push_back(t.text);
        return texts;
    }
    static std::vector<print::ImageItem> PicturesOf(const TfRazitko& s, int page) {
        std::vector<print::ImageItem> pictures;
        // Pages count from 0 and the index is not checked here, so callers keep it below
        // PagesPrinted().
        for (const print::PageItem& item : s.Printed().Pages()[static_cast<std::size_t>(page)].items)
            if (const auto* p = std::get_if<print::ImageItem>(&item)) pictures.push_back(*p);
        return pictures;
    }
    // Both ends are included; Numbered(1, 0) gives no lines, which the marker test uses for a
    // marked line at the very top.
    static std::vector<std::string> Numbered(int from, int to) {
        std::vector<std::string> lines;
        for (int i = from; i <= to; ++i) lines.push_back("line " + std::to_string(i));
        return lines;
    }
    void WriteSignature() {
        image::RgbImage picture;
        picture.width = 4;
        picture.height = 2;
        // Three bytes a pixel, 24 in all, zero for black. The size of 4 by 2 matters: the marker
        // test expects it back as 4 by 2 window units.
        picture.pixels.assign(4 * 2 * 3, 0);
        Write("podpis.bmp", image::EncodeBmp(picture));
    }
};

TEST_F(Stamp, SeventyLinesMakeAPageAndAFormFeedPrintsThePage) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::vector<std::string>> pages;
    };
    // Text behind a form feed goes with it: "head dropped" is on no page, yet its line still parts
    // "b" from "c".
    std::vector<std::string> ff = {"a", "\f", "b", "\fhead dropped", "c"};
    const Case cases[] = {
        {"150 lines without form feeds", Numbered(1, 150),
         {Numbered(1, 70), Numbered(71, 140), Numbered(141, 150)}},
        {"a form feed line is not printed", ff, {{"a"}, {"b"}, {"c"}}},
        {"a form feed first prints no empty page", {"\f", "a"}, {{"a"}}},
        {"no lines print nothing", {}, {}},
    };
    for (const Case& c : cases) {
        TfRazitko& s = StampAll(c.lines);
        // Stops the test on a wrong count, since the loop below asks the job for as many pages as
        // the case expects.
        ASSERT_EQ(s.PagesPrinted(), static_cast<int>(c.pages.size())) << c.what;
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            EXPECT_EQ(TextsOf(s, static_cast<int>(p)), c.pages[p]) << c.what << ", page " << p;
            // Every page begins at the top: the first line one step down.
            EXPECT_EQ(s.Printed().TextsOf(static_cast<int>(p)).front().y, Dot(12)) << c.what;
        }
        // Lines left over here would head the first page of the next case.
        EXPECT_TRUE(s.PageLines().empty()) << c.what;
        EXPECT_EQ(Exists("fRazitko.pdf"), !c.pages.empty()) << c.what;
        // Without this the PDF of one case would still be there for the next, and the case that
        // prints nothing would find a file. Removing a file that does not exist is no error.
        std::filesystem::remove(dir_ / "fRazitko.pdf");
    }
}

TEST_F(Stamp, ThePitchSetsTheSizeAndTheStepOfTheLines) {
    struct Line {
        std::string text;
        int points;
        int top;  // window units
    };
    struct Case {
        const char* what;
        const char* density;
        std::vector<std::string> lines;
        std::vector<Line> printed;
    };
    // The step belongs to the line's own pitch, 12 units at 10 points and 9 at 7 points. In the
    // last case "c" stands at 9, "d" at 9 + 12 = 21 and "e" at 21 + 12 = 33; of two switches on
    // one line the later wins. The literals are split after the switch because a hex escape takes
    // all hex digits that follow: "\x0Fc" would be one character.
    const Case cases[] = {
        {"normal", " 1", {"a", "b"}, {{"a", 10, 12}, {"b", 10, 24}}},
        {"density 3 is condensed", " 3", {"a", "b"}, {{"a", 7, 9}, {"b", 7, 18}}},
        {"SI and DC2 switch and are dropped", "", {"\x0F" "c", "\x12" "d", "\x0F\x12" "e"},
         {{"c", 7, 9}, {"d", 10, 21}, {"e", 10, 33}}},
    };
    for (const Case& c : cases) {
        // Set in every round before the print, so that the condensed density of the second case
        // does not carry over to the third.
        ParSet("REGISTRY.DTA", "Hustota", c.density);
        TfRazitko& s = StampAll(c.lines);
        const std::vector<print::TextItem> texts = s.Printed().TextsOf(0);
        ASSERT_EQ(texts.size(), c.printed.size()) << c.what;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.printed[i].text) << c.what;
            EXPECT_EQ(texts[i].font.face, "Georgia") << c.what;
            EXPECT_EQ(texts[i].font.height, print::PointsToDots(c.printed[i].points, 300)) << c.what;
            EXPECT_EQ(texts[i].x, Dot(20)) << c.what;
            EXPECT_EQ(texts[i].y, Dot(c.printed[i].top)) << c.what;
        }
    }
}

TEST_F(Stamp, TheMarkerGivesWayToTheSignatureWhenThereIsOne) {
    // The words after the marker show what a picture does to the rest of the line: only "Vydal: "
    // is printed then, while without a picture the line stays whole, marker included.
    const std::string marked = "Vydal: " + std::string(kStampMarker) + " konec";
    struct Case {
        const char* what;
        const char* signature;  // nullptr: no file; "bmp": a picture
        int linesBefore;
        std::string text;      // the marked line as printed
        int signaturePage;     // -1: no picture printed
        int signatureTop = 0;  // window units
        int textTop = 0;
        bool message = false;
    };
    const Case cases[] = {
        {"a picture takes the marker's place", "bmp", 0, "Vydal: ", 0, 16, 28},
        {"no picture file prints the marker", nullptr, 0, marked, -1, 0, 12},
        {"a file of 2 bytes is no picture", "BM", 0, marked, -1, 0, 12},
        {"a damaged picture keeps the line whole and says so", "BM-damaged", 0, marked, -1, 0, 12, true},
        {"on a full page the signature goes to the next one", "bmp", 70, "Vydal: ", 1, 12, 24},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "podpis.bmp");
        // "bmp" asks for a real picture; any other text becomes the bytes of the file itself.
        if (c.signature && std::string(c.signature) == "bmp") WriteSignature();
        else if (c.signature) Write("podpis.bmp", c.signature);
        messages_.clear();
        std::vector<std::string> lines = Numbered(1, c.linesBefore);
        lines.push_back(marked);
        // The form feed sends "after" to a page of its own, so the loop over the pages also sees
        // that the picture is not printed a second time.
        lines.push_back("\f");
        lines.push_back("after");
        TfRazitko& s = StampAll(lines);

        // With 70 lines before it the marked line falls on page 70 / 70 = 1, counted from 0, and
        // is the first text there.
        const int page = c.linesBefore / kStampPageLines;
        const std::vector<print::TextItem> texts = s.Printed().TextsOf(page);
        ASSERT_FALSE(texts.empty()) << c.what;
        EXPECT_EQ(texts.front().text, c.text) << c.what;
        EXPECT_EQ(texts.front().y, Dot(c.textTop)) << c.what;
        for (int p = 0; p < s.PagesPrinted(); ++p) {
            const std::vector<print::ImageItem> pictures = PicturesOf(s, p);
            ASSERT_EQ(pictures.size(), p == c.signaturePage ? 1U : 0U) << c.what << ", page " << p;
            if (pictures.empty()) continue;
            // At the marker's column (8 characters in, 8 units each), its own size.
            EXPECT_EQ(pictures[0].left, Dot(64)) << c.what;
            EXPECT_EQ(pictures[0].top, Dot(c.signatureTop)) << c.what;
            EXPECT_EQ(pictures[0].right, Dot(64 + 4)) << c.what;
            EXPECT_EQ(pictures[0].bottom, Dot(c.signatureTop + 2)) << c.what;
        }
        // Besides where the print went, the message of a damaged picture.
        std::size_t told = 0;
        // Counts the messages that do not begin with the notice of the saved file; only the
        // damaged picture may add one.
        for (const std::string& m : messages_.messages()) told += m.starts_with("Tisk je uložen v souboru "_cp) ? 0 : 1;
        EXPECT_EQ(told, c.message ? 1U : 0U) << c.what;
        EXPECT_FALSE(s.Signature().Visible()) << c.what;
    }
}

TEST_F(Stamp, TheViewerStampsTheMarkedRowsOrFromTheCurrentRowOn) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::vector<std::string> printed;
    };
    // The first row is current at the start, so two Downs reach r3. Insert marks a row and steps
    // on: Down to r2, Insert marks it and moves to r3, Down to r4, Insert marks that. The cursor
    // then stands on r5, which is not printed because marked rows take precedence.
    const Case cases[] = {
        {"from the current row to the end", {kVkDown, kVkDown}, {"r3", "r4", "r5"}},
        {"the marked rows", {kVkDown, kVkInsert, kVkDown, kVkInsert}, {"r2", "r4"}},
    };
    ScopedModules modules;
    InstallStampAndReceipt();
    WriteReport("MZ38.txt", {"r1", "r2", "r3", "r4", "r5"}, 30);
    for (const Case& c : cases) {
        // A new viewer for each case, so no marks or cursor place are carried over.
        TfPozri v;
        v.LoadReport("MZ38.txt");
        // The keys are only queued here and are played while ShowModal runs; the closing Escape is
        // what lets it return.
        for (int key : c.keys) rig.script.Key(key);
        rig.script.Key(kShiftCode + FunctionKey(10)).Then([&] {
            // Shift+F10 takes the key: the viewer stays, no menu opens.
            EXPECT_EQ(rig.app.ActiveForm(), &v) << c.what;
        });
        rig.script.Key(kVkEscape);
        v.ShowModal();
        v.Finish();
        EXPECT_TRUE(rig.script.Finished()) << c.what;
        EXPECT_EQ(TextsOf(fRazitko(), 0), c.printed) << c.what;
    }
}

}  // namespace
}  // namespace zido::testing
