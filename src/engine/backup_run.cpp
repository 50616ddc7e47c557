#include "engine/backup_run.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <system_error>
#include <optional>
#include <utility>
#include <vector>

#include "common/local_time.h"
#include "common/path_text.h"
#include "common/text_line_end.h"
#include "engine/compare_changed.h"
#include "engine/copy_context.h"
#include "engine/file_bytes_throttle.h"
#include "engine/human_exc.h"
#include "engine/path_helpers.h"
#include "engine/folder_pairs.h"
#include "engine/platform_files.h"
#include "engine/read_ahead.h"
#include "engine/run_lock.h"
#include "engine/run_journal.h"
#include "engine/run_log.h"
#include "engine/safe_copy.h"
#include "engine/source_facts_reader.h"
#include "engine/source_list.h"
#include "engine/space_guard.h"
#include "engine/target_checks.h"
#include "engine/target_folders.h"
#include "engine/target_traits.h"
#include "engine/walk_files.h"

namespace fs = std::filesystem;

namespace tamsel {

namespace {

constexpr const char* TIMESTAMP_FORMAT = "%Y-%m-%d %H:%M:%S";
constexpr const char* RUN_DATE_FORMAT = "%Y-%m-%d";

using Text = fs::path::string_type;

std::string display(const fs::path& path) { return utf8_from_path(fs::path(path).make_preferred()); }

// A leftover of an interrupted copy is removed on sight and never counts as a file.
// Tells whether the name was one, and whether it went.
struct Discarded {
    bool partial = false;
    bool removed = false;
};

// The report of human_exc ("kind\nmessage\n") as one line, "kind: message", for the run's end line.
std::string report_on_one_line(const std::string& report) {
    std::string line = report;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at)) line.replace(at, 1, ": ");
    return line;
}

// A copy that does not fit on the backup disk ends the run, before any of it is written.
struct SpaceShort {
    SpaceGuard::Room room;
};

Discarded discard_if_partial(const fs::path& folder, const Text& name) {
    if (!is_partial_copy_name(name)) return {};
    std::error_code ec;
    fs::remove(folder / name, ec);
    return {true, !ec};
}

class BackupRun {
public:
    BackupRun(const RunSetup& setup, EventQueue& queue, std::uint64_t run_id, const std::atomic<bool>& stop)
        : setup_(setup), queue_(queue), run_id_(run_id), stop_(stop) {
        copy_context_.stop = &stop_;
        copy_context_.on_block = [this](std::uint64_t done, std::uint64_t size) { report_bytes(done, size); };
        reader_context_.stop = &stop_;
    }

    void run() {
        const auto start = setup_.now();
        start_text_ = format_local_time(start, TIMESTAMP_FORMAT);
        const std::string run_date = format_local_time(start, RUN_DATE_FORMAT);
        mirror_dir_ = setup_.backup_root / "mirror";
        archive_changed_ = setup_.backup_root / "archive" / "changed" / run_date;
        archive_deleted_ = setup_.backup_root / "archive" / "deleted" / run_date;
        try {
            run_steps();
        } catch (...) {
            const std::string report = human_exc();
            writelog("❌ 未处理异常：\n" + report);
            close_journal("failed");
            emit(event::Stats{counters()});
            emit(event::Finished{false, "❌ 未处理异常：" + report_on_one_line(report)});
        }
    }

private:
    bool mirror_mode() const { return setup_.options.mode == BackupMode::Mirror; }
    bool hash_mode() const { return setup_.options.change_test == ChangeTest::Hash; }
    fs::path area() const { return mirror_mode() ? mirror_dir_ : setup_.backup_root / "new_only"; }

    void emit(EventPayload payload) { queue_.put(WorkerEvent{std::move(payload), run_id_}); }

    void emit_phase(const std::string& text) { emit(event::Phase{text}); }

    void writelog(const std::string& text) {
        emit(event::Log{text});
        if (journal_) {
            journal_->log(text);
        } else {
            early_logs_.push_back(text);
        }
        if (!setup_.log_file) return;
        const std::string ts = format_local_time(setup_.now(), TIMESTAMP_FORMAT);
        append_run_log_entry(*setup_.log_file, run_log_entry(ts, text, TEXT_LINE_END));
    }

