#include "app/app.h"

#include "schedule/white_space.h"

namespace tamsel {

namespace {
// Typing a root changes the field at every key; it is measured once the typing pauses.
constexpr int ROOT_TYPING_PAUSE_MS = 1000;
}

void App::watch_backup_disk() {
    backup_disk_line_ = std::make_unique<BackupDiskLine>(loop_, backup_disk_var, [this] {
        const std::string root = trim_white_space(dst_var.get());
        return DiskLineRequest{root, !root.empty() && completed_into(run_history, root)};
    });
    dst_var.subscribe([this](const std::string&) { backup_disk_line_->refresh_after(ROOT_TYPING_PAUSE_MS); });
    backup_disk_line_->refresh();
}

}  // namespace tamsel
