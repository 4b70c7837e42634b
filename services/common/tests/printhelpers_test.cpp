// The printing helpers: the scale, the Tag's print modes, the letter
// spacing, pictures read from files, and the cash drawer.
#include "services/common/printhelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/tests/jpeg_maker.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

namespace zido {
namespace {

using print::TextItem;

TEST(PrintScale, FromThePrintersResolution) {
    struct Case {
        int dpiX, dpiY;
        long double sx, sy;
        int pitchA, pitchB;
    };
    // Scale is dpi / 100 and the pitches are dpi / 2 and dpi / 5, truncated: 72 dpi gives 0.72, 36
    // and 14 (from 14.4). In the 300 x 600 row both pitches follow dpiX, while sy follows dpiY
    // alone.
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
    // The mode is the tens digit of the Tag: 123 gives 2, 90 gives 9. The pitch is what stands
    // above the lowest five digits, so 1500010 gives mode 1 and pitch 15; for 99900010 that would
    // be 999, yet 99 comes out. A negative Tag gives 0 for both.
    const Case cases[] = {
        {123, 2, 0}, {5, 0, 0}, {-20, 0, 0}, {1500010, 1, 15}, {30, 3, 0},
        {90, 9, 0},  {0, 0, 0}, {99900010, 1, 99}, {-1500010, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TagPrintMode(c.tag), c.mode) << c.tag;
        EXPECT_EQ(TagPitch(c.tag), c.pitch) << c.tag;
    }
}

TEST(PrintScale, DotsAreTruncatedAndHeldOffThePage) {
    EXPECT_EQ(PrintDots(12.9L), 12);
    EXPECT_EQ(PrintDots(-12.9L), -12);
    // Converting a floating value beyond the range of int is undefined in C++, so the result is
    // held at a billion either way, which still fits 32 bits.
    EXPECT_EQ(PrintDots(1e30L), 1000000000);
    EXPECT_EQ(PrintDots(-1e30L), -1000000000);
    // 198 / 195 wider at 300 dpi: trunc(fx x 3 x 120); exact when uncalibrated.
    EXPECT_EQ(ScaledDots(198.0L / 195.0L, 300, 120), 365);
    EXPECT_EQ(ScaledDots(1.0L, 300, 7), 21);
    // 0.72 x 10 = 7.2, truncated to 7.
    EXPECT_EQ(ScaledDots(1.0L, 72, 10), 7);
}

TEST(PrintSpaced, OneLetterPerBoxWithNarrowLettersCentred) {
    struct Case {
        std::string text;
        int pitch;
        std::vector<int> xs;
    };
    // Box n starts at 100 + n x pitch, and a narrow letter moves right by a third of the pitch,
    // truncated. For "Jil" at 30, J stays at 100, i goes to 130 + 10 and l to 160 + 10; at pitch
    // 10 the shift is 3. Accented letters count as narrow too.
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

class PrintFiles : public testing::WorkFolderTest {};

TEST_F(PrintFiles, APictureFileIsReadOrSaysWhy) {
    Write("obrazky/MZ5459.jpg",
          testing::EncodeJpeg(testing::MakePicture(200, 100, [](int, int) { return 0xFFF8E0u; })));
    Write("velky.bmp", "BM");
    // One byte over the limit; the file still begins with "BM", and the error expected below is
    // the one about size, not format.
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
        // A failed load leaves an empty image of width 0; 200 is the width of the JPEG made above.
        EXPECT_EQ(r.image.width, c.error.empty() ? 200 : 0) << c.path;
    }
}

TEST_F(PrintFiles, TheCashDrawerOpensThroughItsPort) {
    struct Case {
        int port;
        const char* suple;  // nullptr: no file
        const char* lpt;    // the port's file afterwards, nullptr: none
    };
    // Ports 0 and 5 write nothing. A missing or empty suple.txt gives the single byte 7, otherwise
    // the file's bytes go out unchanged. Each port occurs once, so no case sees the output of
    // another.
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
    // Relies on the suple.txt that the last case left in the folder.
    EXPECT_EQ(DrawerOpeningBytes(), "\x1Bp\x30\x19\xFA");
    EXPECT_EQ(PortCodesFile("smik.txt"), "");
}

}  // namespace
}  // namespace zido
