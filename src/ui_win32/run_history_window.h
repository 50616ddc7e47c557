#pragma once

#include <windows.h>

#include <vector>

#include "settings/run_history.h"
#include "ui_win32/tool_window.h"

namespace tamsel {
class App;
}

namespace tamsel::win32 {

inline constexpr const wchar_t* RUN_HISTORY_WINDOW_CLASS = L"TamselBackupRunHistoryWindow";

// The "运行记录" window: the runs of the local history newest first, and the log lines of the
// chosen one, from the core's run history view. Each opening reads the history again.
class RunHistoryWindow : public ToolWindow {
public:
    RunHistoryWindow(HWND owner, App& app);

    void open();

private:
    void build_controls();
    void fill();
    void show_log();
    LRESULT on_notify(const NMHDR& header) override;
    void laid_out() override;

    App& app_;
    std::vector<RunHistoryEntry> entries_;
    HWND runs_ = nullptr;
    HWND log_ = nullptr;
};

}  // namespace tamsel::win32