    // `result` closes the journal of a run that holds the lock; a refused run has none.
    void end(const std::string& last_line, bool finished, const char* result = nullptr) {
        writelog(last_line);
        if (result != nullptr) close_journal(result);
        emit(event::Finished{finished, last_line});
    }

    bool stop_noticed() {
        if (!stop_) return false;
        end("⛔ 用户中断。", false, "stopped");
        return true;
    }

    // The journal opens once the run holds the lock, with the lines logged before.
    void open_journal() {
        journal_.emplace(setup_.backup_root, setup_.journal_now ? setup_.journal_now : setup_.now);
        journal_->begin(setup_.options, setup_.src_dir);
        for (const std::string& text : early_logs_) journal_->log(text);
        early_logs_.clear();
    }

    // Writes what the journal holds; a journal that can't be written is said once and the run goes on.
    void flush_journal() {
        if (!journal_) return;
        journal_->flush();
        if (const std::optional<std::string> failure = journal_->take_failure()) {
            emit(event::Log{"⚠️ 运行记录无法写入备份盘，备份照常进行：" + *failure});
        }
    }

    void close_journal(const char* result) {
        if (!journal_) return;
        journal_->end(result, counters());
        flush_journal();
    }

    void journal_file(const char* op, const fs::path& rel, const std::optional<fs::path>& archive = std::nullopt,
                      const std::optional<platform::FileStamp>& stamp = std::nullopt) {
        if (archive) archived_.push_back(*archive);
        if (!journal_) return;
        journal_->file(op, rel, archive, stamp ? static_cast<std::int64_t>(stamp->size) : 0,
                       stamp ? stamp->whole_seconds : 0);
    }

    BackupStats counters() const {
        BackupStats stats;
        stats.total = total_;
        stats.new_ = count_new_;
        stats.update = count_update_;
        stats.skip = count_skip_;
        stats.deleted = count_deleted_;
        stats.errors = count_errors_;
        return stats;
    }

    void run_steps() {
        const fs::path& src = setup_.src_dir;
        const fs::path& root = setup_.backup_root;
        if (!fs::exists(src)) return end("❌ 源目录不存在：" + display(src), false);
        if (!fs::exists(root)) {
            writelog("ℹ️ 备份根目录不存在，已创建：" + display(root));
            fs::create_directories(root);
        }
        if (is_parent_or_same(src, root) || is_parent_or_same(root, src)) {
            return end("❌ 源目录与备份根目录存在包含关系，已停止。请重新选择。", false);
        }
        // Held to the end of the run; taken after the overlap check so a refusal never writes into the source.
        lock_ = RunLock::try_take(root);
        if (!lock_) return end("❌ 另一个备份正在使用该备份根目录，已停止。", false);
        open_journal();
        targets_.emplace(root);
        if (mirror_mode()) targets_->make_folders(mirror_dir_);
        start_space_guard();
        checks_.emplace(setup_.options.traits ? *setup_.options.traits : probe_target_traits(root), root);

        scan();
        checks_->settle_clashes(sources_);
        if (total_ == 0) return end("ℹ️ 源目录为空，无需备份。", true, "empty_source");

        emit_phase("正在检查并复制文件");
        writelog("开始备份：" + display(src) + " → " + display(root));
        writelog(std::string("模式：") + (mirror_mode() ? "镜像 + 回收档" : "仅新增") + "；变化判断：" +
                 (hash_mode() ? "哈希校验" : "修改时间+大小"));
        writelog("本次共需检查文件数：" + std::to_string(total_));
        if (!copy_pass()) return;
        flush_journal();
        if (mirror_mode()) {
            if (!deletion_pass()) return;
            clean_archive();
        } else {
            walk_file_names(area(), [this](const Text& rel_folder, const Text& name) {
                discard_if_partial(folder_below(area(), rel_folder), name);
            });
        }
        summary();
    }

