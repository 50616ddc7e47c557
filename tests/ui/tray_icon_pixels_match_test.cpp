#include <QColor>

#include <gtest/gtest.h>

#include "app/tray_icon_pixels.h"
#include "ui/tray_picture.h"

namespace tamsel::testing {
namespace {

// The toolkit-free drawing that the Windows program shows is the Qt window's picture, pixel
// for pixel (colour where not fully clear).
TEST(TrayIconPixels, MatchTheQtPictureEverywhere) {
    const QImage image = tray_picture();
    const std::vector<std::uint8_t> pixels = tray_icon_pixels();
    ASSERT_EQ(image.width(), TRAY_ICON_SIZE);
    for (int y = 0; y < TRAY_ICON_SIZE; ++y) {
        for (int x = 0; x < TRAY_ICON_SIZE; ++x) {
            const QColor qt = image.pixelColor(x, y);
            const std::uint8_t* ours = &pixels[(static_cast<std::size_t>(y) * TRAY_ICON_SIZE + x) * 4];
            ASSERT_EQ(qt.alpha(), ours[3]) << x << "," << y;
            if (ours[3] == 0) continue;
            ASSERT_EQ(qt.rgb(), QColor(ours[0], ours[1], ours[2]).rgb()) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace tamsel::testing
