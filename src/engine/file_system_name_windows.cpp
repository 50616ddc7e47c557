/*
 * Finds the file system of the volume that holds a path and maps its name to target traits; when
 * either Windows lookup fails, the traits are left empty, as for an unknown name.
 */
#include <windows.h>

#include <string>

#include "engine/file_system_names.h"
#include "engine/target_traits.h"

namespace tamsel::platform {

namespace {

std::string narrow_ascii(const wchar_t* text) {
    std::string narrow;
    // Non-ASCII characters become '?'; the names that are matched later are plain ASCII words.
    for (; *text != L'\0'; ++text) narrow.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return narrow;
}

}  // namespace

TargetTraits named_file_system_traits(const std::filesystem::path& root) {
    wchar_t volume[MAX_PATH + 1] = {};
    // GetVolumeInformationW wants a volume's root, not any folder below it, so the root is looked
    // up first.
    if (!GetVolumePathNameW(root.c_str(), volume, MAX_PATH + 1)) return {};
    wchar_t name[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH + 1)) return {};
    return traits_of_file_system_name(narrow_ascii(name));
}

}  // namespace tamsel::platform
