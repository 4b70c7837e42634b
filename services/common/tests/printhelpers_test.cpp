// Printing windows over scanned forms: the scale, the Tag's print modes,
// the letter spacing, where every control lands, and the cash drawer.
#include "services/common/printhelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "platform/forms/panel.h"
#include "platform/image/tests/jpeg_maker.h"
#include "services/common/Error.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {
namespace {

using print::TextItem;

struct At {
    int x, y;
    std::string text;
    bool operator==(const At&) const = default;
};
std::ostream& operator<<(std::ostream& os, const At& a) { return os << a.text << " @" << a.x << "," << a.y; }

std::vector<At> Where(const std::vector<TextItem>& texts) {
    std::vector<At> at;
    for (const TextItem& t : texts) at.push_back({t.x, t.y, t.text});
    return at;
}

TEST(PrintScale, FromThePrintersResolution) {
    struct Case {
        int dpiX, dpiY;
        long double sx, sy;
        int pitchA, pitchB;
    };
    const Case cases[] = {
        {600, 600, 6, 6, 300, 120},
        {60, 60, 0.72L, 0.72L, 36, 14},  // below 72 counts as 72
        {300, 600, 3, 6, 150, 60},
        {0, 72, 0.72L, 0.72L, 36, 14},
    };
    for (const Case& c : cases) {
        const PrintScale s = PrintScaleOf(c.dpiX, c.dpiY);
        EXPECT_DOUBLE_EQ(static_cast<double>(s.sx), static_cast<double>(c.sx)) << c.dpiX;
        EXPECT_DOUBLE_EQ(static_cast<double>(s.sy), static_cast<double>(c.sy)) << c.dpiX;
        EXPECT_EQ(s.pitchA, c.pitchA) << c.dpiX;
        EXPECT_EQ(s.pitchB, c.pitchB) << c.dpiX;
    }
    EXPECT_EQ(SetPrintScale().pitchA, 150);  // the station's printer: 300 dpi
    EXPECT_EQ(CurrentPrintScale().dpiY, 300);
}

TEST(PrintScale, TheTagsModeAndPitch) {
    struct Case {
        std::int32_t tag;
        int mode, pitch;
    };
    const Case cases[] = {
        {123, 2, 0}, {5, 0, 0}, {-20, 0, 0}, {1500010, 1, 15}, {30, 3, 0},
        {90, 9, 0},  {0, 0, 0}, {99900010, 1, 99}, {-1500010, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TagPrintMode(c.tag), c.mode) << c.tag;
        EXPECT_EQ(TagPitch(c.tag), c.pitch) << c.tag;
    }
}

TEST(PrintSpaced, OneLetterPerBoxWithNarrowLettersCentred) {
    struct Case {
        std::string text;
        int pitch;
        std::vector<int> xs;
    };
    const Case cases[] = {
        {"Jil", 30, {100, 140, 170}},
        {"fÍx"_cp, 9, {103, 112, 118}},
        {"tí1"_cp, 10, {103, 113, 120}},
        {"", 30, {}},
    };
    for (const Case& c : cases) {
        print::PrintJob job("x");
        PrintSpaced(job, 100, 50, c.pitch, c.text, print::PrintFont{});
        std::vector<int> xs;
        std::string letters;
        for (const TextItem& t : job.TextsOf(0)) {
            xs.push_back(t.x);
            letters += t.text;
            EXPECT_EQ(t.y, 50);
        }
        EXPECT_EQ(xs, c.xs) << c.text;
        EXPECT_EQ(letters, c.text);
    }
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
        image.SetPicture("obrazky\\MZ5459.jpg");
        Put<forms::Edit>("eJmeno", 120, 200, 0, "Novák"_cp)
            .SetFont(forms::Font{"Courier New", 12, true, false, false, forms::kBlue});
        Put<forms::Edit>("eRC", 300, 240, 1500010, "8001");
        Put<forms::Label>("lDatum", 50, 400, 20, "0103");
        Put<forms::Label>("lKc", 60, 450, 30, "12");
        // Mode 1 without a pitch: the font size, 10.
        Put<forms::Edit>("eVlastni", 0, 0, 10, "ab").SetFont(forms::Font{"Arial", 10});
        auto& memo = form_.Add<forms::Memo>("mPoznamka");
        memo.SetBounds(500, 600, 200, 60);
        memo.SetLines({"Řádek 1"_cp, "Řádek 2"_cp});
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
        return control;
    }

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
    EXPECT_EQ(texts[1].font.height, 33);  // the window's 8 points

