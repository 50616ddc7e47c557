#pragma once

namespace tamsel {

// The platform's text line end, used by the settings file and the run log.
#ifdef _WIN32
inline constexpr const char* TEXT_LINE_END = "\r\n";
#else
inline constexpr const char* TEXT_LINE_END = "\n";
#endif

}  // namespace tamsel
