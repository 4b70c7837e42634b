// JPEG decoding and encoding through libjpeg-turbo.
//
// The library ends a decode that meets an error by calling error_exit,
// which by default ends the program. Here it jumps back to the decode
// function instead (setjmp/longjmp: the library is C and must not be
// unwound by an exception). Between the setjmp and the jump only C objects
// and the caller's output buffer are alive, so nothing is skipped that
// needs destroying. A file that ends early is decoded by the library with
// grey filling the missing part and a warning; that warning is taken as an
// error too, so that a cut-off scan is never printed as if it were whole.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/image/image.h"
#include "services/cp.h"

namespace zido::image {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;  // first, so that the library's pointer is ours
    std::jmp_buf jump;
    bool cut_short = false;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(errors->jump, 1);
}

// Warnings (level -1) are remembered when they say the data ended early;
// trace messages are dropped. Nothing is written to the error stream.
void NoteMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && errors->base.msg_code == JWRN_JPEG_EOF) errors->cut_short = true;
}

enum class Outcome { Done, Damaged, CutShort, TooLarge, Unsupported };

// The C part of the decode: no C++ object with a destructor may be created
// here after the setjmp.
Outcome Decode(const unsigned char* data, unsigned long size, RgbImage& out) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpBack;
    errors.base.emit_message = NoteMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return Outcome::Damaged;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Four-colour (printing press) JPEGs cannot be turned into red, green
    // and blue by the library.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return Outcome::Unsupported;
    }
    info.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    const std::int64_t pixels = static_cast<std::int64_t>(info.output_width) * info.output_height;
    if (info.output_width == 0 || info.output_height == 0 || pixels > kMaxPixels) {
        jpeg_destroy_decompress(&info);
        return Outcome::TooLarge;
    }
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return Outcome::Damaged;
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels.resize(static_cast<std::size_t>(pixels) * 3);
    const std::size_t stride = static_cast<std::size_t>(out.width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.pixels.data() + info.output_scanline * stride;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    }
    // Only data missing from the picture counts: a file that ends after the
    // last row without its end marker is whole.
    const bool whole = info.output_scanline == info.output_height && !errors.cut_short;
    if (whole) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return whole ? Outcome::Done : Outcome::CutShort;
}

}  // namespace

ImageResult DecodeJpeg(std::string_view bytes) {
    ImageResult result;
    Outcome outcome = Decode(reinterpret_cast<const unsigned char*>(bytes.data()),
                             static_cast<unsigned long>(bytes.size()), result.image);
    switch (outcome) {
        case Outcome::Done: return result;
        case Outcome::Damaged: result.error = "obrázek JPEG je poškozený"_cp; break;
        case Outcome::CutShort: result.error = "obrázek JPEG je neúplný"_cp; break;
        case Outcome::TooLarge: result.error = "obrázek je příliš velký"_cp; break;
        case Outcome::Unsupported: result.error = "obrázek JPEG v barvách CMYK není podporován"_cp; break;
    }
    result.image = RgbImage{};
    return result;
}

// ---------------------------------------------------------------------------
// Encoding: the library writes into a buffer it allocates (jpeg_mem_dest),
// freed here whatever happens.

namespace {

// The C part of the encode, as for the decode: no C++ object with a
// destructor is created after the setjmp.
bool Encode(const RgbImage& picture, int quality, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpBack;
    errors.base.emit_message = NoteMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.At(0, static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::string EncodeJpeg(const RgbImage& picture, int quality) {
    if (picture.Empty() || picture.pixels.size() < static_cast<std::size_t>(picture.width) * picture.height * 3)
        return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool done = Encode(picture, quality, &buffer, &size);
    std::string bytes;
    if (done && buffer) bytes.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace zido::image
