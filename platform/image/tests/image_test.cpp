// Decoding of JPEG and BMP pictures, and what damaged files give.
#include "platform/image/image.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/image/tests/jpeg_maker.h"
#include "services/cp.h"

namespace zido::image {
namespace {

using testing::EncodeJpeg;
using testing::MakePicture;

// The pixels of a picture as 0xRRGGBB, row after row from the top.
std::vector<std::uint32_t> Pixels(const RgbImage& img) {
    std::vector<std::uint32_t> px;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.At(x, y);
            px.push_back(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
        }
    return px;
}

// A BMP file put together field by field.
struct BmpSpec {
    int header = 40;  // 12: the core header
    int bits = 24;
    int width = 0;
    int height = 0;  // negative: rows from the top
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks{};    // in the header (52 and more) or after a 40-byte one
    std::vector<std::uint32_t> palette{};  // 0xRRGGBB
    std::uint32_t coloursUsed = 0;
    std::vector<std::string> rows{};  // the stored bytes of each row, in file order, unpadded
};

// Bytes of a literal, zeros included.
template <std::size_t N>
std::string B(const char (&s)[N]) {
    return std::string(s, N - 1);
}

void Put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

std::string MakeBmp(const BmpSpec& b) {
    std::string info;
    Put32(info, static_cast<std::uint32_t>(b.header));
    if (b.header == 12) {
        Put16(info, static_cast<std::uint32_t>(b.width));
        Put16(info, static_cast<std::uint32_t>(b.height));
        Put16(info, 1);
        Put16(info, static_cast<std::uint32_t>(b.bits));
    } else {
        Put32(info, static_cast<std::uint32_t>(b.width));
        Put32(info, static_cast<std::uint32_t>(b.height));
        Put16(info, 1);
        Put16(info, static_cast<std::uint32_t>(b.bits));
        Put32(info, b.compression);
        Put32(info, 0);
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, b.coloursUsed);
        Put32(info, 0);
        if (b.header >= 52)
            for (std::uint32_t m : b.masks) Put32(info, m);
        info.resize(static_cast<std::size_t>(b.header), '\0');
        if (b.header == 40)
            for (std::uint32_t m : b.masks) Put32(info, m);
    }
    for (std::uint32_t c : b.palette) {
        info += static_cast<char>(c & 0xFF);
        info += static_cast<char>((c >> 8) & 0xFF);
        info += static_cast<char>((c >> 16) & 0xFF);
        if (b.header != 12) info += '\0';
    }
    std::string data;
    for (std::string row : b.rows) {
        row.resize((row.size() + 3) / 4 * 4, '\0');
        data += row;
    }
    std::string file = "BM";
    Put32(file, static_cast<std::uint32_t>(14 + info.size() + data.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + info.size()));
    return file + info + data;
}

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

TEST(Bmp, EveryKindOfPixelDecodes) {
    struct Case {
        const char* what;
        BmpSpec layout;
        int width, height;
        std::vector<std::uint32_t> pixels;
    };
    // Rows are stored from the bottom unless the height is negative.
    const Case cases[] = {
        {"24 bits, bottom up",
         {.bits = 24, .width = 2, .height = 2, .rows = {B("\xFF\x00\x00\xFF\xFF\xFF"), B("\x00\x00\xFF\x00\xFF\x00")}},
         2, 2, {kRed, kGreen, kBlue, kWhite}},
        {"24 bits, top down",
         {.bits = 24, .width = 2, .height = -2, .rows = {B("\x00\x00\xFF\x00\xFF\x00"), B("\xFF\x00\x00\xFF\xFF\xFF")}},
         2, 2, {kRed, kGreen, kBlue, kWhite}},
        {"32 bits", {.bits = 32, .width = 2, .height = 1, .rows = {B("\x00\x00\xFF\x00\x10\x20\x30\x00")}},
         2, 1, {kRed, 0x302010}},
        {"8 bits through a short palette; an index beyond it is black",
         {.bits = 8, .width = 3, .height = 1, .palette = {kRed, kGreen, kBlue}, .coloursUsed = 3,
          .rows = {B("\x02\x00\x05")}},
         3, 1, {kBlue, kRed, kBlack}},
        {"1 bit across a byte",
         {.bits = 1, .width = 10, .height = 1, .palette = {kBlack, kWhite}, .rows = {B("\xA0\xC0")}},
         10, 1, {kWhite, kBlack, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite, kWhite}},
        {"4 bits",
         {.bits = 4, .width = 3, .height = 1, .palette = {kBlack, kRed, kGreen}, .coloursUsed = 3,
          .rows = {B("\x12\x00")}},
         3, 1, {kRed, kGreen, kBlack}},
        {"16 bits, 5-5-5", {.bits = 16, .width = 2, .height = 1, .rows = {B("\x00\x7C\x1F\x00")}},
         2, 1, {kRed, kBlue}},
        {"16 bits, 5-6-5 masks after the header",
         {.bits = 16, .width = 2, .height = 1, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F},
          .rows = {B("\x00\xF8\xE0\x07")}},
         2, 1, {kRed, kGreen}},
        {"32 bits, masks in a version 4 header",
         {.header = 108, .bits = 32, .width = 1, .height = 1, .compression = 3,
          .masks = {0x000000FF, 0x0000FF00, 0x00FF0000}, .rows = {B("\x11\x22\x33\x00")}},
         1, 1, {0x112233}},
        {"core header, 24 bits", {.header = 12, .bits = 24, .width = 1, .height = 1, .rows = {"\x01\x02\x03"}},
         1, 1, {0x030201}},
        {"core header, 8 bits with a palette of three bytes",
         {.header = 12, .bits = 8, .width = 2, .height = 1,
          .palette = std::vector<std::uint32_t>(256, kGreen), .rows = {B("\x00\x01")}},
         2, 1, {kGreen, kGreen}},
    };
    for (const Case& c : cases) {
        ImageResult r = DecodeImage(MakeBmp(c.layout));
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        EXPECT_EQ(r.image.width, c.width) << c.what;
        EXPECT_EQ(r.image.height, c.height) << c.what;
        EXPECT_EQ(Pixels(r.image), c.pixels) << c.what;
    }
}

