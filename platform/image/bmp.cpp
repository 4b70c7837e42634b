// BMP decoding: the Windows bitmap files the program's users scan their
// forms into. Read are the core header (12 bytes) and the info headers of
// 40 bytes and longer, with 1, 4 or 8 bits per pixel through a palette and
// 16, 24 or 32 bits per pixel directly (also with colour masks); rows go
// from the bottom up, or from the top down with a negative height.
// Compressed (run-length) bitmaps are refused with a message.
//
// Every field is checked against the bytes that are there before it is
// used; sizes are computed in 64 bits, so that a damaged header cannot make
// the reader wrap around or ask for more memory than the picture may take.
#include <bit>

#include "platform/image/image.h"
#include "services/cp.h"

namespace zido::image {

namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

constexpr std::size_t kFileHeader = 14;

// Little-endian reads of a range already checked to lie in the bytes.
std::uint32_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t U32(std::string_view b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
std::int32_t I32(std::string_view b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

// One colour channel given by a mask of a 16- or 32-bit pixel, widened to 8 bits.
struct Channel {
    int shift = 0;
    std::uint64_t top = 0;  // the largest value of the channel; 0 when the mask is empty

    explicit Channel(std::uint32_t mask) {
        if (mask == 0) return;
        shift = std::countr_zero(mask);
        top = (std::uint64_t{1} << std::popcount(mask >> shift)) - 1;
        mask_ = mask;
    }
    std::uint8_t Of(std::uint32_t pixel) const {
        if (top == 0) return 0;
        std::uint64_t v = ((pixel & mask_) >> shift) & top;
        return static_cast<std::uint8_t>(v * 255 / top);
    }

private:
    std::uint32_t mask_ = 0;
};

ImageResult Failed(std::string text) {
    ImageResult r;
    r.error = std::move(text);
    return r;
}

ImageResult CutShort() { return Failed("obrázek BMP je neúplný"_cp); }
ImageResult Damaged() { return Failed("obrázek BMP je poškozený"_cp); }

}  // namespace

ImageResult DecodeBmp(std::string_view b) {
    if (b.size() < 2 || b[0] != 'B' || b[1] != 'M') return Damaged();
    if (b.size() < kFileHeader + 4) return CutShort();
    const std::uint32_t data_at = U32(b, 10);
    const std::uint32_t header = U32(b, kFileHeader);
    if (header != 12 && header < 40) return Damaged();
    if (b.size() < kFileHeader + header) return CutShort();

    const std::size_t h = kFileHeader;
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = kRgb, colours_used = 0;
    std::size_t palette_entry = 4;
    if (header == 12) {
        width = U16(b, h + 4);
        height = static_cast<std::int16_t>(U16(b, h + 6));
        bits = U16(b, h + 10);
        palette_entry = 3;
    } else {
        width = I32(b, h + 4);
        height = I32(b, h + 8);
        bits = U16(b, h + 14);
        compression = U32(b, h + 16);
        colours_used = U32(b, h + 32);
    }
    const bool top_down = height < 0;
    if (top_down) height = -height;
    if (width <= 0 || height <= 0) return Damaged();
    if (width * height > kMaxPixels) return Failed("obrázek je příliš velký"_cp);

    // Colour masks of 16 and 32 bit pixels: in the header from version 2
    // (52 bytes) on, right after a 40-byte header otherwise.
    std::size_t after_header = h + header;
    std::uint32_t masks[3] = {0, 0, 0};
    if (compression == kBitFields || compression == kAlphaBitFields) {
        if (bits != 16 && bits != 32) return Damaged();
        std::size_t at = h + 40;
        if (header < 52) {
            after_header += compression == kAlphaBitFields ? 16 : 12;
            if (b.size() < after_header) return CutShort();
        }
        for (int i = 0; i < 3; ++i) masks[i] = U32(b, at + 4 * static_cast<std::size_t>(i));
    } else if (compression != kRgb) {
        return Failed("obrázek BMP je komprimovaný, takový nelze přečíst"_cp);
    } else if (bits == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (bits == 32) {
        masks[0] = 0x00FF0000, masks[1] = 0x0000FF00, masks[2] = 0x000000FF;
    }

    std::vector<std::uint8_t> palette;  // red, green, blue of each entry
    if (bits == 1 || bits == 4 || bits == 8) {
        std::uint64_t count = colours_used ? colours_used : (std::uint64_t{1} << bits);
        if (count > (std::uint64_t{1} << bits)) count = std::uint64_t{1} << bits;
        if (b.size() < after_header + count * palette_entry) return CutShort();
        palette.resize(count * 3);
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t at = after_header + i * palette_entry;
            palette[i * 3] = static_cast<std::uint8_t>(b[at + 2]);
            palette[i * 3 + 1] = static_cast<std::uint8_t>(b[at + 1]);
            palette[i * 3 + 2] = static_cast<std::uint8_t>(b[at]);
        }
    } else if (bits != 16 && bits != 24 && bits != 32) {
        return Failed("obrázek BMP má nepodporovaný počet bitů na bod"_cp);
    }

    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    if (data_at < kFileHeader + 12 || data_at > b.size()) return Damaged();
    if (b.size() - data_at < stride * static_cast<std::uint64_t>(height)) return CutShort();

    ImageResult result;
    RgbImage& img = result.image;
    img.width = static_cast<int>(width);
    img.height = static_cast<int>(height);
    img.pixels.resize(static_cast<std::size_t>(width * height) * 3);
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    const std::size_t palette_count = palette.size() / 3;
    for (std::int64_t y = 0; y < height; ++y) {
        const std::int64_t file_row = top_down ? y : height - 1 - y;
        const std::string_view row = b.substr(data_at + static_cast<std::size_t>(file_row) * stride, stride);
        std::uint8_t* out = img.pixels.data() + static_cast<std::size_t>(y * width) * 3;
        for (std::int64_t x = 0; x < width; ++x, out += 3) {
            const std::size_t px = static_cast<std::size_t>(x);
            if (bits <= 8) {
                const std::size_t bit = px * bits;
                const unsigned byte = static_cast<unsigned char>(row[bit / 8]);
                const std::size_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index beyond a short palette is drawn black.
                if (index < palette_count) {
                    out[0] = palette[index * 3], out[1] = palette[index * 3 + 1], out[2] = palette[index * 3 + 2];
                } else {
                    out[0] = out[1] = out[2] = 0;
                }
            } else if (bits == 24) {
                out[0] = static_cast<std::uint8_t>(row[px * 3 + 2]);
                out[1] = static_cast<std::uint8_t>(row[px * 3 + 1]);
                out[2] = static_cast<std::uint8_t>(row[px * 3]);
            } else {
                const std::uint32_t v = bits == 16 ? U16(row, px * 2) : U32(row, px * 4);
                out[0] = red.Of(v), out[1] = green.Of(v), out[2] = blue.Of(v);
            }
        }
    }
    return result;
}

}  // namespace zido::image
