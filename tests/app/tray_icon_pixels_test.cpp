#include <gtest/gtest.h>

#include <array>

#include "app/tray_icon_pixels.h"

namespace tamsel::testing {
namespace {

using Rgba = std::array<int, 4>;
constexpr Rgba CLEAR{255, 255, 255, 0};
constexpr Rgba BLUE{52, 113, 190, 255};
constexpr Rgba WHITE{255, 255, 255, 255};

struct Pixel {
    int x;
    int y;
    Rgba colour;
};

Rgba pixel(const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * TRAY_ICON_SIZE + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

TEST(TrayIconPixels, DrawsTheRoundedSquareAndItsThreeBars) {
    const std::vector<std::uint8_t> pixels = tray_icon_pixels();
    ASSERT_EQ(pixels.size(), 64U * 64U * 4U);
    const Pixel cases[] = {
        {0, 0, CLEAR},   {63, 63, CLEAR},  {7, 32, CLEAR},   {57, 32, CLEAR},   // outside the square
        {9, 9, CLEAR},   {55, 55, CLEAR},  {8, 14, CLEAR},   {56, 50, CLEAR},   // cut off by the round corners
        {10, 10, CLEAR}, {14, 8, CLEAR},
        {8, 15, BLUE},   {9, 13, BLUE},    {11, 10, BLUE},   {13, 9, BLUE},     // just inside the corners' curve
        {15, 8, BLUE},   {56, 49, BLUE},   {51, 55, BLUE},
        {8, 32, BLUE},   {56, 32, BLUE},   {32, 8, BLUE},    {32, 56, BLUE},    // its edges are included
        {12, 12, BLUE},  {32, 28, BLUE},   {40, 44, BLUE},   {47, 26, BLUE},    // between and beside the bars
        {18, 18, WHITE}, {46, 26, WHITE},  {18, 30, WHITE},  {46, 38, WHITE},   // the long bars, corners included
        {18, 27, BLUE},  {18, 42, WHITE},  {36, 46, WHITE},  {37, 44, BLUE},    // the short bar
        {36, 47, BLUE},
    };
    for (const Pixel& c : cases) EXPECT_EQ(pixel(pixels, c.x, c.y), c.colour) << c.x << "," << c.y;
}

}  // namespace
}  // namespace tamsel::testing
