#pragma once

#include <string_view>

namespace tamsel::archive {

// What the system restored onto takes for a name. restore_names_posix.cpp and
// restore_names_windows.cpp answer, as CMake picks.

// Whether two names that differ only in letter case name one file (Windows).
bool names_ignore_case();

// Whether this system can't hold `utf8_name` as a file or folder name. Windows refuses
// \ : * ? " < > |, control characters, a trailing dot or blank, and its device names (a Linux
// backup can hold all of them); POSIX systems take every name a backup can hold.
bool name_refused_here(std::string_view utf8_name);

// CON, PRN, AUX, NUL, COM1–COM9 and LPT1–LPT9, in any letter case and with any extension
// ("con.txt"): names Windows keeps for devices.
bool is_windows_device_name(std::string_view utf8_name);

}  // namespace tamsel::archive
