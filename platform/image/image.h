// Pictures read from files: the scanned paper forms printed under the
// fields of a form, and the pictures the windows show.
//
// JPEG files are decoded by libjpeg-turbo, BMP files by the reader in
// bmp.cpp. Both give the same small image type: 8-bit red, green and blue
// per pixel, rows from the top. A damaged or unknown file gives a short
// text saying what is wrong with it (code page 1250), never a crash and
// never a read outside the file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zido::image {

struct RgbImage {
    int width = 0;
    int height = 0;
    // width x height pixels of three bytes (red, green, blue), row after
    // row from the top, no padding.
    std::vector<std::uint8_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The red byte of pixel (x, y); x and y must lie in the picture.
    const std::uint8_t* At(int x, int y) const {
        return pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    }
};

// The largest picture taken: 64 million pixels (a page scanned at 1200 dots
// per inch has about 140 million; the program's forms are scanned at 100 to
// 300). Anything larger is refused before memory is asked for it.
inline constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

// A decoded picture, or the reason there is none.
struct ImageResult {
    RgbImage image;
    std::string error;  // empty on success

    bool ok() const { return error.empty(); }
};

// Decodes a JPEG or BMP file held in memory, told apart by their first
// bytes. (Files are read by the program's own file layer: LoadPicture in
// services/common/printhelpers.h.)
ImageResult DecodeImage(std::string_view bytes);
ImageResult DecodeJpeg(std::string_view bytes);
ImageResult DecodeBmp(std::string_view bytes);

// The picture as the bytes of a 24-bit BMP file (rows from the bottom,
// padded to four bytes); empty for an empty picture.
std::string EncodeBmp(const RgbImage& picture);
// The picture as the bytes of a JPEG file of that quality (1 to 100);
// empty for an empty picture.
std::string EncodeJpeg(const RgbImage& picture, int quality = 95);

// A picture file larger than the largest picture could be, stored
// uncompressed with 32 bits a pixel, is not read into memory.
inline constexpr std::int64_t kMaxFileBytes = kMaxPixels * 4 + 65536;

}  // namespace zido::image
