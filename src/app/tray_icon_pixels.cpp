#include "app/tray_icon_pixels.h"

#include <array>

namespace tamsel {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

constexpr Rgba GROUND{255, 255, 255, 0};
constexpr Rgba BLUE{52, 113, 190, 255};
constexpr Rgba WHITE{255, 255, 255, 255};

// Pixel corners, both included in the shape.
struct Box {
    int x0, y0, x1, y1;
    bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

constexpr Box SQUARE{8, 8, 56, 56};
constexpr double RADIUS = 10;
constexpr Box BARS[] = {{18, 18, 46, 26}, {18, 30, 46, 38}, {18, 42, 36, 46}};

// The square's edges run along pixel borders and its corners are quarter circles; a pixel
// belongs to it when the pixel's centre does, as a drawing without smoothing decides.
bool in_rounded_square(int x, int y) {
    if (!SQUARE.holds(x, y)) return false;
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    const double left = SQUARE.x0 + RADIUS;
    const double right = SQUARE.x1 + 1 - RADIUS;
    const double top = SQUARE.y0 + RADIUS;
    const double bottom = SQUARE.y1 + 1 - RADIUS;
    const double dx = cx < left ? left - cx : (cx > right ? cx - right : 0);
    const double dy = cy < top ? top - cy : (cy > bottom ? cy - bottom : 0);
    return dx * dx + dy * dy <= RADIUS * RADIUS;
}

Rgba colour_at(int x, int y) {
    for (const Box& bar : BARS) {
        if (bar.holds(x, y)) return WHITE;
    }
    return in_rounded_square(x, y) ? BLUE : GROUND;
}

}  // namespace

std::vector<std::uint8_t> tray_icon_pixels() {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(TRAY_ICON_SIZE * TRAY_ICON_SIZE * 4);
    for (int y = 0; y < TRAY_ICON_SIZE; ++y) {
        for (int x = 0; x < TRAY_ICON_SIZE; ++x) {
            const Rgba colour = colour_at(x, y);
            pixels.insert(pixels.end(), colour.begin(), colour.end());
        }
    }
    return pixels;
}

}  // namespace tamsel
