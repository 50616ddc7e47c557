#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel::schedule_detail {

// Typed text with white space removed at both ends, as code points and as the UTF-8 quoted in messages.
struct TrimmedText {
    std::u32string code_points;
    std::string quoted;
};

TrimmedText trim_text(std::string_view text);

// The pieces between the colons, plain ":" or full-width "：".
std::vector<std::u32string_view> split_at_colons(std::u32string_view text);

// One field as a whole number: white space around it, one optional sign directly before the digits,
// decimal digits of any script with single underscores between two digits. Nothing when the field
// is malformed or its value does not fit 64 bits.
std::optional<std::int64_t> read_field(std::u32string_view field);

}  // namespace tamsel::schedule_detail
