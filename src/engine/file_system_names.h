#pragma once

#include <string_view>

#include "engine/target_traits.h"

namespace tamsel {

// The traits a file system is known by: its name as the platform gives it ("FAT32", "exFAT",
// "NTFS", or a FUSE mount's "fuseblk /dev/sdb1 …" description), without regard to case.
// An unknown name tells nothing.
TargetTraits traits_of_file_system_name(std::string_view name);

// The same by the type number Linux's statfs gives.
TargetTraits traits_of_file_system_magic(unsigned long magic);

}  // namespace tamsel
