#include "fault_fixture.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "common/path_text.h"
#include "engine/safe_copy.h"

namespace fs = std::filesystem;

namespace tamsel::testing {

namespace {

constexpr const char* COPY_FAILED = "⚠️ 出错：";
constexpr const char* ARCHIVING_FAILED = "⚠️ 删除归档失败：";

// "{stem}_{i}{suffix}" of `name`, with the suffix rule of the archive's free names.
bool is_numbered_form(const std::string& candidate, const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const bool has_suffix = dot != std::string::npos && dot != 0 && dot != name.size() - 1;
    const std::string stem = has_suffix ? name.substr(0, dot) : name;
    const std::string suffix = has_suffix ? name.substr(dot) : "";
    if (!candidate.starts_with(stem + "_") || !candidate.ends_with(suffix)) return false;
    const std::string number = candidate.substr(stem.size() + 1, candidate.size() - stem.size() - 1 - suffix.size());
    return !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
}

// Plain reads: the suites read thousands of files per case, and stream copies are slow under the sanitizers.
std::string read_bytes(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot read " + path.string());
    std::string bytes;
    char chunk[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<std::size_t>(got));
    ::close(fd);
    if (got < 0) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

// Whether an archive folder of any run date holds `bytes` under `rel` or its numbered form.
// Only the one folder per date is listed, so a large archive costs little to search.
bool archived(const fs::path& root, const std::string& rel, const std::string& bytes) {
    const fs::path wanted(rel);
    const std::string name = wanted.filename().string();
    for (const char* kind : {"changed", "deleted"}) {
        std::error_code ec;
        for (fs::directory_iterator day(root / "archive" / kind, ec), end; !ec && day != end; day.increment(ec)) {
            std::error_code list_ec;
            for (fs::directory_iterator it(day->path() / wanted.parent_path(), list_ec), last; !list_ec && it != last;
                 it.increment(list_ec)) {
                const std::string candidate = it->path().filename().string();
                if (candidate != name && !is_numbered_form(candidate, name)) continue;
                if (it->is_regular_file() && read_bytes(it->path()) == bytes) return true;
            }
        }
    }
    return false;
}

}  // namespace

bool RunResult::finished() const {
    EXPECT_FALSE(events.empty());
    if (events.empty()) return false;
    const auto* finished = std::get_if<event::Finished>(&events.back().payload);
    EXPECT_NE(finished, nullptr) << "the last event is " << event_kind(events.back().payload);
    return finished != nullptr && finished->ok;
}

std::optional<BackupStats> RunResult::stats() const {
    for (const WorkerEvent& event : events) {
        if (const auto* stats = std::get_if<event::Stats>(&event.payload)) return stats->stats;
    }
    return std::nullopt;
}

std::vector<std::string> RunResult::logs() const {
    std::vector<std::string> texts;
    for (const WorkerEvent& event : events) {
        if (const auto* log = std::get_if<event::Log>(&event.payload)) texts.push_back(log->text);
    }
    return texts;
}

std::int64_t RunResult::last_done() const {
    std::int64_t done = 0;
    for (const WorkerEvent& event : events) {
        if (const auto* progress = std::get_if<event::Progress>(&event.payload)) done = progress->current;
    }
    return done;
}

std::int64_t RunResult::logs_starting(const std::string& prefix) const {
    std::int64_t count = 0;
    for (const std::string& text : logs()) count += text.starts_with(prefix) ? 1 : 0;
    return count;
}

RunResult drain_run(EventQueue& queue) {
    RunResult result;
    while (auto event = queue.try_pop()) result.events.push_back(std::move(*event));
    return result;
}

RunResult run_backup_now(const fs::path& src, const fs::path& dst, const std::string& mode,
                         const std::string& compare) {
    auto queue = std::make_shared<EventQueue>();
    BackupWorker(utf8_from_path(src), utf8_from_path(dst), parse_run_options(mode, compare), queue).run();
    return drain_run(*queue);
}

RunOptions one_file_at_a_time() {
    RunOptions options = parse_run_options("mirror", "mtime");
    options.max_jobs = 1;
    return options;
}

void expect_counters_add_up(const RunResult& run) {
    const std::optional<BackupStats> stats = run.stats();
    ASSERT_TRUE(stats.has_value()) << "the run sent no stats";
    const std::int64_t failed_copies = run.logs_starting(COPY_FAILED);
    const std::int64_t failed_archivings = run.logs_starting(ARCHIVING_FAILED);
    EXPECT_EQ(stats->new_ + stats->update + stats->skip + failed_copies, stats->total);
    EXPECT_EQ(run.last_done(), stats->new_ + stats->update + stats->skip);
    EXPECT_EQ(stats->errors, failed_copies + failed_archivings);
}

namespace {

void read_folder(const fs::path& folder, const fs::path& rel_folder, Files& files) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind_ec;
        const fs::path rel = rel_folder / it->path().filename();
        if (it->path().native().size() >= PATH_MAX) continue;  // no call can name it
        if (it->is_directory(kind_ec)) {
            if (!it->is_symlink(kind_ec)) read_folder(it->path(), rel, files);
        } else if (it->is_regular_file(kind_ec) && !is_partial_copy_name(it->path().filename())) {
            files[rel.generic_string()] = read_bytes(it->path());
        }
    }
}

}  // namespace

Files read_files(const fs::path& root) {
    Files files;
    read_folder(root, fs::path(), files);
    return files;
}

std::vector<fs::path> partial_files(const fs::path& root) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (is_partial_copy_name(it->path().filename())) found.push_back(it->path());
    }
    return found;
}

void expect_nothing_lost(const fs::path& backup_root, const Versions& old_versions) {
    const Files mirror = read_files(backup_root / "mirror");
    for (const auto& [rel, bytes] : old_versions) {
        const auto in_mirror = mirror.find(rel);
        if (in_mirror != mirror.end() && in_mirror->second == bytes) continue;
        EXPECT_TRUE(archived(backup_root, rel, bytes)) << "backup copy lost: " << rel;
    }
}

void expect_nothing_lost(const fs::path& backup_root, const Files& old_mirror) {
    expect_nothing_lost(backup_root, Versions(old_mirror.begin(), old_mirror.end()));
}

void expect_whole_files(const fs::path& backup_root, const Files& old_mirror, const Files& source) {
    for (const auto& [rel, bytes] : read_files(backup_root / "mirror")) {
        const auto old = old_mirror.find(rel);
        const auto now = source.find(rel);
        const bool whole = (old != old_mirror.end() && old->second == bytes) ||
                           (now != source.end() && now->second == bytes);
        EXPECT_TRUE(whole) << "mirror file is neither its old copy nor its source: " << rel;
    }
}

PipeSource::PipeSource(const fs::path& pipe) : path_(pipe) {
    fs::create_directories(pipe.parent_path());
    if (::mkfifo(pipe.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
}

PipeSource::~PipeSource() {
    if (fd_ >= 0) ::close(fd_);
}

void PipeSource::wait_until_opened() {
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY);
    if (fd_ < 0) throw std::runtime_error("cannot open the pipe for writing");
}

void PipeSource::feed_and_close(const std::string& bytes) {
    wait_until_opened();
    if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("cannot feed the pipe");
    }
    ::close(fd_);
    fd_ = -1;
}

}  // namespace tamsel::testing
