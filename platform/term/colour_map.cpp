#include "platform/term/colour_map.h"

#include <array>

namespace zido::term {

namespace {

struct Rgb {
    int r, g, b;
};

// The sixteen colours of xterm.
constexpr std::array<Rgb, 16> kBasic = {{
    {0, 0, 0}, {205, 0, 0}, {0, 205, 0}, {205, 205, 0}, {0, 0, 238}, {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
    {127, 127, 127}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {92, 92, 255}, {255, 0, 255}, {0, 255, 255},
    {255, 255, 255},
}};

Rgb Of256(int i) {
    if (i < 16) return kBasic[i];
    if (i < 232) {
        static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
        int n = i - 16;
        return {kLevels[n / 36], kLevels[(n / 6) % 6], kLevels[n % 6]};
    }
    int grey = 8 + (i - 232) * 10;
    return {grey, grey, grey};
}

int Distance(Rgb a, Rgb b) {
    // Weighted for how the eye sees the channels.
    return 3 * (a.r - b.r) * (a.r - b.r) + 4 * (a.g - b.g) * (a.g - b.g) + 2 * (a.b - b.b) * (a.b - b.b);
}

}  // namespace

int NearestTermColour(forms::Colour colour, int palette) {
    Rgb want{forms::RedOf(colour), forms::GreenOf(colour), forms::BlueOf(colour)};
    int count = palette >= 256 ? 256 : palette >= 16 ? 16 : 8;
    int best = 0, best_distance = -1;
    for (int i = 0; i < count; ++i) {
        int d = Distance(want, Of256(i));
        if (best_distance < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

}  // namespace zido::term
