// Printing windows over scanned forms: where every control lands, the
// pictures of the form, and the page as a PDF.
#include "ui/base/FormPrint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "platform/forms/panel.h"
#include "platform/image/tests/jpeg_maker.h"
#include "services/codepage.h"
#include "services/common/printhelpers.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

namespace zido {
namespace {

using print::TextItem;

// A drawn text reduced to place and content. The defaulted comparison lets whole vectors be
// compared in one expectation.
struct At {
    int x, y;
    std::string text;
    bool operator==(const At&) const = default;
};
// GoogleTest picks this up when a comparison fails and prints each entry as text and position
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const At& a) { return os << a.text << " @" << a.x << "," << a.y; }

// Keeps the order in which the items were drawn, so a comparison checks the sequence too. Fonts
// are dropped here and need expectations of their own.
std::vector<At> Where(const std::vector<TextItem>& texts) {
    std::vector<At> at;
    for (const TextItem& t : texts) at.push_back({t.x, t.y, t.text});
    return at;
}

class FormPrint : public testing::WorkFolderTest {
protected:
    // A form of the kind the statutory modules lay out: a scanned page with
    // fields over it.
    void SetUp() override {
        WorkFolderTest::SetUp();
        picture_ = testing::MakePicture(200, 100, [](int x, int y) {
            return (x % 50 == 0 || y % 25 == 0) ? 0x000000u : 0xFFF8E0u;  // a grid of boxes on cream paper
        });
        Write("obrazky/MZ5459.jpg", testing::EncodeJpeg(picture_));

        auto& image = form_.Add<forms::Image>("Image1");
        image.SetBounds(10, 20, 50, 50);  // the picture's own size counts, not the control's
        // Named with a backslash although the file was written with a forward slash, so drawing
        // has to translate the path to find the picture.
        image.SetPicture("obrazky\\MZ5459.jpg");
        Put<forms::Edit>("eJmeno", 120, 200, 0, "Novák"_cp)
            .SetFont(forms::Font{"Courier New", 12, true, false, false, forms::kBlue});
        Put<forms::Edit>("eRC", 300, 240, 1500010, "8001");
        Put<forms::Label>("lDatum", 50, 400, 20, "0103");
        Put<forms::Label>("lKc", 60, 450, 30, "12");
        // Mode 1 without a pitch: the font size, 10.
        Put<forms::Edit>("eVlastni", 0, 0, 10, "ab").SetFont(forms::Font{"Arial", 10});
        // A memo prints one item per line: the first at 3 x 600 - 25 = 1775, the next 20 units, or
        // 60 dots, lower at 1835.
        auto& memo = form_.Add<forms::Memo>("mPoznamka");
        memo.SetBounds(500, 600, 200, 60);
        memo.SetLines({"Řádek 1"_cp, "Řádek 2"_cp});
        // The hidden field, the field inside the panel and the button must leave no trace on the
        // page. Their texts are missing from the expected list of the first test, and the PDF test
        // searches for them.
        auto& hidden = form_.Add<forms::Edit>("eSkryte");
        hidden.SetText("skryté"_cp);
        hidden.Hide();
        auto& panel = form_.Add<forms::Panel>("Panel1");
        panel.Add<forms::Edit>("eNaPanelu").SetText("na panelu");
        form_.Add<forms::Button>("bTisk").SetCaption("Tisk");
        Put<forms::Edit>("eDlouhe", 10, 1000, 0, std::string(300, 'x'));
    }
    // A control of the form with its place, Tag and text.
    template <class T>
    T& Put(std::string name, int left, int top, int tag, std::string text) {
        T& control = form_.Add<T>(std::move(name));
        control.SetBounds(left, top, 100, 21);
        control.SetTag(tag);
        control.SetText(std::move(text));
        // Returned by reference so that a caller can chain SetFont. A control without that call
        // keeps the window's own font.
        return control;
    }

