#include <QColor>

#include <gtest/gtest.h>

#include "ui/tray_picture.h"

namespace tamsel::testing {
namespace {

const QColor CLEAR(255, 255, 255, 0);
const QColor BLUE(52, 113, 190, 255);
const QColor WHITE(255, 255, 255, 255);

struct PixelCase {
    int x;
    int y;
    QColor colour;
};

TEST(TrayPicture, PixelsFollowTheDrawing) {
    const QImage image = tray_picture();
    ASSERT_EQ(image.size(), QSize(64, 64));
    const PixelCase cases[] = {
        {0, 0, CLEAR},   {63, 63, CLEAR},  {7, 32, CLEAR},   {57, 32, CLEAR},  // outside the square
        {9, 9, CLEAR},   {55, 55, CLEAR},                                      // cut off by the round corners
        {8, 32, BLUE},   {56, 32, BLUE},   {32, 8, BLUE},    {32, 56, BLUE},   // its edges are included
        {10, 32, BLUE},  {12, 12, BLUE},   {32, 28, BLUE},   {40, 44, BLUE},   // between and beside the bars
        {18, 18, WHITE}, {46, 26, WHITE},  {20, 20, WHITE},  {18, 30, WHITE},  // the two long bars, corners included
        {46, 38, WHITE}, {47, 26, BLUE},   {18, 27, BLUE},
        {18, 42, WHITE}, {36, 46, WHITE},  {20, 44, WHITE},  {37, 44, BLUE},   // the short bar
        {36, 47, BLUE},
    };
    for (const PixelCase& c : cases) {
        const QColor pixel = image.pixelColor(c.x, c.y);
        EXPECT_EQ(pixel.alpha(), c.colour.alpha()) << c.x << "," << c.y;
        if (c.colour.alpha() == 255) {
            EXPECT_EQ(pixel.rgb(), c.colour.rgb()) << c.x << "," << c.y;
        }
    }
}

}  // namespace
}  // namespace tamsel::testing
