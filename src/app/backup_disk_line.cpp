/*
 * Keeps the overview's disk line in step with the backup root the source names. refresh reads the
 * source and hands the request to measure. measure sets a fixed text at once when there is no root
 * or the root is not a folder; otherwise it starts a background job that reads the archive's usage
 * with the job's stop flag and returns a closure that sets the line. While the job runs, a
 * one-shot loop timer polls it. A refresh asked for during a run is kept in again_ and done once
 * the job ends.
 */
#include "app/backup_disk_line.h"

#include "common/bytes_text.h"
#include "common/path_text.h"

namespace tamsel {

namespace {

constexpr const char* NO_ROOT_TEXT = "未选择备份根目录";
constexpr const char* UNPLUGGED_TEXT = "❌ 未连接";
constexpr const char* NO_BACKUP_YET_TEXT = "尚无备份，首次备份时创建";
constexpr const char* MEASURING_TEXT = "正在统计…";

}  // namespace

std::string disk_usage_text(const archive::DiskUsage& usage) {
    // With no free-space figure the line still shows, with the unknown text in its place.
    std::string text = "剩余 " + (usage.free_bytes ? bytes_text(*usage.free_bytes) : std::string("未知"));
    text += " ｜ 镜像 " + bytes_text(usage.mirror_bytes);
    // The new-only part appears only when it is nonzero; the other parts are always present.
    if (usage.new_only_bytes > 0) text += " ｜ 仅新增 " + bytes_text(usage.new_only_bytes);
    text += " ｜ 归档 " + bytes_text(usage.archive_bytes);
    if (!usage.earliest_day.empty()) text += "（最早 " + usage.earliest_day + "）";
    return text;
}

BackupDiskLine::BackupDiskLine(Loop& loop, Field<std::string>& line, Source source)
    : loop_(loop),
      line_(line),
      source_(std::move(source)),
      job_([this](bool on) { set_ticking(on); }, [](std::size_t, std::size_t) {},
           [this] {
               // Exchanging clears the flag before refreshing, so any number of refreshes asked
               // for during one run collapse into a single new measurement.
               if (std::exchange(again_, false)) refresh();
           }) {}

BackupDiskLine::~BackupDiskLine() {
    if (tick_timer_) loop_.cancel(*tick_timer_);
    if (pause_timer_) loop_.cancel(*pause_timer_);
}

void BackupDiskLine::refresh() {
    if (job_.running()) {
        again_ = true;
        return;
    }
    measure(source_());
}

void BackupDiskLine::refresh_after(int milliseconds) {
    // Each call cancels the pending pause and starts a new one. With keys 300 ms apart and a 1000
    // ms pause, only the timer of the last key fires.
    if (pause_timer_) loop_.cancel(*pause_timer_);
    pause_timer_ = loop_.after(milliseconds, [this] {
        // Reset first, so the destructor never cancels a timer that has already fired.
        pause_timer_.reset();
        refresh();
    });
}

void BackupDiskLine::measure(const DiskLineRequest& request) {
    const std::string& root = request.root;
    if (root.empty()) {
        measured_root_.clear();
        line_.set(NO_ROOT_TEXT);
        return;
    }
    const std::filesystem::path path = path_from_utf8(root);
    std::error_code error;
    // The error_code overload reports a failure as not a folder instead of throwing, so a missing
    // drive gives the unplugged or first-backup text.
    if (!std::filesystem::is_directory(path, error)) {
        measured_root_.clear();
        line_.set(request.used_before ? UNPLUGGED_TEXT : NO_BACKUP_YET_TEXT);
        return;
    }
    // Re-measuring the same root keeps the old figures visible until the new ones arrive; only a
    // changed root shows the measuring text.
    if (root != measured_root_) line_.set(MEASURING_TEXT);
    measured_root_ = root;
    job_.start(
        [this, path]() -> BackgroundJob::Finish {
            const std::string text = disk_usage_text(archive::measure_disk_usage(path, job_.stop_flag()));
            return [this, text] { line_.set(text); };
        },
        [this](const std::string& message) { line_.set(message); });
}

void BackupDiskLine::set_ticking(bool on) {
    if (!on) {
        if (tick_timer_) loop_.cancel(*tick_timer_);
        tick_timer_.reset();
        return;
    }
    // The timer is one-shot and re-arms itself while the job runs.
    tick_timer_ = loop_.after(BACKGROUND_JOB_POLL_MS, [this] {
        tick_timer_.reset();
        job_.poll();
        // poll may end the job, and its end callback may start a new measurement that sets a timer
        // already; the check keeps that from making two timers.
        if (job_.running() && !tick_timer_) set_ticking(true);
    });
}

}  // namespace tamsel
