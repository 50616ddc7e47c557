/*
 * Resizes a square RGBA image by box filtering, for shrinking and enlarging alike.
 */
#include "ui_win32/icon_resample.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tamsel::win32 {
namespace {

// How much of source pixel `i` (from i to i + 1) lies in [start, end).
double overlap(int i, double start, double end) { return std::max(0.0, std::min<double>(i + 1, end) - std::max<double>(i, start)); }

}  // namespace

std::vector<std::uint8_t> resample_rgba(const std::vector<std::uint8_t>& pixels, int from, int to) {
    // The same size returns an unchanged copy.
    if (from == to) return pixels;
    std::vector<std::uint8_t> result(static_cast<std::size_t>(to) * to * 4);
    // Each new pixel covers step × step source pixels: 48 to 16 gives step 3, so new pixel 1
    // covers source columns 3 up to 6.
    const double step = static_cast<double>(from) / to;
    for (int y = 0; y < to; ++y) {
        for (int x = 0; x < to; ++x) {
            const double x0 = x * step;
            const double y0 = y * step;
            std::array<double, 4> sum{};  // alpha-weighted colour, then alpha
            // Visits every source pixel the box touches, stopping at the image's last row and
            // column.
            for (int sy = static_cast<int>(y0); sy < std::min<int>(from, static_cast<int>(std::ceil(y0 + step))); ++sy) {
                for (int sx = static_cast<int>(x0); sx < std::min<int>(from, static_cast<int>(std::ceil(x0 + step))); ++sx) {
                    const double weight = overlap(sx, x0, x0 + step) * overlap(sy, y0, y0 + step);
                    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(sy) * from + sx) * 4];
                    const double alpha = p[3] / 255.0 * weight;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * alpha;
                    sum[3] += alpha;
                }
            }
            std::uint8_t* out = &result[(static_cast<std::size_t>(y) * to + x) * 4];
            const double area = step * step;
            // Colour is the alpha-weighted mean, so clear pixels add nothing; a box whose pixels
            // are all clear gets black.
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(sum[3] > 0 ? std::lround(sum[c] / sum[3]) : 0);
            // Alpha is the covered alpha over the box area, capped at 255 in case rounding pushes
            // it past full coverage.
            out[3] = static_cast<std::uint8_t>(std::lround(std::min(255.0, sum[3] / area * 255.0)));
        }
    }
    return result;
}

}  // namespace tamsel::win32
