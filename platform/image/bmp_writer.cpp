/*
 * Builds a 24-bit BMP in one string, appending header fields low byte first and then the rows
 * bottom up, so the order of the calls is the file's layout.
 */
#include <cstdint>
#include <string>

#include "platform/image/image.h"

namespace zido::image {

namespace {
void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

std::string EncodeBmp(const RgbImage& picture) {
    if (picture.Empty()) return {};
    const std::uint32_t w = static_cast<std::uint32_t>(picture.width);
    const std::uint32_t h = static_cast<std::uint32_t>(picture.height);
    // Width 5 needs 15 bytes, rounded up to 16, so one zero byte ends the row; width 4 needs 12
    // and gets none.
    const std::uint32_t rowBytes = (w * 3 + 3) & ~3u;  // rows padded to four bytes
    const std::uint32_t dataBytes = rowBytes * h;
    std::string out;
    out.reserve(54 + dataBytes);
    out += "BM";
    // 54 is the 14-byte file header plus the 40-byte info header, hence also the pixel offset.
    Put32(out, 54 + dataBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);  // the Windows info header
    Put32(out, w);
    Put32(out, h);  // positive: rows from the bottom
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // no compression
    Put32(out, dataBytes);
    Put32(out, 3780);  // 96 dots per inch
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    // Testing before the decrement lets unsigned y reach row 0; a y >= 0 test would never end.
    for (std::uint32_t y = h; y-- > 0;) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint8_t* p = picture.At(static_cast<int>(x), static_cast<int>(y));
            out += static_cast<char>(p[2]);  // blue, green, red
            out += static_cast<char>(p[1]);
            out += static_cast<char>(p[0]);
        }
        out.append(rowBytes - w * 3, '\0');
    }
    return out;
}

}  // namespace zido::image
