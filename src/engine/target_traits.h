#pragma once

#include <filesystem>

namespace tamsel {

// What the backup root's file system can hold, found once per run. Each trait changes the
// run only where it is set, so a plain local disk is backed up exactly as before.
struct TargetTraits {
    bool two_second_times = false;  // modification times kept in 2-second steps (FAT)
    bool case_insensitive = false;  // names compared without regard to case
    bool windows_names = false;     // names must follow the Windows rules (FAT, exFAT, NTFS, SMB)
    bool fat32 = false;             // no file of 4 GiB or more

    bool operator==(const TargetTraits&) const = default;
};

// The name of the probe file written into the backup root, and whether a name is one
// (a leftover of a killed run, removed like a partial copy).
inline constexpr const char* PROBE_PREFIX = ".tamsel-probe-";
bool is_probe_file_name(const std::filesystem::path& file_name);

// Writes a probe file into `root` and reads back what the file system did with it:
// an odd-second time with a fraction, and the name in upper case. Leftover probes are
// removed first; the probe goes at once. Never fails: what can't be found out is unset.
TargetTraits probe_target_traits(const std::filesystem::path& root);

namespace platform {
// What the platform names the file system holding `root` (FAT32, exFAT, NTFS, SMB), as traits.
TargetTraits named_file_system_traits(const std::filesystem::path& root);
}  // namespace platform

}  // namespace tamsel
