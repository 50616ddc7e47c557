#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/background_job.h"
#include "ui_win32/control_host.h"
#include "ui_win32/layout.h"
#include "ui_win32/ui_fonts.h"

namespace tamsel::win32 {

// What the windows of the 工具 menu share: a top-level window of its own class, owned by the
// main window and centred on it, its controls with their fonts (renewed when the DPI changes),
// their command handlers and the names tests find them by, and a background job polled by a
// Win32 timer. Closing hides the window and stops a running job.
class ToolWindow : public ControlHost {
public:
    // `client96` is the client area's first size in 96-DPI units.
    ToolWindow(HWND owner, const wchar_t* window_class, std::string_view title, SIZE client96);
    // A running job is stopped and waited for before the window and its controls go.
    ~ToolWindow() override;
    ToolWindow(const ToolWindow&) = delete;
    ToolWindow& operator=(const ToolWindow&) = delete;

    HWND handle() const { return window_; }
    // A control by its name; null when there is none.
    HWND control(const std::string& name) const;
    bool busy() const { return job_ && job_->running(); }

    HWND add_control(const wchar_t* window_class, std::string_view text, DWORD style, DWORD ex_style = 0,
                     FontRole role = FontRole::Normal) override;
    void on_command(HWND control, std::function<void(WORD)> handler) override;
    void set_name(HWND control, std::string name) override;

protected:
    // The job's progress and its end reach these on the UI thread.
    void make_job(BackgroundJob::Progress on_progress, std::function<void()> on_over);
    BackgroundJob& job() const { return *job_; }
    // Once the controls are built: the window is placed and laid out, and from then on its
    // messages reach the hooks below.
    void finish_building();
    // Visible, restored and in front.
    void show_raised();
    // The window's layout inside its margins: `top` and `bottom` at their preferred heights,
    // `middle` in the room between.
    using AreaPlacer = std::function<void(layout::Rect, layout::Scale)>;
    void set_layout(layout::NodePtr top, AreaPlacer middle, layout::NodePtr bottom);
    // Places the controls for the client area's present size and DPI.
    void lay_out();

    // After each layout.
    virtual void laid_out() {}
    virtual LRESULT on_notify(const NMHDR& header);
    virtual void on_close();

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void on_dpi_changed(UINT dpi, const RECT& suggested);
    RECT centred_frame() const;

    HWND window_ = nullptr;
    HWND owner_;
    SIZE client96_;
    bool built_ = false;
    layout::NodePtr top_;
    AreaPlacer middle_;
    layout::NodePtr bottom_;
    std::unique_ptr<UiFonts> fonts_;
    std::vector<std::pair<HWND, FontRole>> controls_;
    std::map<int, std::function<void(WORD)>> commands_;
    std::map<std::string, HWND> names_;
    int next_id_ = 100;
    std::unique_ptr<BackgroundJob> job_;
};

}  // namespace tamsel::win32