    void scan() {
        emit_phase("正在扫描源目录");
        // The walk hands over a folder's files one after another, so each folder is added once.
        std::size_t folder = SIZE_MAX;
        walk_file_names(setup_.src_dir, [&](const Text& rel_folder, const Text& name) {
            if (is_partial_copy_name(name)) return;
            if (folder == SIZE_MAX || sources_.folder_rel(folder) != rel_folder) folder = sources_.add_folder(rel_folder);
            sources_.add_file(folder, name);
        });
        total_ = static_cast<std::int64_t>(sources_.size());
    }

    // False when a stop ended the run.
    bool copy_pass() {
        SourceFactsReader read_source(sources_, setup_.src_dir, area(), hash_mode(), &reader_context_);
        // "new_only" never compares, so nothing of the source is read ahead there.
        const std::size_t compared = mirror_mode() ? sources_.size() : 0;
        SourceReadAhead source_ahead(compared, [&read_source](std::size_t file) { return read_source(file); });
        FolderPairs folders(sources_, setup_.src_dir, area());
        for (std::size_t file = 0; file < sources_.size(); ++file) {
            // The second thread ends before the run reports its end, so nothing of the run
            // is still reading once "finished" is out.
            if (stop_) source_ahead.stop();
            if (stop_noticed()) return false;
            try {
                copy_one(file, folders.of(file), source_ahead);
            } catch (const CopyStopped&) {
                source_ahead.stop();
                return !stop_noticed();
            } catch (const SpaceShort& short_of) {
                source_ahead.stop();
                end(space_short_text(short_of.room), false, "failed");
                return false;
            } catch (const std::exception& e) {
                ++count_errors_;
                writelog("⚠️ 出错：" + display_rel(file) + " -> " + checks_->failure_text(e));
                journal_file("error", sources_.rel_of(file));
            }
        }
        return true;
    }

    std::string display_rel(std::size_t file) const { return utf8_from_native(sources_.rel_of(file)); }

    void copy_one(std::size_t file, const FolderPair& at, SourceReadAhead& source_ahead) {
        checks_->refuse_unholdable_name(sources_, file);
        const Text name(sources_.name_of(file));
        begin_file(file);
        const platform::PathLookup found = look_up_target(at.target, name);
        std::optional<platform::FileStamp> source_stamp;
        const auto take_source = [&] {
            SourceFacts facts = source_ahead.take(file);
            source_stamp = facts.found.stamp;
            return facts;
        };
        if (!found.exists) {
            checks_->refuse_unholdable_size(at.source / name);
            const std::int64_t size = make_sure_of_room(at.source / name);
            digesting_ = false;
            copy_file_safely(at.source / name, at.target / name, *targets_, &copy_context_);
            space_->written(size);
            ++count_new_;
            writelog("➕ 新建：" + display_rel(file));
            journal_file("new", sources_.rel_of(file), std::nullopt, new_copy_stamp(at, name, take_source));
        } else if (mirror_mode() && changed(at, name, found, take_source)) {
            checks_->refuse_unholdable_size(at.source / name);
            const std::int64_t size = make_sure_of_room(at.source / name);
            const fs::path archive_path = archive_changed_ / sources_.rel_of(file);
            targets_->make_folders(archive_path.parent_path());
            digesting_ = false;
            const fs::path archived_at =
                replace_file_safely(at.source / name, at.target / name, archive_path, *targets_, &copy_context_);
            space_->written(size);
            ++count_update_;
            writelog("✏️ 更新：" + display_rel(file));
            journal_file("update", sources_.rel_of(file), archived_at, source_stamp);
        } else {
            ++count_skip_;
        }
        ++done_;
        emit(event::Progress{done_, total_, display_rel(file)});
    }

    // The time and size of a copy just made, for the journal: in mirror mode the read-ahead
    // thread has read them already; "new_only" reads nothing ahead, so one look is made.
    template <typename TakeSource>
    std::optional<platform::FileStamp> new_copy_stamp(const FolderPair& at, const Text& name, TakeSource& take_source) {
        if (mirror_mode()) return take_source().found.stamp;
        std::error_code ec;
        return platform::look_up_path(at.source / name, ec).stamp;
    }

