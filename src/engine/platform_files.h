#pragma once

#include <filesystem>

// The few operations that need the operating system directly. This header is
// portable; platform_files_posix.cpp implements it for Linux and other POSIX
// systems, and a Windows port supplies its own implementation file.
namespace tamsel::platform {

// Creates `dst` (which must not exist) with the bytes of `src`, then gives it the
// permission bits and the access and modification times of `src`. Throws
// std::filesystem::filesystem_error with the system's message on failure; a
// half-written `dst` is left for the caller to remove.
void copy_to_new_file(const std::filesystem::path& src, const std::filesystem::path& dst);

// Whether two path components name the same thing (exact on POSIX; a Windows
// implementation compares without regard to letter case).
bool same_path_component(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace tamsel::platform
