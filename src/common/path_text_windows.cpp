#include <windows.h>

#include <system_error>

#include "common/path_text.h"

namespace tamsel {

// Windows paths are UTF-16; the conversion is done here, explicitly, so the narrow
// code page of the machine never decides how a Chinese name is read.
namespace {

[[noreturn]] void conversion_failed() {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "path text conversion");
}

std::wstring wide_from_utf8(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (length <= 0) conversion_failed();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8_from_wide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) conversion_failed();
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

}  // namespace

std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(wide_from_utf8(text)); }

std::string utf8_from_native(std::wstring_view text) { return utf8_from_wide(text); }

}  // namespace tamsel
