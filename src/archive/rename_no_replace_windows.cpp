/*
 * Windows version: MoveFileExW with no flags refuses a taken name. Both "already exists" codes map
 * to std::errc::file_exists, and any other error keeps its system code.
 */
#include <windows.h>

#include <system_error>

#include "archive/rename_no_replace.h"
#include "engine/windows_long_path.h"

namespace tamsel::archive {

// Without MOVEFILE_REPLACE_EXISTING, MoveFileExW refuses a taken name.
void rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (MoveFileExW(platform::extended_length_path(from).c_str(), platform::extended_length_path(to).c_str(), 0)) return;
    const DWORD error = GetLastError();
    const std::error_code code = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                                     ? std::make_error_code(std::errc::file_exists)
                                     : std::error_code(static_cast<int>(error), std::system_category());
    throw std::filesystem::filesystem_error("cannot name the restored file", from, to, code);
}

}  // namespace tamsel::archive
