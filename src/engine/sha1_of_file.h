#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/copy_context.h"

namespace tamsel {

// SHA-1 of the file's bytes as 40 lowercase hex digits (sha1_of_file.cpp through OpenSSL,
// sha1_cng.cpp through Windows CNG). Throws std::filesystem::filesystem_error (with the
// platform's message) when the file can't be opened or read. `expected_size`, the size its
// metadata gave just before, lets a read that ends short at that size count as the end
// without one more read to confirm it, which saves a fifth of the system calls of hashing
// small files.
constexpr std::size_t SHA1_READ_BYTES = 1048576;
// A stop seen through `context` ends the digest with CopyStopped; its bytes are reported there.
std::string sha1_of_file(const std::filesystem::path& path, std::size_t bufsize = SHA1_READ_BYTES,
                         std::optional<std::uintmax_t> expected_size = std::nullopt,
                         const CopyContext* context = nullptr);

// The end-of-file rule of sha1_of_file (and of the copy by plain reads): true when nothing
// came, or when a read that got less than it asked for brought the total to the expected size.
constexpr bool read_reached_end(std::size_t got, std::size_t asked, std::uintmax_t total,
                                std::optional<std::uintmax_t> expected_size) {
    return got == 0 || (got < asked && expected_size && total == *expected_size);
}

}  // namespace tamsel
