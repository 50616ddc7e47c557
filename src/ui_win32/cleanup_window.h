#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/ports.h"
#include "ui_win32/spin_box.h"
#include "ui_win32/tool_window.h"

namespace tamsel::win32 {

inline constexpr const wchar_t* CLEANUP_WINDOW_CLASS = L"TamselBackupCleanupWindow";

// The "归档清理" window: the rules and the reserve, the standing hold, what the rules would
// remove, "立即清理" and saving the rules. The app answers every action; reading and removing
// run on the window's job, and closing the window stops the job and waits for it.
class CleanupWindow : public ToolWindow {
public:
    // `dialogs` shows the refusals of what was typed (the main window, whose dialogs tests script).
    CleanupWindow(HWND owner, App& app, Shell& dialogs);

    // Shows and raises the window with the app's rules and the hold as they are now, unless a job still runs.
    void open();

private:
    using Action = std::function<void(const CleanupSettings&, CleanupAnswer)>;

    void build_controls();
    void show_settings(const CleanupSettings& settings);
    void show_hold();
    void show_floor_warning();
    // Runs `action` with the typed settings; while its job runs, `working_text` stands in the preview.
    void act(const char* working_text, const Action& action);
    void save();
    // The settings as typed; none, after the refusal is shown, when a size can't be read.
    std::optional<CleanupSettings> typed_settings() const;
    void show_text(const std::string& text);
    void set_busy(bool busy);
    LRESULT on_notify(const NMHDR& header) override;
    void on_close() override;

    App& app_;
    Shell& dialogs_;
    SpinBox keep_days_{};
    SpinBox keep_versions_{};
    HWND max_archive_ = nullptr;
    HWND reserve_ = nullptr;
    HWND no_floor_ = nullptr;
    HWND hold_ = nullptr;
    HWND preview_ = nullptr;
    HWND progress_ = nullptr;
    std::vector<HWND> buttons_;
};

}  // namespace tamsel::win32
