#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ports.h"
#include "ui_win32/control_host.h"
#include "ui_win32/layout.h"
#include "ui_win32/cleanup_window.h"
#include "ui_win32/restore_window.h"
#include "ui_win32/run_history_window.h"
#include "ui_win32/ui_fonts.h"
#include "ui_win32/window_groups.h"

namespace tamsel::win32 {

inline constexpr const wchar_t* MAIN_WINDOW_CLASS = L"TamselBackupMainWindow";

// The main window: the app's Shell. It holds no logic; closing asks the app what to do.
// Sizes are given in 96-DPI units and follow the DPI of the monitor the window is on.
class MainWindow : public Shell, public ControlHost {
public:
    MainWindow();
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void configure_window(const std::string& title, int width, int height, int min_width, int min_height) override;
    void init_style() override;
    void build_ui(App& app) override;
    bool build_optional_dnd(App& app) override;
    void show_warning(const std::string& title, const std::string& text) override;
    bool ask_yes_no(const std::string& title, const std::string& text) override;
    void show_info(const std::string& title, const std::string& text) override;
    void open_tool_window(MenuCommand command) override;
    std::string choose_folder(const std::string& title, const std::string& start_folder) override;
    void focus_field(FieldId field) override;
    void withdraw() override;
    void minimise() override;
    void show_normal() override;
    void set_stay_on_top(bool on) override;
    void destroy() override;

    HWND add_control(const wchar_t* window_class, std::string_view text, DWORD style, DWORD ex_style = 0,
                     FontRole role = FontRole::Normal) override;
    void on_command(HWND control, std::function<void(WORD)> handler) override;
    void set_name(HWND control, std::string name) override;

    HWND handle() const { return window_; }
    // The tool windows once they have been opened; null before.
    RestoreWindow* restore_window() const { return restore_window_.get(); }
    CleanupWindow* cleanup_window() const { return cleanup_window_.get(); }
    RunHistoryWindow* run_history_window() const { return run_history_window_.get(); }
    // A control by the name its group gave it; null when there is none.
    HWND control(const std::string& name) const;
    // Shows the window at start-up unless the app has already decided where it goes.
    void show_at_start();
    bool destroyed() const { return destroyed_; }
    // Places every control for the window's present size, DPI and scroll position.
    void lay_out();
    // Scrolls the least that shows the whole of one of the window's controls.
    void keep_in_view(HWND control);

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void on_menu_command(UINT id);
    void on_dpi_changed(UINT dpi, const RECT& suggested);
    void set_icons();
    void fill_min_max(MINMAXINFO& info) const;
    SIZE frame_size_for_client(int width96, int height96) const;
    UINT dpi() const;

    HWND window_ = nullptr;
    HWND last_focus_ = nullptr;
    HICON big_icon_ = nullptr;
    HICON small_icon_ = nullptr;
    App* app_ = nullptr;
    std::unique_ptr<UiFonts> fonts_;
    std::vector<std::pair<HWND, FontRole>> controls_;
    std::vector<HWND> groups_;
    std::map<int, std::function<void(WORD)>> commands_;
    std::map<std::string, HWND> names_;
    std::map<UINT, MenuCommand> menu_commands_;
    std::vector<PathTarget> path_targets_;
    layout::NodePtr root_;
    std::unique_ptr<RestoreWindow> restore_window_;
    std::unique_ptr<CleanupWindow> cleanup_window_;
    std::unique_ptr<RunHistoryWindow> run_history_window_;
    SIZE min_client96_{0, 0};
    int next_id_ = 100;  // clear of IDOK and IDCANCEL, which dialog keys send
    bool placed_by_app_ = false;
    bool destroyed_ = false;
};

}  // namespace tamsel::win32