TEST(Jpeg, DecodesWhatLibjpegWrote) {
    // Four blocks of colour of 8 x 8 pixels each, so that compression keeps them clean.
    const std::uint32_t colours[] = {kRed, kGreen, kBlue, kWhite};
    RgbImage source = MakePicture(32, 8, [&](int x, int) { return colours[x / 8]; });
    ImageResult r = DecodeImage(EncodeJpeg(source));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.image.width, 32);
    ASSERT_EQ(r.image.height, 8);
    for (int block = 0; block < 4; ++block) {
        const std::uint8_t* got = r.image.At(block * 8 + 4, 4);
        const std::uint8_t* want = source.At(block * 8 + 4, 4);
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[ch], want[ch], 16) << block << " " << ch;
    }
}

TEST(DamagedPicture, GivesItsReason) {
    BmpSpec rle{.bits = 8, .width = 1, .height = 1, .compression = 1, .palette = {kRed}, .rows = {"\x01"}};
    BmpSpec two_bits{.bits = 2, .width = 1, .height = 1, .palette = {kRed}, .rows = {B("\x00")}};
    BmpSpec no_width{.bits = 24, .width = 0, .height = 1, .rows = {""}};
    BmpSpec huge{.bits = 24, .width = 100000, .height = 100000, .rows = {}};
    BmpSpec bad_masks{.bits = 24, .width = 1, .height = 1, .compression = 3, .masks = {1, 2, 4}, .rows = {"abc"}};
    const std::string jpeg = EncodeJpeg(MakePicture(16, 16, [](int x, int y) { return (x * 16 + y) * 0x010203u; }));
    std::string garbage = B("\xFF\xD8\xFF\xE0") + std::string(40, 'x');

    struct Case {
        const char* what;
        std::string bytes;
        std::string error;
    };
    const Case cases[] = {
        {"empty", "", "soubor není obrázek JPEG ani BMP"_cp},
        {"text", "Mzdový list"_cp, "soubor není obrázek JPEG ani BMP"_cp},
        {"BM alone", "BM", "obrázek BMP je neúplný"_cp},
        {"run-length BMP", MakeBmp(rle), "obrázek BMP je komprimovaný, takový nelze přečíst"_cp},
        {"two bits a pixel", MakeBmp(two_bits), "obrázek BMP má nepodporovaný počet bitů na bod"_cp},
        {"no width", MakeBmp(no_width), "obrázek BMP je poškozený"_cp},
        {"ten thousand megapixels", MakeBmp(huge), "obrázek je příliš velký"_cp},
        {"masks on 24 bits", MakeBmp(bad_masks), "obrázek BMP je poškozený"_cp},
        {"JPEG without its last bytes", jpeg.substr(0, jpeg.size() - 10), "obrázek JPEG je neúplný"_cp},
        {"JPEG cut in its tables", jpeg.substr(0, 100), "obrázek JPEG je poškozený"_cp},
        {"JPEG of nothing but a start", B("\xFF\xD8"), "obrázek JPEG je poškozený"_cp},
        {"JPEG signature over garbage", garbage, "obrázek JPEG je poškozený"_cp},
    };
    for (const Case& c : cases) {
        ImageResult r = DecodeImage(c.bytes);
        EXPECT_EQ(r.error, c.error) << c.what;
        EXPECT_TRUE(r.image.Empty()) << c.what;
    }
}

