#pragma once

#include <cstdint>
#include <string>

namespace tamsel {

// The result of one run. `new_` stands for the counter named "new" (a C++ keyword).
struct BackupStats {
    std::int64_t total = 0;
    std::int64_t new_ = 0;
    std::int64_t update = 0;
    std::int64_t skip = 0;
    std::int64_t deleted = 0;
    std::int64_t errors = 0;
    std::string start;
    std::string end;
    std::string mode;
    std::string compare_mode;

    bool operator==(const BackupStats&) const = default;
};

// The one-line result of a run's statistics, as the window's last result and the CLI show it.
std::string stats_result_text(const BackupStats& stats);

}  // namespace tamsel
