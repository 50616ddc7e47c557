#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamsel {

// The form "<prefix><16 lowercase hex digits>.tmp" of the names the engine writes for a short
// while (partial copies, probes). Only that exact form is ours: a user's own
// ".tamsel-partial-notes.tmp" is a file like any other.
// `count` (at most 16) random lowercase hex digits.
std::string random_hex_digits(int count);

// A fresh name of that form, with random digits.
std::string fixed_form_name(std::string_view prefix);

template <typename Char>
bool has_fixed_name_form(std::basic_string_view<Char> name, std::string_view prefix) {
    constexpr std::string_view SUFFIX = ".tmp";
    constexpr std::size_t DIGITS = 16;
    if (name.size() != prefix.size() + DIGITS + SUFFIX.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (name[i] != static_cast<Char>(prefix[i])) return false;
    }
    for (std::size_t i = prefix.size(); i < prefix.size() + DIGITS; ++i) {
        const Char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    for (std::size_t i = 0; i < SUFFIX.size(); ++i) {
        if (name[prefix.size() + DIGITS + i] != static_cast<Char>(SUFFIX[i])) return false;
    }
    return true;
}

}  // namespace tamsel
