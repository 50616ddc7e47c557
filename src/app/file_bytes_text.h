#pragma once

#include <cstdint>
#include <string>

#include "engine/worker_event.h"

namespace tamsel {

// A byte count for people: "512 B", then KB, MB and GB (base 1024) with one decimal, e.g. "1.5 GB".
std::string size_text(double bytes);

// Whole seconds as "m:ss"; the minutes have no upper limit.
std::string minutes_seconds_text(std::int64_t seconds);

// The current-step line while one long file is copied or read for its digest:
// "正在复制：{rel}｜{done} / {size}｜{speed}/s｜剩余约 {m:ss}", or "正在校验：…" for a digest.
std::string file_bytes_text(const event::FileBytes& bytes);

}  // namespace tamsel
