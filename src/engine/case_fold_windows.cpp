#include <windows.h>

#include "engine/case_fold.h"
#include "common/utf8_code_points.h"

namespace tamsel {

// Upper then lower case through the system's tables, one code point at a time.
std::string fold_case(std::string_view utf8) {
    return map_code_points(utf8, [](char32_t c) {
        if (c > 0xFFFF) return c;
        wchar_t unit = static_cast<wchar_t>(c);
        CharUpperBuffW(&unit, 1);
        CharLowerBuffW(&unit, 1);
        return static_cast<char32_t>(unit);
    });
}

}  // namespace tamsel
