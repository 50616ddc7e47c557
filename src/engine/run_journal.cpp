/*
 * Turns a run's events into journal records, each stamped with milliseconds, local time text and
 * one run id fixed at construction; end, hold_cleanup and release_cleanup flush at once.
 */
#include "engine/run_journal.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "common/local_time.h"
#include "common/path_text.h"
#include "engine/fixed_name_form.h"

namespace fs = std::filesystem;

namespace tamsel {

namespace {

// Paths in the journal use "/" on every platform, so a backup made on one reads on the other.
std::string generic_text(const fs::path& path) {
    std::string text = utf8_from_path(path);
    // Only where the separator is not '/', so on POSIX a backslash inside a name is kept as it
    // stands.
    if constexpr (fs::path::preferred_separator != '/') std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string new_run_id(std::chrono::system_clock::time_point start) {
    // Seconds alone could repeat for two runs started in one second; the random digits keep their
    // ids apart.
    return format_local_time(start, "%Y%m%d-%H%M%S-") + random_hex_digits(8);
}

}  // namespace

RunJournal::RunJournal(const fs::path& backup_root, NowFunction now)
    : root_(backup_root), now_(std::move(now)), run_id_(new_run_id(now_())), writer_(backup_root) {}

void RunJournal::add(journal::Body body) {
    const auto now = now_();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // One clock reading feeds both stamps, so the milliseconds and the text never disagree.
    writer_.add({ms, format_local_time(now, "%Y-%m-%d %H:%M:%S"), run_id_, std::move(body)});
}

void RunJournal::begin(const RunOptions& options, const fs::path& source) {
    add(journal::RunStart{options.trigger, options.mode_text, options.compare_text, utf8_from_path(source)});
}

void RunJournal::log(const std::string& text) { add(journal::LogLine{text}); }

void RunJournal::file(const char* op, const fs::path& rel, const std::optional<fs::path>& archive, std::int64_t size,
                      std::int64_t mtime) {
    std::optional<std::string> archive_text;
    if (archive) archive_text = generic_text(archive->lexically_relative(root_));
    add(journal::FileChange{op, generic_text(rel), std::move(archive_text), size, mtime});
}

void RunJournal::end(const char* result, const BackupStats& counters) {
    add(journal::RunEnd{result, counters.total, counters.new_, counters.update, counters.skip, counters.deleted,
                        counters.errors});
    writer_.flush();
}

void RunJournal::hold_cleanup(std::int64_t percent) {
    add(journal::CleanupHold{percent});
    writer_.flush();
}

void RunJournal::release_cleanup() {
    add(journal::CleanupRelease{});
    writer_.flush();
}

}  // namespace tamsel
