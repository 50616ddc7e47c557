#pragma once

#include <cstdint>
#include <string_view>

namespace tamsel::archive {

// What archive cleanup may remove. Every rule is off by default, which keeps everything.
struct CleanupRules {
    // A version archived on a day earlier than today − keep_days goes; 0: no age rule.
    std::int64_t keep_days = 0;
    // The newest keep_versions archived versions of every path always stay; 0 keeps none by this.
    std::int64_t keep_versions = 1;
    // After the age rule the oldest versions go while archive/ holds more; 0: no size limit.
    std::int64_t max_archive_bytes = 0;

    bool any() const { return keep_days > 0 || max_archive_bytes > 0; }
    bool operator==(const CleanupRules&) const = default;
};

// "500M", "2G", "1.5" refused: a whole number with an optional K, M, G or T (base 1024) and an
// optional B or iB, in any letter case ("10gib", "7b", "64"). Throws tamsel::ValueError with a
// finished message naming `option` for anything else, or a size past 2^63 bytes.
std::int64_t parse_size_text(std::string_view text, std::string_view option);

}  // namespace tamsel::archive
