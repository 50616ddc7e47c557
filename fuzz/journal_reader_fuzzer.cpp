// The run journal's reader: any bytes split into the same lines however they arrive in pieces,
// no line holds a line break or runs past the cap, and every line that reads as a record writes
// back to a line that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/journal_format.h"
#include "fuzz_check.h"

namespace {

using tamsel::journal::LineSplitter;

std::vector<std::string> lines_in_pieces(std::string_view text, std::size_t piece) {
    std::vector<std::string> lines;
    LineSplitter splitter([&](std::string_view line) { lines.emplace_back(line); });
    for (std::size_t at = 0; at < text.size(); at += piece) splitter.feed(text.substr(at, piece));
    splitter.finish();
    return lines;
}

void check_record_round_trip(std::string_view line) {
    const std::optional<tamsel::journal::Record> record = tamsel::journal::parse_record(line);
    if (!record) return;
    const std::string written = tamsel::journal::format_record(*record);
    FUZZ_CHECK(written.find('\n') == std::string::npos);
    FUZZ_CHECK(tamsel::journal::parse_record(written) == record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the size of the pieces; the rest is the journal text.
    const std::size_t piece = data[0] + std::size_t{1};
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> lines = lines_in_pieces(text, text.size() + 1);
    FUZZ_CHECK(lines_in_pieces(text, piece) == lines);
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.find('\n') == std::string::npos);
        FUZZ_CHECK(line.size() <= tamsel::journal::LONGEST_LINE);
        check_record_round_trip(line);
    }
    return 0;
}
