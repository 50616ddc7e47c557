#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamsel::fuse_layer {

struct LayerOptions {
    bool fat = false;
    int chmod_errno = 0;  // the answer to chmod and chown in FAT mode
    unsigned delay_us = 0;
    std::optional<std::uint64_t> free_bytes;
    std::string counters_file;
    std::string backing;
    std::string mountpoint;
    std::vector<std::string> fuse_args;  // -d and -o OPTIONS, handed on to libfuse
};

inline constexpr const char* USAGE =
    "usage: tamsel_test_fs [--fat] [--chmod-errno=EPERM|ENOSYS|ENOTSUP] [--delay-us N] [--free-bytes N]\n"
    "                      [--counters FILE] [-d] [-o FUSE_OPTIONS] BACKING_FOLDER MOUNT_POINT\n";

// Reads the command line (without the program name); throws std::invalid_argument with a
// message saying what is wrong.
LayerOptions parse_layer_options(const std::vector<std::string>& args);

}  // namespace tamsel::fuse_layer
