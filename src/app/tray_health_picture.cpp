#include "app/tray_health_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "app/tray_icon_pixels.h"

namespace tamsel {
namespace {

using Rgba = std::array<double, 4>;

struct Point {
    double x, y;
};

constexpr Point CENTRE{46, 46};
constexpr double BADGE_RADIUS = 15.5;
constexpr double RING = 2.5;
constexpr double STROKE = 3.6;
constexpr int SAMPLES = 4;  // per pixel side: the badge's round edges are smoothed
constexpr Rgba WHITE{255, 255, 255, 255};

Rgba badge_colour(TrayHealth health) {
    switch (health) {
        case TrayHealth::Well: return {46, 160, 67, 255};
        case TrayHealth::Running: return {25, 118, 230, 255};
        case TrayHealth::Errors: return {237, 150, 0, 255};
        case TrayHealth::NotCompleted: return {211, 47, 47, 255};
        case TrayHealth::Stale:
        case TrayHealth::DiskMissing: return {117, 117, 117, 255};
    }
    return WHITE;
}

double distance_to_segment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool on_segment(Point p, Point a, Point b, double width = STROKE) { return distance_to_segment(p, a, b) <= width / 2; }

bool on_ring(Point p, double radius, double width) { return std::abs(std::hypot(p.x, p.y) - radius) <= width / 2; }

bool in_triangle(Point p, Point a, Point b, Point c) {
    const auto side = [](Point p, Point a, Point b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    const double s1 = side(p, a, b), s2 = side(p, b, c), s3 = side(p, c, a);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// An open circle turning clockwise (y grows downwards), its head at the top pointing right.
bool on_turning_arrow(Point p) {
    constexpr double radius = 7.5;
    const double angle = std::atan2(p.y, p.x) * 180 / std::numbers::pi;  // -180…180, -90 is the top
    const bool in_gap = angle > -90 && angle < -35;
    return (on_ring(p, radius, STROKE) && !in_gap) ||
           in_triangle(p, {-1.5, -radius - 5}, {-1.5, -radius + 5}, {5, -radius});
}

bool on_clock(Point p) {
    return on_ring(p, 8.5, 2.6) || on_segment(p, {0, 0}, {0, -6}, 2.6) || on_segment(p, {0, 0}, {4.5, 0}, 2.6);
}

// A drive seen from the front: a white box with its light in the badge's colour.
bool on_disk(Point p) {
    const bool in_box = std::abs(p.x) <= 9.5 && std::abs(p.y) <= 5.5;
    return in_box && std::hypot(p.x - 5.5, p.y) > 1.8;
}

// Whether a point, relative to the badge's centre, is part of the white sign.
bool on_sign(TrayHealth health, Point p) {
    switch (health) {
        case TrayHealth::Well: return on_segment(p, {-7.5, 0.5}, {-2.5, 5.5}) || on_segment(p, {-2.5, 5.5}, {7.5, -5.5});
        case TrayHealth::Running: return on_turning_arrow(p);
        case TrayHealth::Errors: return on_segment(p, {0, -8.5}, {0, 2.5}) || std::hypot(p.x, p.y - 7.5) <= 2.2;
        case TrayHealth::NotCompleted: return on_segment(p, {-6, -6}, {6, 6}) || on_segment(p, {-6, 6}, {6, -6});
        case TrayHealth::Stale: return on_clock(p);
        case TrayHealth::DiskMissing: return on_disk(p);
    }
    return false;
}

// The colour at a point of the picture, `ground` where the badge does not reach.
Rgba sample(TrayHealth health, Point p, const Rgba& ground) {
    const Point rel{p.x - CENTRE.x, p.y - CENTRE.y};
    const double from_centre = std::hypot(rel.x, rel.y);
    if (from_centre > BADGE_RADIUS + RING) return ground;
    if (from_centre > BADGE_RADIUS) return WHITE;
    return on_sign(health, rel) ? WHITE : badge_colour(health);
}

// The mean of the pixel's samples, weighted by their opacity so a clear ground adds no colour.
Rgba pixel_colour(TrayHealth health, int x, int y, const Rgba& ground) {
    Rgba sum{};
    for (int sy = 0; sy < SAMPLES; ++sy) {
        for (int sx = 0; sx < SAMPLES; ++sx) {
            const Rgba c = sample(health, {x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES}, ground);
            for (int i = 0; i < 3; ++i) sum[i] += c[i] * c[3];
            sum[3] += c[3];
        }
    }
    if (sum[3] == 0) return ground;
    return {sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], sum[3] / (SAMPLES * SAMPLES)};
}

}  // namespace

std::vector<std::uint8_t> tray_health_pixels(TrayHealth health) {
    std::vector<std::uint8_t> pixels = tray_icon_pixels();
    const int first = static_cast<int>(CENTRE.x - BADGE_RADIUS - RING) - 1;
    for (int y = std::max(first, 0); y < TRAY_ICON_SIZE; ++y) {
        for (int x = std::max(first, 0); x < TRAY_ICON_SIZE; ++x) {
            std::uint8_t* at = &pixels[(static_cast<std::size_t>(y) * TRAY_ICON_SIZE + x) * 4];
            const Rgba ground{double(at[0]), double(at[1]), double(at[2]), double(at[3])};
            const Rgba colour = pixel_colour(health, x, y, ground);
            for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(std::lround(colour[i]));
        }
    }
    return pixels;
}

}  // namespace tamsel
