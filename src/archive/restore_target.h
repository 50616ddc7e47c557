#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel::archive {

// The names along a relative path taken from the backup ("/"-separated), checked to stay
// inside the folder it is restored into. The backup may lie on a shared disk, so nothing
// read from it is trusted. Throws tamsel::ValueError with a finished message for a path
// that would leave that folder (absolute, a drive letter, "..", "." or an empty name) and for
// a name this system can't hold.
std::vector<std::string> checked_components(std::string_view rel);

// `base` / each of `folders`, creating `base` and the folders that are missing. Follows no
// link below `base`: a name that is taken by anything but a real folder throws
// tamsel::ValueError with a finished message.
std::filesystem::path make_folders_inside(const std::filesystem::path& base, const std::vector<std::string>& folders);

}  // namespace tamsel::archive
