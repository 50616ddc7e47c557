/*
 * Builds an .ico file in memory: a 6-byte header, one 16-byte directory entry per image, then each
 * image as a 32-bit bitmap followed by its one-bit mask. Directory offsets are computed before any
 * image is written, from image_bytes, so image_bytes and write_image have to produce the same byte
 * count for each size. Every number goes out little-endian through LittleEndian, which appends to
 * the caller's vector.
 */
#include "ui_win32/ico_file.h"

namespace tamsel::win32 {
namespace {

constexpr std::uint32_t DIR_SIZE = 6;
constexpr std::uint32_t ENTRY_SIZE = 16;
constexpr std::uint32_t BITMAP_HEADER_SIZE = 40;

class LittleEndian {
public:
    explicit LittleEndian(std::vector<std::uint8_t>& out) : out_(out) {}
    // Keeps only the low byte; u16 and u32 build on it, low byte first.
    void u8(std::uint32_t value) { out_.push_back(static_cast<std::uint8_t>(value)); }
    void u16(std::uint32_t value) {
        u8(value & 0xFF);
        u8(value >> 8 & 0xFF);
    }
    void u32(std::uint32_t value) {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }

private:
    std::vector<std::uint8_t>& out_;
};

// One bit per pixel with each row padded to whole 32-bit words: a 16-pixel side gives (16 + 31) /
// 32 * 4 = 4 bytes, a 48-pixel side gives 8.
std::uint32_t mask_row_bytes(int size) { return (static_cast<std::uint32_t>(size) + 31) / 32 * 4; }

std::uint32_t image_bytes(int size) {
    const auto side = static_cast<std::uint32_t>(size);
    // Header, 4 bytes per colour pixel, then the mask: a 32-pixel side gives 40 + 4096 + 4 * 32 =
    // 4264 bytes.
    return BITMAP_HEADER_SIZE + side * side * 4 + mask_row_bytes(size) * side;
}

// The bitmap as an icon holds it: the header (twice the height, colour and mask), the colour
// rows from the bottom in BGRA, then the mask rows from the bottom.
void write_image(LittleEndian& out, const IcoImage& image) {
    const auto side = static_cast<std::uint32_t>(image.size);
    out.u32(BITMAP_HEADER_SIZE);
    out.u32(side);
    out.u32(side * 2);
    out.u16(1);   // planes
    out.u16(32);  // bits per pixel
    out.u32(0);   // no compression
    out.u32(side * side * 4);
    for (int i = 0; i < 4; ++i) out.u32(0);  // resolution and palette: unused
    for (int y = image.size - 1; y >= 0; --y) {
        for (int x = 0; x < image.size; ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            // Reorders RGBA into the BGRA order the bitmap stores.
            out.u8(p[2]);
            out.u8(p[1]);
            out.u8(p[0]);
            out.u8(p[3]);
        }
    }
    for (int y = image.size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(mask_row_bytes(image.size), 0);
        for (int x = 0; x < image.size; ++x) {
            // Bit 7 of each byte is the leftmost of its eight pixels; only a pixel with alpha 0
            // sets its bit.
            if (image.rgba[(static_cast<std::size_t>(y) * side + x) * 4 + 3] == 0) row[x / 8] |= 0x80 >> (x % 8);
        }
        for (const std::uint8_t byte : row) out.u8(byte);
    }
}

}  // namespace

std::vector<std::uint8_t> ico_file(const std::vector<IcoImage>& images) {
    std::vector<std::uint8_t> bytes;
    LittleEndian out(bytes);
    out.u16(0);  // reserved
    out.u16(1);  // icon
    out.u16(static_cast<std::uint32_t>(images.size()));
    // The first image starts right after the header and all entries: for two images, 6 + 32 = 38.
    std::uint32_t offset = DIR_SIZE + ENTRY_SIZE * static_cast<std::uint32_t>(images.size());
    for (const IcoImage& image : images) {
        out.u8(image.size >= 256 ? 0 : static_cast<std::uint32_t>(image.size));  // 0 stands for 256
        out.u8(image.size >= 256 ? 0 : static_cast<std::uint32_t>(image.size));
        out.u8(0);  // no palette
        out.u8(0);
        // Colour planes and bits per pixel, matching the bitmap header written later.
        out.u16(1);
        out.u16(32);
        out.u32(image_bytes(image.size));
        out.u32(offset);
        // The next image starts where this one's bytes end, in the same order the loop below
        // writes them.
        offset += image_bytes(image.size);
    }
    for (const IcoImage& image : images) write_image(out, image);
    return bytes;
}

}  // namespace tamsel::win32
