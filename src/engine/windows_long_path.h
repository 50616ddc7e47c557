#pragma once

#include <filesystem>
#include <string>

namespace tamsel::platform {

// The extended-length form ("\\?\C:\..." or "\\?\UNC\server\share\...") of an absolute path,
// for the Win32 calls of this layer: it lifts the 260-character limit, so deep trees back up.
// The form skips Windows' own clean-up of the text, so the path is made absolute and
// normal first. Windows only.
std::wstring extended_length_path(const std::filesystem::path& path);

}  // namespace tamsel::platform
