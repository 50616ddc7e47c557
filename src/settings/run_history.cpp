/*
 * Keeps the local run history as JSON Lines, with one compact object per run. Reading parses each
 * non-blank line and skips any that is not an object with every member of the right kind.
 * append_run_history appends normally and rewrites the file atomically once it would pass 1100
 * lines, keeping the newest 1000. completed_into compares roots after lexical normalising, so
 * different spellings of one folder match.
 */
#include "settings/run_history.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

#include "common/path_text.h"
#include "common/text_line_end.h"
#include "settings/atomic_file.h"

namespace fs = std::filesystem;

namespace tamsel {

namespace {

using Json = nlohmann::ordered_json;

std::vector<std::string> read_lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    // A missing file fails to open and gives no lines; a trailing '\r' is dropped so CRLF files
    // parse, and blank lines are not kept.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

fs::path history_path_beside(const fs::path& config_path) { return config_path.parent_path() / HISTORY_FILE_NAME; }

std::string history_line(const RunHistoryEntry& e) {
    const Json json{{"start", e.start},   {"trigger", e.trigger}, {"root", e.root},       {"finished", e.finished},
                    {"new", e.new_},      {"update", e.update},   {"deleted", e.deleted}, {"skip", e.skip},
                    {"errors", e.errors}, {"end_line", e.end_line}, {"end", e.end}};
    // The dump has no indent and stays on one line; invalid UTF-8 in a root or end line is
    // replaced instead of throwing, so the write goes ahead.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<RunHistoryEntry> parse_history_line(std::string_view line) {
    // Parsing with exceptions turned off gives a discarded value for text that is not JSON.
    const Json json = Json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    // A missing key throws from at and a value of the wrong kind throws from get; both are Json
    // exceptions, so the line is dropped.
    try {
        RunHistoryEntry e;
        e.start = json.at("start").get<std::int64_t>();
        e.trigger = json.at("trigger").get<std::string>();
        e.root = json.at("root").get<std::string>();
        e.finished = json.at("finished").get<bool>();
        e.new_ = json.at("new").get<std::int64_t>();
        e.update = json.at("update").get<std::int64_t>();
        e.deleted = json.at("deleted").get<std::int64_t>();
        e.skip = json.at("skip").get<std::int64_t>();
        e.errors = json.at("errors").get<std::int64_t>();
        e.end_line = json.at("end_line").get<std::string>();
        e.end = json.at("end").get<std::int64_t>();
        return e;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::vector<RunHistoryEntry> read_run_history(const fs::path& path) {
    std::vector<RunHistoryEntry> runs;
    for (const std::string& line : read_lines(path)) {
        if (std::optional<RunHistoryEntry> entry = parse_history_line(line)) runs.push_back(std::move(*entry));
    }
    return runs;
}

void append_run_history(const fs::path& path, const RunHistoryEntry& entry) {
    std::vector<std::string> lines = read_lines(path);
    // Damaged lines count too. With 1100 lines, 1101 exceeds 1100, so the file is rewritten from
    // index 101 on, keeping 1000 lines; with 1099 lines, 1100 does not, and the new line is
    // appended.
    if (lines.size() + 1 > HISTORY_KEPT_RUNS + HISTORY_KEPT_RUNS / 10) {
        lines.push_back(history_line(entry));
        std::string kept;
        for (std::size_t i = lines.size() - HISTORY_KEPT_RUNS; i < lines.size(); ++i) kept += lines[i] + TEXT_LINE_END;
        write_file_atomically(path, kept);
        return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << history_line(entry) << TEXT_LINE_END;
    // Closing before the check makes a failed flush show up in the stream state.
    out.close();
    if (!out) throw fs::filesystem_error("cannot write the run history", path, std::make_error_code(std::errc::io_error));
}

namespace {

// The same folder however its text was typed: separators of either kind, a trailing one, "." steps.
std::filesystem::path comparable_root(std::string_view root) {
    std::filesystem::path path = path_from_utf8(root).lexically_normal();
    // For example, "/mnt/disk/./backup/" normalises to "/mnt/disk/backup/", whose filename is
    // empty, so its parent "/mnt/disk/backup" is used; a bare root such as "/" has no relative
    // path and is kept.
    return path.has_relative_path() && !path.has_filename() ? path.parent_path() : path;
}

}  // namespace

bool completed_into(const std::vector<RunHistoryEntry>& history, std::string_view root) {
    const std::filesystem::path wanted = comparable_root(root);
    for (const RunHistoryEntry& entry : history) {
        // Only finished runs count, and the first match ends the search.
        if (entry.finished && comparable_root(entry.root) == wanted) return true;
    }
    return false;
}

}  // namespace tamsel
