/*
 * Checks the icons made from the tray picture's RGBA pixels. The full-size icon must hold the
 * pixels exactly once the byte order is swapped. Resampling must average colour by coverage, so
 * half-clear edge pixels keep their colour. An .ico written from three resampled sizes must load
 * back at each size. icon_pixels reads an icon's colour bitmap as top-down 32-bit BGRA so it can
 * be compared with the RGBA source.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <vector>

#include "app/tray_icon_pixels.h"
#include "tree_fixture.h"
#include "ui_win32/ico_file.h"
#include "ui_win32/icon_resample.h"
#include "ui_win32/picture_icon.h"

namespace tamsel::testing {
namespace {

// The icon's colour pixels as B, G, R, A bytes, rows from the top.
std::vector<std::uint8_t> icon_pixels(HICON icon, int size) {
    // GetIconInfo hands back copies of the colour and mask bitmaps, which are deleted below once
    // read.
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(icon, &info));
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(header.bmiHeader);
    header.bmiHeader.biWidth = size;
    // A negative height asks for rows from the top, matching the RGBA source order.
    header.bmiHeader.biHeight = -size;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    // Four bytes per pixel, so a 16-pixel icon needs 16 × 16 × 4 = 1024 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    const HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(size), pixels.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return pixels;
}

// The width of the icon's colour bitmap, that is, the size at which Windows loaded the image.
int bitmap_width(HICON icon) {
    ICONINFO info{};
    GetIconInfo(icon, &info);
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

TEST(PictureIconTest, FullSizeIconHoldsThePictureExactly) {
    const HICON icon = win32::picture_icon(TRAY_ICON_SIZE);
    ASSERT_NE(icon, nullptr);
    const std::vector<std::uint8_t> rgba = tray_icon_pixels();
    const std::vector<std::uint8_t> bgra = icon_pixels(icon, TRAY_ICON_SIZE);
    DestroyIcon(icon);
    // Alpha must match everywhere. Colour is compared only where alpha is non-zero, because fully
    // clear pixels may hold any colour. Red sits at index 0 in RGBA and at index 2 in BGRA.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        ASSERT_EQ(bgra[i + 3], rgba[i + 3]) << "alpha of pixel " << i / 4;
        if (rgba[i + 3] == 0) continue;
        ASSERT_EQ(bgra[i + 2], rgba[i]) << "red of pixel " << i / 4;
        ASSERT_EQ(bgra[i + 1], rgba[i + 1]);
        ASSERT_EQ(bgra[i], rgba[i + 2]);
    }
}

TEST(PictureIconTest, SmallerIconsAverageWithoutPalingTheEdges) {
    // Going to 32 pixels makes each output pixel average two by two source pixels: output x = 4
    // covers source pixels 8 and 9.
    const std::vector<std::uint8_t> half = win32::resample_rgba(tray_icon_pixels(), TRAY_ICON_SIZE, 32);
    ASSERT_EQ(half.size(), 32U * 32U * 4U);
    // Points at the R, G, B, A bytes of pixel (x, y) in the 32-wide result.
    const auto at = [&](int x, int y) { return &half[(static_cast<std::size_t>(y) * 32 + x) * 4]; };
    EXPECT_EQ(at(0, 0)[3], 0) << "the clear ground stays clear";
    EXPECT_EQ(at(4, 16)[3], 255) << "the square's left edge, pixels 8 and 9, is whole";
    EXPECT_EQ(at(4, 16)[0], 52);
    EXPECT_EQ(at(4, 16)[2], 190);
    // Pixels 56 and 57: half blue, half clear. Half covered, but the colour stays blue.
    EXPECT_EQ(at(28, 16)[3], 128);
    EXPECT_EQ(at(28, 16)[0], 52);
    EXPECT_EQ(at(28, 16)[1], 113);
}

TEST(PictureIconTest, IconFileLoadsAtEachSizeItHolds) {
    std::vector<win32::IcoImage> images;
    for (const int size : {16, 32, 64}) {
        // Each IcoImage pairs a size with the RGBA pixels resampled to that size.
        images.push_back({size, win32::resample_rgba(tray_icon_pixels(), TRAY_ICON_SIZE, size)});
    }
    const std::vector<std::uint8_t> bytes = win32::ico_file(images);
    TempDir dir;
    const std::filesystem::path file = dir / "program.ico";
    // The bytes go to a real file because LoadImageW with LR_LOADFROMFILE reads only from a path.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    for (const int size : {16, 32, 64}) {
        const auto icon = static_cast<HICON>(
            LoadImageW(nullptr, file.wstring().c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
        ASSERT_NE(icon, nullptr) << size;
        EXPECT_EQ(bitmap_width(icon), size);
        const std::vector<std::uint8_t> bgra = icon_pixels(icon, size);
        DestroyIcon(icon);
        // Picks the image written for this size, to compare against what was loaded.
        const std::vector<std::uint8_t>& rgba = images[size == 16 ? 0 : size == 32 ? 1 : 2].rgba;
        // The byte offset of the middle pixel: for size 16, (8 × 16 + 8) × 4 = 544.
        const std::size_t middle = (static_cast<std::size_t>(size) / 2 * size + size / 2) * 4;
        EXPECT_EQ(bgra[middle + 3], rgba[middle + 3]) << size;
        EXPECT_EQ(bgra[middle + 2], rgba[middle]) << size;
    }
}

}  // namespace
}  // namespace tamsel::testing
