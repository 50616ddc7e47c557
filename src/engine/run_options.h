#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/target_traits.h"

namespace tamsel {

enum class BackupMode { Mirror, NewOnly };
enum class ChangeTest { Mtime, Hash };

// How a run backs up, read once from the texts the user gave. The texts are kept as given,
// because the statistics report them so.
struct RunOptions {
    BackupMode mode = BackupMode::Mirror;
    ChangeTest change_test = ChangeTest::Mtime;
    std::string mode_text = "mirror";
    std::string compare_text = "mtime";
    // Why the run starts (manual, daily_time, interval, tray_now, autostart, cli, …), for the journal.
    std::string trigger = "manual";
    // What the backup root's file system holds; found by a probe at the run's start when unset.
    std::optional<TargetTraits> traits;
    // The most files worked on at once, 0 for as many as suit the backup root.
    int max_jobs = 0;
    // How long the backup root takes to answer; measured at the run's start when unset.
    std::optional<std::chrono::nanoseconds> answer_time;
};

// "mirror" is the mirror mode and any other text new_only; "hash" compares digests and any
// other text times and sizes.
RunOptions parse_run_options(std::string mode_text, std::string compare_text);

}  // namespace tamsel
