// Small pictures made by the tests, and written as JPEG files.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image/image.h"

namespace zido::testing {

// A picture of width x height filled by a function of the pixel.
template <class F>
image::RgbImage MakePicture(int width, int height, F colour) {
    image::RgbImage img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t rgb = colour(x, y);
            std::uint8_t* p = img.pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            p[0] = static_cast<std::uint8_t>(rgb >> 16);
            p[1] = static_cast<std::uint8_t>(rgb >> 8);
            p[2] = static_cast<std::uint8_t>(rgb);
        }
    return img;
}

// The picture as a JPEG file's bytes.
using image::EncodeJpeg;

}  // namespace zido::testing
