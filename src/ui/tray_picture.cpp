#include "ui/tray_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace tamsel {
namespace {

constexpr int SIZE = 64;
constexpr double RADIUS = 10;
const QColor GROUND(255, 255, 255, 0);
const QColor BLUE(52, 113, 190, 255);
const QColor WHITE(255, 255, 255, 255);

// Both corners are pixels of the shape.
QRect inclusive(int x0, int y0, int x1, int y1) { return QRect(QPoint(x0, y0), QPoint(x1, y1)); }

}  // namespace

QImage tray_picture() {
    QImage image(SIZE, SIZE, QImage::Format_ARGB32);
    image.fill(GROUND);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    // The square's edge runs along pixel borders, so the outer pixels are filled whole.
    const QRect square = inclusive(8, 8, 56, 56);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(square.x(), square.y(), square.width(), square.height()), RADIUS, RADIUS);
    painter.fillPath(rounded, BLUE);
    painter.fillRect(inclusive(18, 18, 46, 26), WHITE);
    painter.fillRect(inclusive(18, 30, 46, 38), WHITE);
    painter.fillRect(inclusive(18, 42, 36, 46), WHITE);
    return image;
}

}  // namespace tamsel
