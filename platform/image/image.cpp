/*
 * Picks the decoder by the first two bytes alone, checking the length first, so empty or one-byte
 * input gets the error text.
 */
#include "platform/image/image.h"

#include "services/cp.h"

namespace zido::image {

ImageResult DecodeImage(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes);
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8)
        return DecodeJpeg(bytes);
    ImageResult r;
    r.error = "soubor není obrázek JPEG ani BMP"_cp;
    return r;
}

}  // namespace zido::image