    // The picture first, under the texts, stretched over its own 200 x 100
    // pixels scaled from (10, 20).
    const print::ImageItem& picture = std::get<print::ImageItem>(job.Pages()[0].items.front());
    EXPECT_EQ(picture.left, 93);
    EXPECT_EQ(picture.top, 35);
    EXPECT_EQ(picture.right, 702);
    EXPECT_EQ(picture.bottom, 335);
    EXPECT_EQ(picture.picture->width, 200);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(FormPrint, ACalibrationGoneWildStaysOffThePage) {
    print::PrintJob job("x");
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
    const Case cases[] = {
        {"not installed: blank paper", nullptr, {}},
        {"damaged: said, and the texts printed", "\xFF\xD8garbage",
         {"Obrázek obrazky\\MZ5459.jpg: obrázek JPEG je poškozený"_cp}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "obrazky/MZ5459.jpg");
        if (c.file_content) Write("obrazky/MZ5459.jpg", c.file_content);
        messages_.clear();
        print::PrintJob job("x");
        DrawFormImage(job, form_, 0, 0, Real48(1.0L), Real48(1.0L));
        for (const print::PageItem& item : job.Pages()[0].items)
            EXPECT_FALSE(std::holds_alternative<print::ImageItem>(item)) << c.what;
        EXPECT_EQ(job.TextsOf(0).front().text, "Novák"_cp) << c.what;
        EXPECT_EQ(messages_.messages(), c.messages) << c.what;
    }
}

TEST_F(FormPrint, APictureFileIsReadOrSaysWhy) {
    Write("velky.bmp", "BM");
    std::filesystem::resize_file(dir_ / "velky.bmp", image::kMaxFileBytes + 1);  // sparse: nothing is written
    Write("prazdny.jpg", "");
    struct Case {
        const char* path;
        std::string error;
    };
    const Case cases[] = {
        {"obrazky\\mz5459.JPG", ""},  // any case, as on the platform
        {"chybi.jpg", "Obrázek chybi.jpg: soubor nelze přečíst, chyba 2"_cp},
        {"velky.bmp", "Obrázek velky.bmp: obrázek je příliš velký"_cp},
        {"prazdny.jpg", "Obrázek prazdny.jpg: soubor není obrázek JPEG ani BMP"_cp},
    };
    for (const Case& c : cases) {
        const image::ImageResult r = LoadPicture(c.path);
        EXPECT_EQ(r.error, c.error) << c.path;
        EXPECT_EQ(r.image.width, c.error.empty() ? 200 : 0) << c.path;
    }
}

TEST_F(FormPrint, ThePageIsAPdfWithTheTextsOnTheForm) {
    const print::PrintOutcome out = PrintFormImage(form_, 63, -25, Real48(198.0L / 195.0L), Real48(1.0L));
    EXPECT_EQ(out.pdf, "fMZ5459.pdf");
    EXPECT_EQ(out.queue, "");
    std::string text;
    if (FILE* p = ::popen(("pdftotext '" + (dir_ / "fMZ5459.pdf").string() + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        ::pclose(p);
    }
    text = Utf8ToCp1250(text);
    for (const std::string& want : {"Novák"_cp, "Řádek 1"_cp, "Řádek 2"_cp})
        EXPECT_NE(text.find(want), std::string::npos) << want;
    EXPECT_EQ(text.find("skryt"), std::string::npos);
    EXPECT_EQ(text.find("na panelu"), std::string::npos);
    EXPECT_EQ(text.find("Tisk"), std::string::npos);
}

TEST_F(FormPrint, TheCashDrawerOpensThroughItsPort) {
    struct Case {
        int port;
        const char* suple;  // nullptr: no file
        const char* lpt;    // the port's file afterwards, nullptr: none
    };
    const Case cases[] = {
        {0, nullptr, nullptr},
        {5, nullptr, nullptr},
        {1, nullptr, "\x07"},
        {2, "", "\x07"},
        {3, "\x1Bp\x30\x19\xFA", "\x1Bp\x30\x19\xFA"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "suple.txt");
        if (c.suple) Write("suple.txt", c.suple);
        StationSettings settings;
        settings.CashDrawerPort = c.port;
        ScopedSettings scoped(settings);
        OpenCashDrawer();
        const std::string lpt = "LPT" + std::to_string(c.port) + ".PRN";
        if (c.lpt) EXPECT_EQ(Read(lpt), c.lpt) << c.port;
        else EXPECT_FALSE(Exists(lpt)) << c.port;
    }
    EXPECT_EQ(DrawerOpeningBytes(), "\x1Bp\x30\x19\xFA");
    EXPECT_EQ(PortCodesFile("smik.txt"), "");
}

}  // namespace
}  // namespace zido
