#pragma once

#include <cstdint>
#include <string>

#include "common/max_jobs.h"
#include "schedule/plan_form.h"

namespace tamsel {

// The archive cleanup rules and the free space a run keeps on the backup disk. Every value is
// off (0) by default but keep_versions, so an untouched setup keeps every archived version.
struct CleanupSettings {
    std::int64_t keep_days = 0;
    std::int64_t keep_versions = 1;
    std::int64_t max_archive_bytes = 0;
    std::int64_t reserve_bytes = 0;

    bool operator==(const CleanupSettings&) const = default;
};

inline constexpr int MIN_STALE_DAYS = 1;
inline constexpr int MAX_STALE_DAYS = 365;

// Every saved form field, as held in the window (unvalidated text). Its member initialisers
// are the one table of defaults: the window's fields start from them and a load falls back
// to them.
struct SettingsForm {
    std::string src_dir;
    std::string backup_root;
    std::string compare_mode = "mtime";
    std::string mode = "mirror";
    PlanForm plan;
    std::string check_interval = "3";
    bool hidden_run = true;
    bool tray_notify = true;
    bool autostart = false;
    CleanupSettings cleanup;
    // Health and missed runs.
    bool make_up_missed_runs = false;
    int stale_days = 3;  // days without a completed run before the tray warns, MIN_STALE_DAYS…MAX_STALE_DAYS
    // The most files a run works on at once, 1…MAX_JOBS_CAP; 0 lets each run choose for its backup disk.
    int max_jobs = 0;

    bool operator==(const SettingsForm&) const = default;
};

// The form fields that a save validates, in the order it checks them.
enum class FieldId { Time1, Time2, Time3, Interval, Delay, CheckInterval };

}  // namespace tamsel
