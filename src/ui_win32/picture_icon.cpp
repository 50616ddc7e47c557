/*
 * Makes a Windows icon from an RGBA picture. The picture is resampled from TRAY_ICON_SIZE to the
 * size asked for and copied into a top-down 32-bit DIB section as B, G, R, A bytes.
 * CreateIconIndirect then pairs it with an all-clear monochrome mask. The one-argument form does
 * this for the tray picture.
 */
#include "ui_win32/picture_icon.h"

#include <cstring>
#include <vector>

#include "app/tray_icon_pixels.h"
#include "ui_win32/icon_resample.h"

namespace tamsel::win32 {

HICON picture_icon(int size) { return picture_icon(tray_icon_pixels(), size); }

HICON picture_icon(const std::vector<std::uint8_t>& picture, int size) {
    // The result holds size × size × 4 bytes, which the copy loop below walks in steps of four.
    const std::vector<std::uint8_t> rgba = resample_rgba(picture, TRAY_ICON_SIZE, size);
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = size;
    header.bV5Height = -size;  // rows from the top, as the picture has them
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    // The screen DC is only needed to create the section, so it is released straight after,
    // whether or not creation worked.
    const HDC screen = GetDC(nullptr);
    const HBITMAP colour =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr) return nullptr;
    auto* out = static_cast<std::uint8_t*>(bits);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // With red masked to bits 16–23 and blue to 0–7, a pixel's bytes lie in memory as B, G, R,
        // A, so red and blue trade places.
        const std::uint8_t bgra[4] = {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]};
        std::memcpy(out + i, bgra, 4);
    }
    // With an alpha channel the mask is not consulted, but an icon must have one: all clear.
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>((size + 15) / 16 * 2) * size, 0);
    // Monochrome bitmap rows are padded to 16 bits: for size 20, (20 + 15) / 16 * 2 = 4 bytes a
    // row, 80 bytes in all.
    const HBITMAP mask = CreateBitmap(size, size, 1, 1, clear.data());
    ICONINFO info{TRUE, 0, 0, mask, colour};
    const HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect keeps copies of the bitmaps, so both are deleted here even when the icon
    // was made.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

}  // namespace tamsel::win32
