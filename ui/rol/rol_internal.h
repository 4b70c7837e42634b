// Values shared by the files of the list window's module, not by its users.
#pragma once

#include <string_view>

namespace zido {

// The least size of a list window in pixels.
inline constexpr int kMinWindowWidth = 200;
inline constexpr int kMinWindowHeight = 180;
// Pixels of one character cell of the screen model.
inline constexpr int kCellPixels = 8;
// The colours of the four orders.
inline constexpr unsigned kOrderColours[5] = {0, 0xE0FFE0, 0xFDFDF0, 0xA0FFFF, 0xFFE8FF};

// A size in cells times the display scale, truncated.
int ScaledCell(int pixels);

}  // namespace zido
