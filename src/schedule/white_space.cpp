#include "schedule/white_space.h"

#include <optional>

#include "schedule/unicode_text.h"

namespace tamsel {

namespace {

// The code point of the well-formed UTF-8 sequence at `pos` and its length; nothing for an ill-formed one.
// (Only white space is looked for, so an ill-formed byte simply ends the trim.)
std::optional<std::pair<char32_t, std::size_t>> code_point_at(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + length > text.size()) return std::nullopt;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length]) return std::nullopt;  // an overlong form is not the character it imitates
    return std::pair{value, length};
}

bool space_at(std::string_view text, std::size_t pos, std::size_t& length) {
    const auto found = code_point_at(text, pos);
    if (!found || !schedule_detail::is_white_space(found->first)) return false;
    length = found->second;
    return true;
}

}  // namespace

std::string trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    std::size_t length = 0;
    while (begin < text.size() && space_at(text, begin, length)) begin += length;
    std::size_t end = text.size();
    while (end > begin) {
        // Step back to the start of the last sequence: at most three continuation bytes.
        std::size_t start = end - 1;
        while (start > begin && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        if (!space_at(text, start, length) || start + length != end) break;
        end = start;
    }
    return std::string(text.substr(begin, end - begin));
}

}  // namespace tamsel
