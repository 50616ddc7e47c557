/*
 * Decides whether a name is one Windows keeps for a device. It ignores letter case and everything
 * from the first dot on.
 */
#include "archive/restore_names.h"

#include <array>
#include <cctype>
#include <string>

namespace tamsel::archive {

bool is_windows_device_name(std::string_view name) {
    // Blanks before the first dot are dropped, so "CON .txt" reduces to "CON".
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    std::string upper;
    for (const char c : base) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    static constexpr std::array<std::string_view, 4> PLAIN = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : PLAIN) {
        if (upper == device) return true;
    }
    // "com7" becomes "COM7" and is true; "COM0" and "COM10" are false.
    const bool numbered_port = upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT"));
    return numbered_port && upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace tamsel::archive
