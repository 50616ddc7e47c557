/*
 * Reads typed schedule fields. Text is trimmed of white space as code points and split at plain or
 * full-width colons. Each piece is then read as a signed 64-bit number, with digits of any script
 * and single underscores between digits. A malformed or overflowing field gives nothing rather
 * than a partial value.
 */
#include "schedule/field_reading.h"

#include <limits>

#include "schedule/unicode_text.h"

namespace tamsel::schedule_detail {

namespace {

std::u32string_view trim_code_points(std::u32string_view text) {
    while (!text.empty() && is_white_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_white_space(text.back())) text.remove_suffix(1);
    return text;
}

// The digits of a field without its sign; nothing when malformed or above the 64-bit range.
std::optional<std::int64_t> read_magnitude(std::u32string_view digits) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    bool after_digit = false;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] == U'_') {
            // An underscore needs a digit on each side, so 1_000 reads while _1, 1_ and 1__0 give
            // nothing.
            const bool before_digit = i + 1 < digits.size() && decimal_digit_value(digits[i + 1]) >= 0;
            if (!after_digit || !before_digit) return std::nullopt;
            after_digit = false;
            continue;
        }
        const int digit = decimal_digit_value(digits[i]);
        // Overflow is checked before multiplying. With the maximum 9223372036854775807 and value
        // 922337203685477580, digit 7 fits exactly, while digit 8 fails because (max - 8) / 10 is
        // 922337203685477579.
        if (digit < 0 || value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
        after_digit = true;
    }
    // An empty field, or one holding only a sign, has no digit and gives nothing.
    if (!after_digit) return std::nullopt;
    return value;
}

}  // namespace

TrimmedText trim_text(std::string_view text) {
    std::u32string code_points(trim_code_points(decode_utf8(text)));
    std::string quoted = encode_utf8(code_points);
    return {std::move(code_points), std::move(quoted)};
}

std::vector<std::u32string_view> split_at_colons(std::u32string_view text) {
    // Chinese input methods give the full-width colon unless switched to half-width.
    constexpr std::u32string_view colons = U":\uFF1A";
    std::vector<std::u32string_view> pieces;
    std::size_t start = 0;
    for (std::size_t colon = text.find_first_of(colons); colon != std::u32string_view::npos;
         colon = text.find_first_of(colons, start)) {
        // Adjacent colons give an empty piece and text with no colon gives one piece, so there is
        // always one more piece than there are colons.
        pieces.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::optional<std::int64_t> read_field(std::u32string_view field) {
    field = trim_code_points(field);
    const bool negative = !field.empty() && field.front() == U'-';
    // Only one sign is taken off; a second sign reaches read_magnitude and fails there.
    if (!field.empty() && (field.front() == U'+' || field.front() == U'-')) field.remove_prefix(1);
    const std::optional<std::int64_t> magnitude = read_magnitude(field);
    if (!magnitude) return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

}  // namespace tamsel::schedule_detail
