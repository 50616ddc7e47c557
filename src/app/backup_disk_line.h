#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/background_job.h"
#include "app/field.h"
#include "app/ports.h"
#include "archive/disk_usage.h"

namespace tamsel {

// The backup root the overview's disk line describes: its text without surrounding blanks, and whether a run
// completed into it before (so its absence means an unplugged disk, not a first backup).
struct DiskLineRequest {
    std::string root;
    bool used_before = false;
};

// "剩余 … ｜ 镜像 … ｜ 归档 …（最早 …）", with "｜ 仅新增 …" where the root holds new-files-only copies.
std::string disk_usage_text(const archive::DiskUsage& usage);

// Keeps the disk line of the status overview. Reading a large archive's index takes a while, so
// the measuring runs on a thread of its own; a refresh asked for meanwhile runs once it is over.
class BackupDiskLine {
public:
    using Source = std::function<DiskLineRequest()>;
    BackupDiskLine(Loop& loop, Field<std::string>& line, Source source);
    ~BackupDiskLine();
    BackupDiskLine(const BackupDiskLine&) = delete;
    BackupDiskLine& operator=(const BackupDiskLine&) = delete;

    void refresh();
    // After the given pause, restarted by each call: the root field is being typed into.
    void refresh_after(int milliseconds);

private:
    void measure(const DiskLineRequest& request);
    void set_ticking(bool on);

    Loop& loop_;
    Field<std::string>& line_;
    Source source_;
    std::string measured_root_;
    bool again_ = false;
    std::optional<TimerId> tick_timer_;
    std::optional<TimerId> pause_timer_;
    BackgroundJob job_;  // last: its thread ends before the rest goes
};

}  // namespace tamsel