    // Creates the target's folder and tells whether the target exists; the stat also gives
    // the change test its facts. The folder is made sure of once per run; a folder this run
    // made holds nothing to look for, as each source name comes once.
    platform::PathLookup look_up_target(const fs::path& target_folder, const Text& name) {
        targets_->make_folders(target_folder);
        if (targets_->made_this_run(target_folder)) return {};
        std::error_code ec;
        const platform::PathLookup found = targets_->look_up(target_folder, name, ec);
        if (!ec) return found;
        // A lookup that failed is repeated the usual way, which reports a lasting failure.
        const fs::path target = target_folder / name;
        if (!fs::exists(target)) return {};
        platform::PathLookup again = platform::look_up_path(target, ec);
        again.exists = true;
        return again;
    }

    template <typename Source>
    bool changed(const FolderPair& at, const Text& name, const platform::PathLookup& target_found, Source&& source) {
        const auto paths = [&] { return std::pair(at.source / name, at.target / name); };
        digesting_ = true;
        const ChangeRule rule(setup_.options.change_test, checks_->traits().two_second_times, &copy_context_);
        return compare_changed(source, target_found, paths, rule);
    }

    // A file's bytes are reported only once it has taken long; see FileBytesThrottle.
    void begin_file(std::size_t file) {
        bytes_file_ = file;
        bytes_throttle_.begin(FileBytesThrottle::Clock::now());
    }

    void report_bytes(std::uint64_t done, std::uint64_t size) {
        const std::optional<std::int64_t> elapsed_ms = bytes_throttle_.due(FileBytesThrottle::Clock::now());
        if (!elapsed_ms) return;
        emit(event::FileBytes{display_rel(bytes_file_), static_cast<std::int64_t>(done), static_cast<std::int64_t>(size),
                              *elapsed_ms, digesting_});
    }

    // False when a stop ended the run.
    bool deletion_pass() {
        emit_phase("正在检查源端删除并整理回收档");
        std::vector<std::string> only_in_mirror;
        // One look-up of the folder's text per folder; its files are then found by name.
        std::optional<Text> last_folder;
        std::optional<std::size_t> in_source;
        // The prune reuses this listing: listing "mirror" a second time would be a third of
        // the folder listings of an unchanged rerun (T1: 2,000 folders, three walks).
        ListedTree mirror;
        mirror.walk(mirror_dir_, [&](const Text& rel_folder, const Text& name) {
            const Discarded discarded = discard_if_partial(folder_below(mirror_dir_, rel_folder), name);
            if (discarded.removed) mirror.file_gone(rel_folder);
            if (discarded.partial) return;
            if (last_folder != rel_folder) {
                last_folder = rel_folder;
                in_source = sources_.find_folder(rel_folder);
            }
            if (in_source && sources_.contains(*in_source, name)) return;
            only_in_mirror.push_back(utf8_from_native(rel_path_text(rel_folder, name)));
        });
        // UTF-8 byte order is code point order.
        std::sort(only_in_mirror.begin(), only_in_mirror.end());
        if (!only_in_mirror.empty()) {
            writelog("检测到源端已删除的文件数：" + std::to_string(only_in_mirror.size()) + "，将迁移到回收档。");
        }
        for (const std::string& rel_text : only_in_mirror) {
            if (stop_noticed()) return false;
            const fs::path rel = path_from_utf8(rel_text);
            if (archive_deleted(rel)) mirror.file_gone(rel.parent_path().native());
        }
        mirror.prune();
        flush_journal();
        return true;
    }

    // True when the file left "mirror".
    bool archive_deleted(const fs::path& rel) {
        try {
            const fs::path target = archive_deleted_ / rel;
            targets_->make_folders(target.parent_path());
            const fs::path from = mirror_dir_ / rel;
            std::error_code ec;
            const std::optional<platform::FileStamp> stamp =
                targets_->look_up(from.parent_path(), from.filename().native(), ec).stamp;
            const fs::path archived_at = move_to_free_name(from, target, *targets_);
            ++count_deleted_;
            writelog("🗑️ 删除并归档：" + display(rel));
            journal_file("delete", rel, archived_at, stamp);
            return true;
        } catch (const std::exception& e) {
            ++count_errors_;
            writelog("⚠️ 删除归档失败：" + display(rel) + " -> " + e.what());
            journal_file("error", rel);
            return false;
        }
    }

