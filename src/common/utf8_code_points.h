#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tamsel {

// The code point of the well-formed UTF-8 sequence at `pos` and its length; nothing for an
// ill-formed one (overlong forms, surrogates and values past U+10FFFF included).
std::optional<std::pair<char32_t, std::size_t>> code_point_at(std::string_view text, std::size_t pos);

void append_utf8(std::string& text, char32_t code_point);

// `text` with every code point mapped; bytes that are not UTF-8 are kept as they are.
template <typename Map>
std::string map_code_points(std::string_view text, Map&& map) {
    std::string mapped;
    mapped.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const auto found = code_point_at(text, at)) {
            append_utf8(mapped, map(found->first));
            at += found->second;
        } else {
            mapped.push_back(text[at++]);
        }
    }
    return mapped;
}

}  // namespace tamsel
