/*
 * Parses size text for the cleanup options into bytes: leading decimal digits, then a unit suffix
 * mapped to a power of 1024, with each step checked against int64 overflow.
 */
#include "archive/cleanup_rules.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "common/value_error.h"

namespace tamsel::archive {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The power of 1024 a unit stands for; -1 for text that is no unit.
int unit_power(std::string_view unit) {
    std::string text;
    for (const char c : unit) text += lower(c);
    // "kib" becomes "k" and "kb" becomes "k"; "b" becomes empty, meaning plain bytes (power 0).
    // "ib" alone leaves "i", which is no unit.
    if (text.ends_with("ib") && text.size() == 3) {
        text.resize(1);
    } else if (text.ends_with('b')) {
        text.pop_back();
    }
    if (text.empty()) return 0;
    if (text.size() != 1) return -1;
    const std::string_view units = "kmgt";
    const std::size_t at = units.find(text[0]);
    // Position in "kmgt" plus one: k gives 1 and g gives 3, so "10gib" is 10 × 1024³.
    return at == std::string_view::npos ? -1 : static_cast<int>(at) + 1;
}

}  // namespace

std::int64_t parse_size_text(std::string_view text, std::string_view option) {
    const auto refuse = [&]() -> ValueError {
        return ValueError(std::string(option) + " 需要一个整数大小，可带 K、M、G、T（按 1024 计），收到：" + std::string(text));
    };
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const int power = unit_power(text.substr(digits));
    // No digits, as in "" or "M", or an unknown unit such as "1.5", is refused.
    if (digits == 0 || power < 0) throw refuse();
    std::int64_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        // Checking before the multiply keeps value × 10 + 9 within INT64_MAX.
        if (value > (INT64_MAX - 9) / 10) throw refuse();
        value = value * 10 + (text[i] - '0');
    }
    for (int i = 0; i < power; ++i) {
        // Each power of 1024 is checked in turn, so "9999999T" is refused rather than wrapping
        // around.
        if (value > INT64_MAX / 1024) throw refuse();
        value *= 1024;
    }
    return value;
}

}  // namespace tamsel::archive