    void start_space_guard() {
        const ArchiveHooks& hooks = setup_.archive;
        const fs::path& root = setup_.backup_root;
        SpaceGuard::Reading reading = [free_space = hooks.free_space, root]() -> std::optional<std::int64_t> {
            if (free_space) return free_space(root);
            std::error_code ec;
            const fs::space_info space = fs::space(root, ec);
            if (ec) return std::nullopt;
            return static_cast<std::int64_t>(space.available);
        };
        space_.emplace(std::move(reading), hooks.reserve_bytes);
    }

    // The size of the copy about to be made, once it is sure to fit: short of the reserve, the
    // archive cleanup is asked to make room first. Throws SpaceShort when it still doesn't fit.
    std::int64_t make_sure_of_room(const fs::path& source) {
        std::error_code ec;
        const auto size = static_cast<std::int64_t>(fs::file_size(source, ec));
        SpaceGuard::Room room = space_->room_for(ec ? 0 : size);
        if (!room.fits() && setup_.archive.reserve_bytes > 0 && setup_.archive.make_room) {
            setup_.archive.make_room(so_far(), room.need - room.free);
            flush_journal();
            space_->read_now();
            room = space_->room_for(ec ? 0 : size);
        }
        if (!room.fits()) throw SpaceShort{room};
        return ec ? 0 : size;
    }

    RunSoFar so_far() {
        return RunSoFar{setup_.backup_root, archived_, counters(), *journal_,
                        [this](const std::string& text) { writelog(text); }};
    }

    // The cleanup of a completed mirror run, when the app or the command line asks for one.
    void clean_archive() {
        if (!setup_.archive.after_mirror_run) return;
        flush_journal();
        setup_.archive.after_mirror_run(so_far());
        flush_journal();
    }

    void summary() {
        emit_phase("正在生成结果摘要");
        const std::string last_line = "✅ 备份完成。";
        writelog(last_line);
        close_journal(count_errors_ == 0 ? "completed" : "completed_with_errors");
        BackupStats stats = counters();
        stats.start = start_text_;
        stats.end = format_local_time(setup_.now(), TIMESTAMP_FORMAT);
        stats.mode = setup_.options.mode_text;
        stats.compare_mode = setup_.options.compare_text;
        emit(event::Stats{stats});
        emit(event::Finished{true, last_line});
    }

    const RunSetup& setup_;
    EventQueue& queue_;
    const std::uint64_t run_id_;
    const std::atomic<bool>& stop_;

    std::string start_text_;
    fs::path mirror_dir_;
    fs::path archive_changed_;
    fs::path archive_deleted_;
    SourceList sources_;
    std::optional<RunLock> lock_;  // held from the check to the run's last event
    std::optional<RunJournal> journal_;
    std::vector<fs::path> archived_;  // the copies this run moved into the archive
    std::optional<SpaceGuard> space_;
    std::vector<std::string> early_logs_;  // logged before the journal could open
    std::optional<TargetChecks> checks_;
    CopyContext copy_context_;    // the worker's copies and digests
    CopyContext reader_context_;  // the read-ahead thread's digests: stop only, no byte reports
    FileBytesThrottle bytes_throttle_;
    std::size_t bytes_file_ = 0;
    bool digesting_ = false;
    std::optional<platform::TargetFolders> targets_;  // from the lock on, the backup root's folders
    std::int64_t total_ = 0;
    std::int64_t done_ = 0;
    std::int64_t count_new_ = 0;
    std::int64_t count_update_ = 0;
    std::int64_t count_skip_ = 0;
    std::int64_t count_deleted_ = 0;
    std::int64_t count_errors_ = 0;
};

}  // namespace

void run_backup(const RunSetup& setup, EventQueue& queue, std::uint64_t run_id, const std::atomic<bool>& stop) {
    BackupRun(setup, queue, run_id, stop).run();
}

}  // namespace tamsel
