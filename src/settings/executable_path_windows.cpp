/*
 * Gets the running program's path on Windows. The module file name is read into a buffer that
 * grows as needed, then made canonical to resolve links, stripped of any extended-length prefix
 * and turned into UTF-8.
 */
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "common/path_text.h"
#include "settings/login_start.h"

namespace tamsel {

namespace {

std::wstring module_file_name() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) throw std::runtime_error("无法确定程序的路径。");
        // A length equal to the buffer size means the name was cut short, so the buffer doubles
        // (260, 520, …) and the call is repeated.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Resolving links may hand back the extended form; the Run value wants the ordinary one.
std::wstring without_extended_prefix(std::wstring path) {
    // For example, "\\?\UNC\srv\share" loses its 8-character prefix and gets "\\" back, giving
    // "\\srv\share".
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
    if (path.starts_with(L"\\\\?\\")) return path.substr(4);
    return path;
}

}  // namespace

std::string current_executable_path() {
    const std::filesystem::path resolved = std::filesystem::canonical(std::filesystem::path(module_file_name()));
    return utf8_from_native(without_extended_prefix(resolved.wstring()));
}

}  // namespace tamsel
