#pragma once

#include <cstdint>
#include <vector>

namespace tamsel::win32 {

// One square picture of an icon file: its side and its RGBA pixels (straight alpha, rows
// from the top).
struct IcoImage {
    int size;
    std::vector<std::uint8_t> rgba;
};

// The bytes of a Windows .ico file holding the pictures as 32-bit bitmaps with alpha, each
// with the mask older readers want (set where the picture is fully clear).
std::vector<std::uint8_t> ico_file(const std::vector<IcoImage>& images);

}  // namespace tamsel::win32
