#include "engine/backup_run.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <system_error>
#include <optional>
#include <utility>
#include <vector>

#include "common/local_time.h"
#include "common/path_text.h"
#include "common/text_line_end.h"
#include "engine/compare_changed.h"
#include "engine/copy_context.h"
#include "engine/file_work.h"
#include "engine/human_exc.h"
#include "engine/ordered_pool.h"
#include "engine/path_helpers.h"
#include "engine/folder_pairs.h"
#include "engine/platform_files.h"
#include "engine/pool_size.h"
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
            stop_file_threads();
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
        stop_file_threads();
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

    // `outcome` gives the file's time and size, and where its old copy went, if anywhere.
    void journal_file(const char* op, const fs::path& rel, const FileOutcome& outcome = {}) {
        std::optional<fs::path> archive;
        if (!outcome.archived_at.empty()) archive = outcome.archived_at;
        if (archive && !outcome.archive_listed) archived_.push_back(*archive);
        if (!journal_) return;
        const std::optional<platform::FileStamp>& stamp = outcome.stamp;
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
        const std::chrono::nanoseconds answer_time =
            setup_.options.answer_time ? *setup_.options.answer_time : answer_time_of(root);
        jobs_ = pool_size(answer_time, std::thread::hardware_concurrency(), setup_.options.max_jobs);

        scan();
        checks_->settle_clashes(sources_);
        if (total_ == 0) return end("ℹ️ 源目录为空，无需备份。", true, "empty_source");

        emit_phase("正在检查并复制文件");
        writelog("开始备份：" + display(src) + " → " + display(root));
        writelog(std::string("模式：") + (mirror_mode() ? "镜像 + 回收档" : "仅新增") + "；变化判断：" +
                 (hash_mode() ? "哈希校验" : "修改时间+大小"));
        writelog("本次共需检查文件数：" + std::to_string(total_));
        writelog(pool_size_text(jobs_, answer_time));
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

    using ItemWork = std::function<FileOutcome(std::size_t item, FileTools& tools)>;
    using ItemReport = std::function<void(std::size_t item, FileOutcome& outcome)>;

    // False when a stop or a full disk ended the run.
    bool copy_pass() {
        // With a pool, each of its threads reads the source files it works on; otherwise a
        // second thread reads them ahead. "new_only" never compares, so reads nothing ahead.
        own_tools_ = tools_for(*targets_);
        if (jobs_ > 1 || !mirror_mode()) {
            own_tools_->source_facts = own_source_reader(*own_tools_);
        } else {
            source_ahead_.emplace(sources_.size(), own_source_reader(*own_tools_));
            own_tools_->source_facts = [this](std::size_t file) { return source_ahead_->take(file); };
        }
        own_tools_->may_make_room = true;
        const bool completed = work_in_order(
            sources_.size(), [this](std::size_t file, FileTools& tools) { return copy_one(file, tools); },
            [this](std::size_t file, FileOutcome& outcome) { report_copy(file, outcome); });
        stop_file_threads();
        return completed;
    }

    std::unique_ptr<FileTools> tools_for(platform::TargetFolders& targets) {
        auto tools = std::make_unique<FileTools>(targets, FolderPairs(sources_, setup_.src_dir, area()), stop_);
        FileTools& at = *tools;
        tools->copy.on_block = [this, &at](std::uint64_t done, std::uint64_t size) { report_bytes(at, done, size); };
        return tools;
    }

    FileTools::SourceFactsOf own_source_reader(FileTools& tools) {
        tools.own_reader =
            std::make_unique<SourceFactsReader>(sources_, setup_.src_dir, area(), hash_mode(), &reader_context_);
        return [reader = tools.own_reader.get()](std::size_t file) { return (*reader)(file); };
    }

    // Works on items 0..count-1, on the pool's threads where the run has more than one, and
    // reports each in order. A copy that found the disk short is done again on this thread,
    // which alone may have the cleanup make room; the pool stops for the rest of the pass
    // then, so nothing is written while the cleanup works. False when the run ended.
    bool work_in_order(std::size_t count, const ItemWork& work, const ItemReport& report) {
        start_pool(count, work);
        for (std::size_t item = 0; item < count; ++item) {
            if (stop_) return end_after(item, report);
            FileOutcome outcome = outcome_of(item, work);
            if (outcome.kind == FileOutcome::Kind::Stopped) return end_after(item + 1, report);
            if (outcome.kind == FileOutcome::Kind::ShortOfRoom) {
                return end_after(item + 1, report, space_short_text(outcome.room));
            }
            if (outcome.unhandled) std::rethrow_exception(outcome.unhandled);
            report(item, outcome);
        }
        pool_.reset();
        return true;
    }

    void start_pool(std::size_t count, const ItemWork& work) {
        if (jobs_ < 2 || count < 2) return;
        while (pool_tools_.size() < jobs_) {
            pool_tools_.push_back(tools_for(*targets_));
            pool_tools_.back()->source_facts = own_source_reader(*pool_tools_.back());
        }
        pool_outcomes_.assign(OrderedPool::WINDOW, {});
        pool_.emplace(count, jobs_, [this, &work](std::size_t item, std::size_t thread) {
            pool_outcomes_[item % OrderedPool::WINDOW] = caught([&] { return work(item, *pool_tools_[thread]); });
        });
    }

    FileOutcome outcome_of(std::size_t item, const ItemWork& work) {
        if (pool_ && pool_->wait_for(item)) {
            FileOutcome outcome = std::move(pool_outcomes_[item % OrderedPool::WINDOW]);
            if (outcome.kind != FileOutcome::Kind::ShortOfRoom) return outcome;
            count_in_archived_after(item);
        }
        return caught([&] { return work(item, *own_tools_); });
    }

    // The copies that threads of the stopped pool moved into the archive, counted in before
    // their reports, so a cleanup asked to make room meanwhile leaves them alone.
    void count_in_archived_after(std::size_t item) {
        each_finished_in_stopped_pool(item + 1, [this](std::size_t, FileOutcome& outcome) {
            if (outcome.archived_at.empty()) return;
            archived_.push_back(outcome.archived_at);
            outcome.archive_listed = true;
        });
    }

    // Stops the pool and visits, in order, the outcomes it finished from `item` on.
    template <typename Visit>
    void each_finished_in_stopped_pool(std::size_t item, Visit&& visit) {
        pool_->stop();
        for (std::size_t later = item; later < pool_->handed_out(); ++later) {
            if (!pool_->wait_for(later)) continue;
            FileOutcome& outcome = pool_outcomes_[later % OrderedPool::WINDOW];
            if (outcome.finished()) visit(later, outcome);
        }
    }

    // Ends the run after reporting what the pool finished from `item` on: what landed on the
    // disk is told before the last line. With no `failure`, a stop ended it.
    bool end_after(std::size_t item, const ItemReport& report, const std::optional<std::string>& failure = {}) {
        if (pool_) each_finished_in_stopped_pool(item, report);
        if (failure) {
            end(*failure, false, "failed");
            return false;
        }
        return !stop_noticed();
    }

    // A run's end waits for its other threads, so nothing of the run is still at work once
    // "finished" is out.
    void stop_file_threads() {
        if (pool_) pool_->stop();
        if (source_ahead_) source_ahead_->stop();
    }

    template <typename Steps>
    FileOutcome caught(Steps&& steps) noexcept {
        FileOutcome outcome;
        try {
            return steps();
        } catch (const CopyStopped&) {
            outcome.kind = FileOutcome::Kind::Stopped;
        } catch (const SpaceShort& short_of) {
            outcome.kind = FileOutcome::Kind::ShortOfRoom;
            outcome.room = short_of.room;
        } catch (const std::exception& e) {
            outcome.kind = FileOutcome::Kind::Failed;
            outcome.failure = checks_->failure_text(e);
        } catch (...) {
            outcome.kind = FileOutcome::Kind::Unhandled;
            outcome.unhandled = std::current_exception();
        }
        return outcome;
    }

    std::string display_rel(std::size_t file) const { return utf8_from_native(sources_.rel_of(file)); }

    FileOutcome copy_one(std::size_t file, FileTools& tools) {
        checks_->refuse_unholdable_name(sources_, file);
        const FolderPair& at = tools.folders.of(file);
        const Text name(sources_.name_of(file));
        begin_file(tools, file);
        const platform::PathLookup found = look_up_target(tools.targets, at.target, name);
        std::optional<platform::FileStamp> source_stamp;
        const auto take_source = [&] {
            SourceFacts facts = tools.source_facts(file);
            source_stamp = facts.found.stamp;
            return facts;
        };
        FileOutcome outcome;
        if (!found.exists) {
            checks_->refuse_unholdable_size(at.source / name);
            take_room(at.source / name, tools);
            tools.digesting = false;
            copy_file_safely(at.source / name, at.target / name, tools.targets, &tools.copy);
            outcome.kind = FileOutcome::Kind::New;
            outcome.stamp = new_copy_stamp(at, name, take_source);
        } else if (mirror_mode() && changed(at, name, found, take_source, tools)) {
            checks_->refuse_unholdable_size(at.source / name);
            take_room(at.source / name, tools);
            const fs::path archive_path = archive_changed_ / sources_.rel_of(file);
            tools.targets.make_folders(archive_path.parent_path());
            tools.digesting = false;
            outcome.archived_at =
                replace_file_safely(at.source / name, at.target / name, archive_path, tools.targets, &tools.copy);
            outcome.kind = FileOutcome::Kind::Update;
            outcome.stamp = source_stamp;
        }
        return outcome;
    }

    void report_copy(std::size_t file, FileOutcome& outcome) {
        const fs::path& rel = sources_.rel_of(file);
        switch (outcome.kind) {
            case FileOutcome::Kind::New:
                ++count_new_;
                writelog("➕ 新建：" + display_rel(file));
                journal_file("new", rel, outcome);
                break;
            case FileOutcome::Kind::Update:
                ++count_update_;
                writelog("✏️ 更新：" + display_rel(file));
                journal_file("update", rel, outcome);
                break;
            case FileOutcome::Kind::Failed:
                ++count_errors_;
                writelog("⚠️ 出错：" + display_rel(file) + " -> " + outcome.failure);
                journal_file("error", rel);
                return;
            default:
                ++count_skip_;
        }
        ++done_;
        emit(event::Progress{done_, total_, display_rel(file)});
    }

    // The time and size of a copy just made, for the journal: in mirror mode the source
    // reader has read them already; "new_only" reads nothing ahead, so one look is made.
    template <typename TakeSource>
    std::optional<platform::FileStamp> new_copy_stamp(const FolderPair& at, const Text& name, TakeSource& take_source) {
        if (mirror_mode()) return take_source().found.stamp;
        std::error_code ec;
        return platform::look_up_path(at.source / name, ec).stamp;
    }

    // Creates the target's folder and tells whether the target exists; the stat also gives
    // the change test its facts. The folder is made sure of once per run; a folder this run
    // made holds nothing to look for, as each source name comes once.
    static platform::PathLookup look_up_target(platform::TargetFolders& targets, const fs::path& target_folder,
                                               const Text& name) {
        targets.make_folders(target_folder);
        if (targets.made_this_run(target_folder)) return {};
        std::error_code ec;
        const platform::PathLookup found = targets.look_up(target_folder, name, ec);
        if (!ec) return found;
        // A lookup that failed is repeated the usual way, which reports a lasting failure.
        const fs::path target = target_folder / name;
        if (!fs::exists(target)) return {};
        platform::PathLookup again = platform::look_up_path(target, ec);
        again.exists = true;
        return again;
    }

    template <typename Source>
    bool changed(const FolderPair& at, const Text& name, const platform::PathLookup& target_found, Source&& source,
                 FileTools& tools) {
        const auto paths = [&] { return std::pair(at.source / name, at.target / name); };
        tools.digesting = true;
        const ChangeRule rule(setup_.options.change_test, checks_->traits().two_second_times, &tools.copy);
        return compare_changed(source, target_found, paths, rule);
    }

    // A file's bytes are reported only once it has taken long; see FileBytesThrottle.
    static void begin_file(FileTools& tools, std::size_t file) {
        tools.bytes_file = file;
        tools.bytes_throttle.begin(FileBytesThrottle::Clock::now());
    }

    void report_bytes(FileTools& tools, std::uint64_t done, std::uint64_t size) {
        const std::optional<std::int64_t> elapsed_ms = tools.bytes_throttle.due(FileBytesThrottle::Clock::now());
        if (!elapsed_ms) return;
        emit(event::FileBytes{display_rel(tools.bytes_file), static_cast<std::int64_t>(done),
                              static_cast<std::int64_t>(size), *elapsed_ms, tools.digesting});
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
        const auto rel_of = [&](std::size_t item) { return path_from_utf8(only_in_mirror[item]); };
        const bool completed = work_in_order(
            only_in_mirror.size(),
            [&](std::size_t item, FileTools& tools) { return archive_deleted(rel_of(item), tools); },
            [&](std::size_t item, FileOutcome& outcome) { report_deleted(rel_of(item), outcome, mirror); });
        if (!completed) return false;
        mirror.prune();
        flush_journal();
        return true;
    }

    FileOutcome archive_deleted(const fs::path& rel, FileTools& tools) {
        FileOutcome outcome;
        try {
            const fs::path target = archive_deleted_ / rel;
            tools.targets.make_folders(target.parent_path());
            const fs::path from = mirror_dir_ / rel;
            std::error_code ec;
            outcome.stamp = tools.targets.look_up(from.parent_path(), from.filename().native(), ec).stamp;
            outcome.archived_at = move_to_free_name(from, target, tools.targets);
            outcome.kind = FileOutcome::Kind::Deleted;
        } catch (const std::exception& e) {
            outcome.kind = FileOutcome::Kind::Failed;
            outcome.failure = e.what();
        }
        return outcome;
    }

    void report_deleted(const fs::path& rel, FileOutcome& outcome, ListedTree& mirror) {
        if (outcome.kind == FileOutcome::Kind::Failed) {
            ++count_errors_;
            writelog("⚠️ 删除归档失败：" + display(rel) + " -> " + outcome.failure);
            journal_file("error", rel);
            return;
        }
        ++count_deleted_;
        writelog("🗑️ 删除并归档：" + display(rel));
        journal_file("delete", rel, outcome);
        mirror.file_gone(rel.parent_path().native());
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

    // Takes the room for the copy about to be made off the free space, once it is sure to fit:
    // short of the reserve, the archive cleanup is asked to make room first, on the run's own
    // thread. Taken before the copy, so copies made at once never count the same room twice.
    // Throws SpaceShort when it doesn't fit.
    void take_room(const fs::path& source, const FileTools& tools) {
        std::error_code ec;
        const auto size = static_cast<std::int64_t>(fs::file_size(source, ec));
        const std::int64_t needed = ec ? 0 : size;
        const std::lock_guard lock(space_mutex_);
        SpaceGuard::Room room = space_->room_for(needed);
        if (!room.fits() && tools.may_make_room && setup_.archive.reserve_bytes > 0 && setup_.archive.make_room) {
            setup_.archive.make_room(so_far(), room.need - room.free);
            flush_journal();
            space_->read_now();
            room = space_->room_for(needed);
        }
        if (!room.fits()) throw SpaceShort{room};
        space_->written(needed);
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
    CopyContext reader_context_;  // the source readers' digests: stop only, no byte reports
    std::mutex space_mutex_;      // the space guard, asked by every thread that copies
    std::optional<platform::TargetFolders> targets_;  // from the lock on, the backup root's folders
    std::size_t jobs_ = 1;                            // files worked on at once
    std::unique_ptr<FileTools> own_tools_;            // the run's own thread's
    std::vector<std::unique_ptr<FileTools>> pool_tools_;
    std::optional<SourceReadAhead> source_ahead_;     // without a pool: the source read on a second thread
    std::vector<FileOutcome> pool_outcomes_;          // slot `item % OrderedPool::WINDOW`
    std::optional<OrderedPool> pool_;                 // last, so its threads end first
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
