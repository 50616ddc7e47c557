// Documentation step: writes the tray's six health pictures side by side as one PNG.
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

#include "app/tray_health_picture.h"
#include "app/tray_icon_pixels.h"

namespace {

// Pixels of white around and between the pictures.
constexpr int GAP = 16;
constexpr tamsel::TrayHealth STATES[] = {tamsel::TrayHealth::Well,         tamsel::TrayHealth::Running,
                                         tamsel::TrayHealth::Errors,       tamsel::TrayHealth::NotCompleted,
                                         tamsel::TrayHealth::Stale,        tamsel::TrayHealth::DiskMissing};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    constexpr int count = static_cast<int>(std::size(STATES));
    // The width leaves a gap before each picture and one after the last, so six states take 6
    // pictures plus 7 gaps of 16 pixels; the height is one picture with a gap above and below.
    QImage sheet(count * tamsel::TRAY_ICON_SIZE + (count + 1) * GAP, tamsel::TRAY_ICON_SIZE + 2 * GAP,
                 QImage::Format_RGBA8888);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < count; ++i) {
        const std::vector<std::uint8_t> pixels = tamsel::tray_health_pixels(STATES[i]);
        // This QImage only wraps `pixels` without copying, so it is drawn before the vector goes
        // at the end of the iteration; each row is size × 4 bytes of RGBA.
        const QImage picture(pixels.data(), tamsel::TRAY_ICON_SIZE, tamsel::TRAY_ICON_SIZE, tamsel::TRAY_ICON_SIZE * 4,
                             QImage::Format_RGBA8888);
        // Picture i starts after i + 1 gaps and i pictures.
        painter.drawImage(GAP + i * (tamsel::TRAY_ICON_SIZE + GAP), GAP, picture);
    }
    // The painter is ended before saving, so all drawing is finished on the sheet.
    painter.end();
    return sheet.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
