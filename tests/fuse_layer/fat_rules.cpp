/*
 * Pure helpers that mimic FAT: time rounding, refused names, the file size cap, and Unicode case
 * folding for matching names.
 */
#include "fat_rules.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tamsel::fuse_layer {

struct timespec fat_mtime(struct timespec t) {
    // tv_nsec is never negative, also before 1970, so rounding up is one step either way.
    time_t seconds = t.tv_sec + (t.tv_nsec > 0 ? 1 : 0);
    // {1000, 1} rounds to 1001 and then to 1002; {-2, 500000000} gives -1, whose remainder -1 is
    // nonzero, so the result is 0.
    if (seconds % 2 != 0) ++seconds;
    return {seconds, 0};
}

bool fat_name_allowed(std::string_view name) {
    constexpr std::string_view REFUSED = "\\:*?\"<>|";
    if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
    for (const char c : name) {
        // The cast keeps UTF-8 bytes at 0x80 and above out of the control test.
        if (static_cast<unsigned char>(c) < 0x20 || REFUSED.find(c) != std::string_view::npos) return false;
    }
    return true;
}

std::optional<size_t> fat_write_fits(off_t offset, size_t size) {
    if (offset >= FAT_MAX_FILE_BYTES) return std::nullopt;
    const auto room = static_cast<size_t>(FAT_MAX_FILE_BYTES - offset);
    // At FAT_MAX_FILE_BYTES - 5 with 4096 bytes, room is 5, so 5 is returned.
    return size < room ? size : room;
}

std::string folded_name(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
    const auto length = static_cast<int32_t>(name.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT gives a negative c for an invalid sequence and has already moved i past it, so
        // those raw bytes are copied.
        if (c < 0) {
            folded.append(name.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
            continue;
        }
        char out[U8_MAX_LENGTH];
        int32_t used = 0;
        U8_APPEND_UNSAFE(out, used, u_foldCase(c, U_FOLD_CASE_DEFAULT));
        folded.append(out, static_cast<size_t>(used));
    }
    return folded;
}

}  // namespace tamsel::fuse_layer