    // The form's name also names the PDF, which the last test expects as "fMZ5459.pdf".
    forms::Form form_{"fMZ5459"};
    image::RgbImage picture_;
};

TEST_F(FormPrint, EveryControlStandsWhereItsCalibrationPutsIt) {
    // 300 dpi: three dots a window unit; calibrated 63 dots right, 25 up,
    // and 198 / 195 wider.
    SetPrintScale();
    print::PrintJob job("fMZ5459");
    DrawFormImage(job, form_, 63, -25, Real48(198.0L / 195.0L), Real48(1.0L));

    const std::vector<TextItem> texts = job.TextsOf(0);
    // Start and pitch are each cut to whole dots before they are added. The fourth letter of the
    // date stands at 63 + 152 + 3 x 152 = 671; cutting only the final sum, 4 x 152.3 + 63, would
    // give 672.
    const std::vector<At> expected = {
        {428, 575, "Novák"_cp},                                    // trunc(fx x 3 x 120) + 63, 3 x 200 - 25
        {976, 695, "8"}, {1021, 695, "0"}, {1066, 695, "0"}, {1111, 695, "1"},  // pitch trunc(fx x 3 x 15) = 45
        {215, 1175, "0"}, {367, 1175, "1"}, {519, 1175, "0"}, {671, 1175, "3"},  // box pitch A: trunc(fx x 150)
        {245, 1325, "1"}, {305, 1325, "2"},                        // box pitch B: trunc(fx x 60)
        {63, -25, "a"}, {93, -25, "b"},                            // the font size: trunc(fx x 3 x 10)
        {1586, 1775, "Řádek 1"_cp}, {1586, 1835, "Řádek 2"_cp},    // memo lines 20 units apart
        {93, 2975, std::string(250, 'x')},                         // at most 250 characters
    };
    EXPECT_EQ(Where(texts), expected);
    EXPECT_EQ(texts[0].font.face, "Courier New");
    EXPECT_EQ(texts[0].font.height, 50);  // 12 points at 300 dpi
    EXPECT_TRUE(texts[0].font.bold);
    EXPECT_EQ(texts[0].font.colour, forms::kBlue);
    // 8 x 300 / 72 = 33.3, cut to 33.
    EXPECT_EQ(texts[1].font.height, 33);  // the window's 8 points

    // The picture first, under the texts, stretched over its own 200 x 100
    // pixels scaled from (10, 20).
    const print::ImageItem& picture = std::get<print::ImageItem>(job.Pages()[0].items.front());
    EXPECT_EQ(picture.left, 93);
    EXPECT_EQ(picture.top, 35);
    // The width is 200 pixels x 3 x 198/195 = 609 dots, and 93 + 609 = 702. The control's own
    // width of 50 would end far to the left of that.
    EXPECT_EQ(picture.right, 702);
    EXPECT_EQ(picture.bottom, 335);
    EXPECT_EQ(picture.picture->width, 200);
    // No message means that the picture was found and decoded.
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(FormPrint, TheTagSaysHowTheTextIsSpacedInEitherPass) {
    // A form of its own: one field under test at (100, 50), 8-point font.
    struct Case {
        const char* what;
        int dpi;
        int tag;
        FormPrintPass pass;
        long double fx;
        std::vector<int> xs;  // where the letters of "123" stand; empty: not printed
    };
    // The first letter stands at 100 units x dots per unit x fx: 600 at 600 dpi, 300 at 300 dpi,
    // 450 with a factor of 1.5. The gaps show the pitch: 0.21 x 600 = 126, pitch A 150 x 1.5 =
    // 225, pitch B 60 x 1.5 = 90. In pass B, mode 1 keeps the bare 150.
    const Case cases[] = {
        {"2100010 at 600 dpi: boxes 0.21 inch", 600, 2100010, FormPrintPass::A, 1, {600, 726, 852}},
        {"14: the font size times the scale", 300, 14, FormPrintPass::A, 1, {300, 324, 348}},
        {"120: pitch A times the factor", 300, 120, FormPrintPass::A, 1.5L, {450, 675, 900}},
        {"30: pitch B times the factor", 300, 30, FormPrintPass::A, 1.5L, {450, 540, 630}},
        {"0: one line", 300, 0, FormPrintPass::A, 1, {300}},
        {"-1 prints plain in pass A", 300, -1, FormPrintPass::A, 1, {300}},
        {"B: mode 1 in pitch A as the printer gives it", 300, 1900110, FormPrintPass::B, 1.5L, {450, 600, 750}},
        {"B: mode 2 in pitch B times the factor", 300, 120, FormPrintPass::B, 1.5L, {450, 540, 630}},
        {"B: mode 3 is a label's plain caption", 300, 30, FormPrintPass::B, 1.5L, {450}},
        {"B: -1 is not printed", 300, -1, FormPrintPass::B, 1, {}},
    };
    for (const Case& c : cases) {
        forms::Form form("fBoxes");
        forms::Label& field = form.Add<forms::Label>("eBoxes");
        field.SetBounds(100, 50, 100, 21);
        field.SetTag(c.tag);
        field.SetText("123");
        // The scale is handed over directly, so one loop can mix resolutions without touching the
        // scale that SetPrintScale sets.
        const PrintScale scale = PrintScaleOf(c.dpi, c.dpi);
        print::PrintJob job("x");
        DrawFormImageAt(job, form, 0, 0, Real48(c.fx), Real48(1.0L), c.pass, &scale);
        std::vector<int> xs;
        // A text spaced out gives one entry per letter and a plain one a single entry, so the
        // length of the list is checked along with the places.
        for (const TextItem& t : job.TextsOf(0)) xs.push_back(t.x);
        EXPECT_EQ(xs, c.xs) << c.what;
    }
}

TEST_F(FormPrint, PassBPutsThePictureAtTheCornerAndLeavesTheFurniture) {
    SetPrintScale();
    print::PrintJob job("x");
    DrawFormImage(job, form_, 63, -25, Real48(1.0L), Real48(1.0L), FormPrintPass::B);
    // std::get throws if the first item is not a picture, so this line also checks that the
    // picture lies under the texts.
    const print::ImageItem& picture = std::get<print::ImageItem>(job.Pages()[0].items.front());
    // The control's place (10, 20) is ignored in pass B. Only the offsets count: 63 + 3 x 200 =
    // 663 and -25 + 3 x 100 = 275.
    EXPECT_EQ(picture.left, 63);
    EXPECT_EQ(picture.top, -25);
    EXPECT_EQ(picture.right, 663);
    EXPECT_EQ(picture.bottom, 275);
    // Five bytes cover the word because the texts are in code page 1250, one byte a letter.
    for (const TextItem& t : job.TextsOf(0)) EXPECT_NE(t.text.substr(0, 5), "Řádek"_cp);  // a memo is no value
}

TEST_F(FormPrint, ACalibrationGoneWildStaysOffThePage) {
    print::PrintJob job("x");
    // Both products lie far beyond the range of int, where a plain conversion would be undefined.
    // The coordinates are therefore held at one thousand million either way.
    DrawFormImage(job, form_, 2000000000, 0, Real48(1e30L), Real48(-1e30L));
    const TextItem name = job.TextsOf(0).front();
    EXPECT_EQ(name.text, "Novák"_cp);
    EXPECT_EQ(name.x, 1000000000);
    EXPECT_EQ(name.y, -1000000000);
}

TEST_F(FormPrint, APictureThatCannotBeReadIsLeftOut) {
    struct Case {
        const char* what;
        const char* file_content;  // nullptr: no file
        std::vector<std::string> messages;
    };
    // The form got its picture name while the file still existed, so the blank paper case also
    // shows that the file is read at drawing time.
    const Case cases[] = {
        {"not installed: blank paper", nullptr, {}},
        {"damaged: said, and the texts printed", "\xFF\xD8garbage",
         {"Obrázek obrazky\\MZ5459.jpg: obrázek JPEG je poškozený"_cp}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "obrazky/MZ5459.jpg");
        if (c.file_content) Write("obrazky/MZ5459.jpg", c.file_content);
        // Otherwise messages from an earlier case would be counted in this one.
        messages_.clear();
        print::PrintJob job("x");
        DrawFormImage(job, form_, 0, 0, Real48(1.0L), Real48(1.0L));
        for (const print::PageItem& item : job.Pages()[0].items)
            EXPECT_FALSE(std::holds_alternative<print::ImageItem>(item)) << c.what;
        EXPECT_EQ(job.TextsOf(0).front().text, "Novák"_cp) << c.what;
        EXPECT_EQ(messages_.messages(), c.messages) << c.what;
    }
}

TEST_F(FormPrint, ThePageIsAPdfWithTheTextsOnTheForm) {
    const PrintOutcome out = PrintFormImage(form_, 63, -25, Real48(198.0L / 195.0L), Real48(1.0L));
    EXPECT_EQ(out.pdf, "fMZ5459.pdf");
    EXPECT_EQ(out.queue, "");
    std::string text;
    // The shell starts even when pdftotext is missing. The text then stays empty and the searches
    // for the printed words fail.
    if (FILE* p = ::popen(("pdftotext '" + (dir_ / "fMZ5459.pdf").string() + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        ::pclose(p);
    }
    // pdftotext writes UTF-8, while the expected words are in code page 1250.
    text = Utf8ToCp1250(text);
    for (const std::string& want : {"Novák"_cp, "Řádek 1"_cp, "Řádek 2"_cp})
        EXPECT_NE(text.find(want), std::string::npos) << want;
    // These absences mean something only together with the words found above, since an empty text
    // would pass them too.
    EXPECT_EQ(text.find("skryt"), std::string::npos);
    EXPECT_EQ(text.find("na panelu"), std::string::npos);
    EXPECT_EQ(text.find("Tisk"), std::string::npos);
}

}  // namespace
}  // namespace zido
