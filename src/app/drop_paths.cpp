/*
 * Reads the text a drop delivers into path strings. split_drop_list walks the text, skipping
 * blanks and reading one item at a time as brace-wrapped, quoted or bare. Any malformed item makes
 * the whole text a single item. clean_drop_items then trims each item and strips wrapper
 * characters left at its ends.
 */
#include "app/drop_paths.h"

#include <optional>

#include "schedule/white_space.h"

namespace tamsel {

namespace {

bool is_list_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads one list item starting at `pos` (not at a blank); nothing when the list is malformed.
// Backslashes are kept as they are: dropped Windows paths rely on them.
std::optional<std::string> read_item(const std::string& raw, std::size_t& pos) {
    const std::size_t start = pos;
    // Braces nest: "{a {b} c}" gives "a {b} c".
    if (raw[pos] == '{') {
        int depth = 1;
        for (++pos; pos < raw.size() && depth > 0; ++pos) {
            if (raw[pos] == '{') ++depth;
            if (raw[pos] == '}') --depth;
        }
        if (depth != 0) return std::nullopt;
        // A closing brace must be followed by a blank or the end; "{a}b" is malformed.
        if (pos < raw.size() && !is_list_space(raw[pos])) return std::nullopt;
        // pos is now one past the closing brace. For "{a b}", start is 0 and pos is 5, so
        // substr(1, 3) is "a b".
        return raw.substr(start + 1, pos - start - 2);
    }
    if (raw[pos] == '"') {
        // There are no escapes: the first following quote closes the item.
        const std::size_t close = raw.find('"', pos + 1);
        if (close == std::string::npos) return std::nullopt;
        pos = close + 1;
        if (pos < raw.size() && !is_list_space(raw[pos])) return std::nullopt;
        return raw.substr(start + 1, close - start - 1);
    }
    while (pos < raw.size() && !is_list_space(raw[pos])) ++pos;
    return raw.substr(start, pos - start);
}

bool is_wrapper(char c) { return c == '{' || c == '}' || c == '"'; }

}  // namespace

std::vector<std::string> split_drop_list(const std::string& raw_data) {
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (true) {
        while (pos < raw_data.size() && is_list_space(raw_data[pos])) ++pos;
        if (pos >= raw_data.size()) return items;
        auto item = read_item(raw_data, pos);
        // On any malformed item, everything read so far is dropped and the raw text is returned as
        // one item.
        if (!item) return {raw_data};
        items.push_back(std::move(*item));
    }
}

std::vector<std::string> clean_drop_items(const std::vector<std::string>& items) {
    std::vector<std::string> cleaned;
    for (const auto& item : items) {
        std::string text = trim_white_space(item);
        std::size_t first = 0;
        std::size_t last = text.size();
        while (first < last && is_wrapper(text[first])) ++first;
        while (last > first && is_wrapper(text[last - 1])) --last;
        // Items made only of wrappers or blanks, such as "{}", are left out.
        if (last > first) cleaned.push_back(text.substr(first, last - first));
    }
    return cleaned;
}

std::vector<std::string> _normalize_drop_paths(const std::string& raw_data) {
    return clean_drop_items(split_drop_list(raw_data));
}

}  // namespace tamsel
