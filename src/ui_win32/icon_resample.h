#pragma once

#include <cstdint>
#include <vector>

namespace tamsel::win32 {

// A square RGBA picture (straight alpha, rows from the top) resized to `to` × `to` pixels by
// averaging the area each new pixel covers, weighted by alpha so a clear ground does not pale
// the edges of what is drawn on it.
std::vector<std::uint8_t> resample_rgba(const std::vector<std::uint8_t>& pixels, int from, int to);

}  // namespace tamsel::win32
