#pragma once

#include <cstddef>
#include <string>

#include "engine/worker_event.h"

namespace tamsel::cli {

// One line of live progress, at most `columns` terminal columns wide:
// "[#####-----]  50.0%  5/10  12.3 个/秒  current/file". The file name is
// shortened from the left ("…" + its end) when the line would not fit.
std::string progress_line(const event::Progress& progress, double files_per_second, std::size_t columns);

}  // namespace tamsel::cli
