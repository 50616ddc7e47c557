#include <windows.h>

#include <string>

#include "common/path_text.h"
#include "engine/case_fold.h"

namespace tamsel {

// Windows itself compares names by their upper-case form (the volume's upcase table), so the
// invariant upper case is the key; it maps 'ä' and 'Ä' alike whatever the user's locale.
std::string fold_case(std::string_view utf8) {
    const std::wstring wide = path_from_utf8(utf8).native();
    if (wide.empty()) return {};
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), static_cast<int>(wide.size()),
                                     nullptr, 0, nullptr, nullptr, 0);
    if (length <= 0) return std::string(utf8);
    std::wstring upper(static_cast<std::size_t>(length), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), static_cast<int>(wide.size()), upper.data(),
                  length, nullptr, nullptr, 0);
    return utf8_from_native(upper);
}

}  // namespace tamsel
