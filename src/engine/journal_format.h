#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tamsel::journal {

// The run journal: `.tamsel-journal/YYYY-MM.jsonl` in the backup root, one JSON object per
// line, written only by the run that holds the run lock. Every record carries "v":1, its
// "type", "t" (UTC epoch milliseconds), "local" ("YYYY-MM-DD HH:MM:SS") and the "run" id.
inline constexpr const char* FOLDER = ".tamsel-journal";
inline constexpr int VERSION = 1;
// Readers skip a longer line as damaged.
inline constexpr std::size_t LONGEST_LINE = std::size_t{1} << 20;

// "run": a run has taken the lock and begins.
struct RunStart {
    std::string trigger;  // manual, daily_time, interval, tray_now, autostart, cli, …
    std::string mode;     // as given
    std::string compare;  // as given
    std::string source;   // the source folder, UTF-8
    bool operator==(const RunStart&) const = default;
};

// "file": one file handled. `op` is new, update, delete, error, or removed (an archived copy
// that archive cleanup took away); `path` the relative path
// with "/"; `archive` where the replaced or deleted copy went, relative to the backup root
// with "/" and its "_N" included (unset for new and error); size and modification time
// (whole seconds since the epoch) of the copy the op brought in or, for delete, took out.
struct FileChange {
    std::string op;
    std::string path;
    std::optional<std::string> archive;
    std::int64_t size = 0;
    std::int64_t mtime = 0;
    bool operator==(const FileChange&) const = default;
};

// "log": one log line of the run, so its lines can be shown later.
struct LogLine {
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// "end": completed, completed_with_errors, empty_source, stopped or failed, with the counters.
struct RunEnd {
    std::string result;
    std::int64_t total = 0;
    std::int64_t new_ = 0;
    std::int64_t update = 0;
    std::int64_t skip = 0;
    std::int64_t deleted = 0;
    std::int64_t errors = 0;
    bool operator==(const RunEnd&) const = default;
};

// "hold": a run changed so large a share of the backup that archive cleanup waits for the
// user's word; "release": the user gave it. The later of the two stands.
struct CleanupHold {
    std::int64_t percent = 0;  // of the files the run looked at that it replaced or deleted
    bool operator==(const CleanupHold&) const = default;
};
struct CleanupRelease {
    bool operator==(const CleanupRelease&) const = default;
};

using Body = std::variant<RunStart, FileChange, LogLine, RunEnd, CleanupHold, CleanupRelease>;

struct Record {
    std::int64_t t_ms = 0;
    std::string local;
    std::string run;
    Body body;
    bool operator==(const Record&) const = default;
};

// One line of the journal, without its line break.
std::string format_record(const Record& record);

// The record of one line, or nothing for a damaged, over-long or unknown one.
std::optional<Record> parse_record(std::string_view line);

// The journal file of the month of `local` ("YYYY-MM-DD HH:MM:SS"): "YYYY-MM.jsonl".
std::string journal_file_name(std::string_view local);

// Splits text handed over in pieces into its lines, without their '\n'. A line longer than
// LONGEST_LINE is passed over whole, never cut into pieces that might each read as a record;
// finish() hands over a last line that has no line break.
class LineSplitter {
public:
    using LineVisitor = std::function<void(std::string_view line)>;
    explicit LineSplitter(LineVisitor on_line) : on_line_(std::move(on_line)) {}

    void feed(std::string_view piece);
    void finish();

private:
    void end_line();

    LineVisitor on_line_;
    std::string line_;
    bool too_long_ = false;
};

// Every record of a backup root's journal, oldest month first and in file order within it,
// handed over one at a time, so a reader of a long journal need not hold it all; damaged lines
// are skipped. Nothing when the root has no journal.
void for_each_record(const std::filesystem::path& backup_root, const std::function<void(Record&&)>& visit);

// The same records, all at once.
std::vector<Record> read_journal(const std::filesystem::path& backup_root);

}  // namespace tamsel::journal
