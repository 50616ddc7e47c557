/*
 * Builds a one-line progress display that fits a terminal width. glyphs splits UTF-8 text into
 * code points, each with its byte offset and a width of one or two columns from is_wide.
 * columns_of adds those widths, and tail_within keeps the end of a text behind an ellipsis.
 * progress_line measures the bar and counters, then gives the file path whatever columns remain.
 */
#include "cli/progress_bar.h"

#include <cstdio>
#include <vector>

namespace tamsel::cli {

namespace {

// The bar's cell count: a fraction fills floor(fraction × 20) cells with '#' and the rest with
// '-'.
constexpr std::size_t BAR_CELLS = 20;

// Code points of UTF-8 text, each with its byte offset and its width on a terminal.
struct Glyph {
    std::size_t offset;
    std::size_t columns;
};

// East Asian wide and full-width ranges, and the emoji blocks: two columns each.
bool is_wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || c >= 0x20000;
}

std::vector<Glyph> glyphs(const std::string& text) {
    std::vector<Glyph> result;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte alone: below 0xC0 is one byte, which includes stray
        // continuation bytes, then two, three or four bytes, and continuation bytes are not
        // checked.
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        result.push_back({i, is_wide(code) ? 2u : 1u});
        i += length;
    }
    return result;
}

std::size_t columns_of(const std::string& text) {
    std::size_t total = 0;
    for (const Glyph& g : glyphs(text)) total += g.columns;
    return total;
}

std::string tail_within(const std::string& text, std::size_t columns) {
    if (columns_of(text) <= columns) return text;
    if (columns == 0) return "";
    const std::vector<Glyph> all = glyphs(text);
    // One column is set aside for the ellipsis: "abcdef" in 4 columns keeps f, e and d (used
    // reaches 4) and returns "…def".
    std::size_t used = 1;  // the ellipsis
    std::size_t start = text.size();
    for (auto it = all.rbegin(); it != all.rend() && used + it->columns <= columns; ++it) {
        used += it->columns;
        start = it->offset;
    }
    return "…" + text.substr(start);
}

}  // namespace

std::string progress_line(const event::Progress& progress, double files_per_second, std::size_t columns) {
    // An empty total shows 0% and an empty bar instead of dividing by zero; 5 of 10 gives 0.5, ten
    // '#' cells and 50.0%.
    const double fraction = progress.total > 0 ? static_cast<double>(progress.current) / progress.total : 0.0;
    const auto filled = static_cast<std::size_t>(fraction * BAR_CELLS);
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "] %5.1f%%  %lld/%lld  %.1f 个/秒  ", fraction * 100.0,
                  static_cast<long long>(progress.current), static_cast<long long>(progress.total),
                  files_per_second);
    const std::string head = "[" + std::string(filled, '#') + std::string(BAR_CELLS - filled, '-') + numbers;
    const std::size_t head_columns = columns_of(head);
    // When the bar and counters alone fill the width, they are cut from the left and the path is
    // left out.
    if (head_columns >= columns) return tail_within(head, columns);
    return head + tail_within(progress.rel_path, columns - head_columns);
}

}  // namespace tamsel::cli
