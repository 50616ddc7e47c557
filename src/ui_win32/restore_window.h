#pragma once

#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ports.h"
#include "archive/restore_orders.h"
#include "archive/restore_view.h"
#include "archive/version_index.h"
#include "ui_win32/layout.h"
#include "ui_win32/tool_window.h"

namespace tamsel::win32 {

inline constexpr const wchar_t* RESTORE_WINDOW_CLASS = L"TamselBackupRestoreWindow";

// The "版本与恢复" window: the backed-up folders, a file's versions and the restores, drawn
// from the core's view of the backup root. Reading and restoring run on a thread of their own,
// so the main window stays usable. Closing only hides it; a running job is stopped.
class RestoreWindow : public ToolWindow {
public:
    // `dialogs` picks folders and shows warnings (the main window, whose dialogs tests script).
    RestoreWindow(HWND owner, Shell& dialogs);

    // Shows and raises the window and reads `root` again, unless a job still runs.
    void open_root(const std::string& root, const std::string& source);

private:
    struct Controls {
        HWND root, search, only_deleted, refresh, tree_header, tree, versions_header, versions;
        HWND open, version_to, version_in_place, as_of, folder_as_of, deleted, progress, stop, status;
    };

    LRESULT on_notify(const NMHDR& header) override;
    void build_controls();
    void laid_out() override;

    void fill_tree();
    void add_tree_item(HTREEITEM parent, const archive::view::TreeNode& node);
    void show_versions();
    void fit_version_columns();
    void update_buttons();
    void show_progress(std::size_t done, std::size_t total);
    void set_bar(bool marquee, std::size_t done, std::size_t total);
    void job_over();
    void set_status(const std::string& text);
    std::optional<std::string> selected_path() const;
    int selected_version() const;

    void read_root();
    void open_selected_version();
    void restore_version(bool in_place);
    void restore_folder_as_of();
    void restore_deleted();
    void run_restore(archive::RestoreOrder order);

    Shell& dialogs_;
    Controls w_{};
    std::vector<std::string> tree_paths_;  // each tree row's path, by the row's lParam
    std::vector<bool> tree_deleted_;
    std::vector<HTREEITEM> tree_items_;
    std::filesystem::path root_;
    std::string source_;
    std::shared_ptr<const archive::VersionIndex> index_;
};

}  // namespace tamsel::win32
