// A picture of the main window as the station shows it, saved as an image
// file that any picture reader opens.
#include <gtest/gtest.h>

#include "app/shell/tests/prog_fixture.h"
#include "platform/image/image.h"
#include "services/cp.h"
#include "ui/base/WindowPicture.h"

namespace zido {
namespace {

using forms::kVkEscape;

class MainWindowSnapshot : public testing::ProgTest {};

TEST_F(MainWindowSnapshot, IsAJpegOfTheMenuAndABitmapOfItsVisiblePart) {
    Start();
    rig_.script.Then([&] { SaveFormSnapshot(Main(), "menu.jpg", 0); }).Key(kVkEscape);
    RunMenu();
    const std::string jpeg = Read("menu.jpg");
    ASSERT_GE(jpeg.size(), 4u);
    EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
    const image::ImageResult picture = image::DecodeImage(jpeg);
    ASSERT_TRUE(picture.ok()) << picture.error;
    const std::string bmp = Read("a.bmp");
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // The size in the header is the size of the file.
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(u32(2), bmp.size());
    const image::ImageResult visible = image::DecodeImage(bmp);
    ASSERT_TRUE(visible.ok()) << visible.error;
    // The menu is not taller than 600 pixels: the picture is its visible part.
    EXPECT_EQ(picture.image.width, visible.image.width);
    EXPECT_EQ(picture.image.height, visible.image.height);
    EXPECT_EQ(static_cast<int>(u32(18)), visible.image.width);
    EXPECT_GE(visible.image.width, 100 * forms::kCellWidth);
    EXPECT_EQ(Messages().back(), "Snímek je hotov"_cp);
}

}  // namespace
}  // namespace zido
