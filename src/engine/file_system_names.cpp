#include "engine/file_system_names.h"

#include <algorithm>
#include <string>

namespace tamsel {

namespace {

std::string lower_ascii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// Times and letter case are left to the probe, which sees what this very mount does.
TargetTraits fat_traits() { return {false, false, true, true}; }
TargetTraits windows_traits() { return {false, false, true, false}; }

}  // namespace

TargetTraits traits_of_file_system_name(std::string_view name) {
    const std::string lower = lower_ascii(name);
    const auto has = [&](std::string_view word) { return lower.find(word) != std::string::npos; };
    if (has("exfat")) return windows_traits();
    if (has("vfat") || has("msdos") || has("fat32") || lower == "fat" || has("fat16")) return fat_traits();
    if (has("ntfs") || has("cifs") || has("smb")) return windows_traits();
    return {};
}

TargetTraits traits_of_file_system_magic(unsigned long magic) {
    switch (magic) {
        case 0x4d44:      // FAT12/16/32 (vfat, msdos)
            return fat_traits();
        case 0x2011BAB0:  // exFAT
        case 0x5346544e:  // NTFS (ntfs)
        case 0x7366746e:  // NTFS (ntfs3)
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        case 0x517B:      // SMB
            return windows_traits();
        default:
            return {};
    }
}

}  // namespace tamsel
