/*
 * Runs a table of model colours and palette sizes through NearestTermColour and compares each
 * terminal colour index with the expected one.
 */
#include "platform/term/colour_map.h"

#include <gtest/gtest.h>

namespace zido::term {
namespace {

TEST(NearestTermColour, ModelColoursOnEachPalette) {
    struct Case {
        forms::Colour colour;
        int palette, expected;
    };
    // The index depends on the palette size: red is 1 of 8 but 9 of 16, navy 4 of 8 but 18 of 256.
    const Case cases[] = {
        {forms::kBlack, 8, 0},   {forms::kWhite, 8, 7},   {forms::kRed, 8, 1},     {forms::kNavy, 8, 4},
        {forms::kYellow, 8, 3},  {forms::kButtonFace, 8, 7}, {forms::kWhite, 16, 15}, {forms::kRed, 16, 9},
        {forms::kNavy, 256, 18}, {0xEFEFFF, 256, 255},    {forms::kSilver, 256, 250},
    };
    for (const Case& c : cases) EXPECT_EQ(NearestTermColour(c.colour, c.palette), c.expected) << std::hex << c.colour;
}

}  // namespace
}  // namespace zido::term
