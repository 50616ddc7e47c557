#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// What a FAT file system does differently from a POSIX one, as pure functions.
namespace tamsel::fuse_layer {

// The largest file FAT holds: its size field has 32 bits.
inline constexpr off_t FAT_MAX_FILE_BYTES = 0xFFFFFFFF;

// FAT keeps modification times in 2-second steps; Windows rounds up to the next even whole
// second, so 10:00:01.5 and 10:00:01 become 10:00:02 while 10:00:02 stays.
struct timespec fat_mtime(struct timespec t);

// Names FAT can't hold: the characters \ : * ? " < > |, control characters, and a name that
// ends in a dot or a space.
bool fat_name_allowed(std::string_view name);

// The number of bytes of a write of `size` bytes at `offset` that fit under the size limit;
// nothing when the write starts at or past it. A write that runs past it is shortened, as a
// kernel does at its own limit.
std::optional<size_t> fat_write_fits(off_t offset, size_t size);

// A name with Unicode simple case folding applied to each character, so that two names that
// differ only in case fold to the same bytes. Bytes that are not valid UTF-8 stay as they are.
std::string folded_name(std::string_view name);

}  // namespace tamsel::fuse_layer
