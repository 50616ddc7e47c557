#include "schedule/white_space.h"

#include "common/utf8_code_points.h"
#include "schedule/unicode_text.h"

namespace tamsel {

namespace {

// Only white space is looked for, so an ill-formed byte simply ends the trim.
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