TEST(DamagedPicture, EveryCutOfAFileIsRefused) {
    const std::string bmp = MakeBmp(
        {.bits = 24, .width = 5, .height = 3, .rows = {"abcdefghijklmno", "pqrstuvwxyzABCD", "EFGHIJKLMNOPQRS"}});
    ASSERT_TRUE(DecodeImage(bmp).ok());
    for (std::size_t n = 0; n < bmp.size(); ++n) EXPECT_FALSE(DecodeImage(bmp.substr(0, n)).ok()) << n;

    const std::string jpeg = EncodeJpeg(MakePicture(24, 24, [](int x, int y) { return (x * 7 + y * 13) * 0x030507u; }));
    ASSERT_TRUE(DecodeImage(jpeg).ok());
    // The last two bytes are the end marker: without it the picture is whole.
    for (std::size_t n = 0; n + 2 < jpeg.size(); ++n) EXPECT_FALSE(DecodeImage(jpeg.substr(0, n)).ok()) << n;
}

TEST(DamagedPicture, RandomBytesNeverCrash) {
    const std::string bmp = MakeBmp({.bits = 8, .width = 4, .height = 4, .palette = {kRed, kGreen},
                                     .rows = {B("\0\1\0\1"), B("\1\0\1\0"), B("\0\0\1\1"), B("\1\1\0\0")}});
    const std::string jpeg = EncodeJpeg(MakePicture(16, 16, [](int x, int y) { return x * y * 0x010101u; }));
    std::mt19937 random(20260302);
    for (const std::string& valid : {bmp, jpeg}) {
        for (int round = 0; round < 300; ++round) {
            // Some bytes of a valid file changed at random ...
            std::string bytes = valid;
            for (int k = 0; k < 1 + round % 8; ++k)
                bytes[random() % bytes.size()] = static_cast<char>(random());
            ImageResult r = DecodeImage(bytes);
            EXPECT_TRUE(r.ok() || r.image.Empty());
            // ... and random bytes behind the file's first two.
            std::string noise = valid.substr(0, 2);
            for (std::size_t k = 0; k < 20 + random() % 300; ++k) noise += static_cast<char>(random());
            r = DecodeImage(noise);
            EXPECT_TRUE(r.ok() || r.image.Empty());
            if (r.ok()) {
                EXPECT_EQ(r.image.pixels.size(), static_cast<std::size_t>(r.image.width) * r.image.height * 3);
            }
        }
    }
}

}  // namespace
}  // namespace zido::image
