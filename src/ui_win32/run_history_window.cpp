/*
 * Shows past runs in a list, newest first, with the selected run's log in a read-only edit below
 * it. Each open or refresh reloads the history from the app, refills the list and selects the
 * first row. That selection's change notice then fills the log. entries_ keeps the order shown, so
 * a row index maps straight to its entry.
 */
#include "ui_win32/run_history_window.h"

#include <commctrl.h>

#include "app/app.h"
#include "app/run_history_view.h"
#include "ui_win32/control_kit.h"
#include "ui_win32/list_view.h"
#include "ui_win32/utf16.h"

namespace tamsel::win32 {

namespace {

constexpr int WIDTH = 900;
constexpr int HEIGHT = 560;
constexpr int GAP = 8;
constexpr int RUNS_SHARE = 3;  // of the height, against the log's
constexpr int LOG_SHARE = 2;

// A multi-line edit control breaks lines at "\r\n" only.
std::string edit_lines(const std::vector<std::string>& lines) {
    std::string text;
    // No separator goes before the first line or after the last; for lines "a" and "b" the text is
    // "a\r\nb".
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

}  // namespace

RunHistoryWindow::RunHistoryWindow(HWND owner, App& app)
    : ToolWindow(owner, RUN_HISTORY_WINDOW_CLASS, RUN_HISTORY_TITLE, {WIDTH, HEIGHT}), app_(app) {
    build_controls();
    finish_building();
}

void RunHistoryWindow::open() {
    show_raised();
    fill();
}

void RunHistoryWindow::build_controls() {
    ControlHost& host = *this;
    const Control runs =
        filling_control(host, WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER);
    SendMessageW(runs.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    add_list_columns(runs.hwnd, RUN_HISTORY_COLUMNS);
    const Control log = filling_control(host, WC_EDITW, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL);
    const Control refresh = push_button(host, RUN_HISTORY_REFRESH_TEXT, 0, [this] { fill(); });
    host.set_name(runs.hwnd, "history_runs");
    host.set_name(log.hwnd, "history_log");
    host.set_name(refresh.hwnd, "history_refresh");
    runs_ = runs.hwnd;
    log_ = log.hwnd;
    const auto place_lists = [runs = runs.node, log = log.node](layout::Rect area, layout::Scale scale) {
        // For an area height of 500 and a scaled gap of 8, the runs get (500 - 8) * 3 / 5 = 295,
        // and the log starts 303 down with height 197.
        const int runs_height = (area.height - scale(GAP)) * RUNS_SHARE / (RUNS_SHARE + LOG_SHARE);
        runs->place({area.x, area.y, area.width, runs_height}, scale);
        const int log_y = area.y + runs_height + scale(GAP);
        log->place({area.x, log_y, area.width, area.y + area.height - log_y}, scale);
    };
    // The top is an empty column, so the lists take all the room above the refresh row; the spacer
    // pushes the button to the right.
    set_layout(layout::column({}), place_lists, layout::row({{spacer(), 0, true}, {refresh.node}}));
}

void RunHistoryWindow::fill() {
    // The history is read again on every fill, so a refresh shows runs added since the window
    // opened.
    app_._load_run_history();
    entries_ = newest_first(app_.run_history);
    SendMessageW(runs_, LVM_DELETEALLITEMS, 0, 0);
    // The log is cleared because the old selection disappears with the rows.
    set_window_text(log_, "");
    for (const RunHistoryEntry& entry : entries_) append_list_row(runs_, run_history_cells(entry));
    fit_list_columns(runs_, RUN_HISTORY_COLUMNS);
    // With no runs nothing gets selected, and the log stays blank.
    if (entries_.empty()) return;
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    // Item 0 is the newest run; selecting it sends LVN_ITEMCHANGED, which fills the log.
    SendMessageW(runs_, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
}

void RunHistoryWindow::show_log() {
    // The -1 for "no selection" becomes a huge size_t, so the bounds check below also catches that
    // case.
    const auto row = static_cast<std::size_t>(SendMessageW(runs_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (row >= entries_.size()) return;
    set_window_text(log_, edit_lines(run_log_lines(entries_[row])));
}

LRESULT RunHistoryWindow::on_notify(const NMHDR& header) {
    if (header.hwndFrom == runs_ && header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // Only a row becoming selected shows a log; deselection and focus-only changes are
        // ignored.
        if ((change.uNewState & LVIS_SELECTED) != 0 && (change.uOldState & LVIS_SELECTED) == 0) show_log();
    }
    return 0;
}

// After each layout the run columns are fitted again to the list's new width.
void RunHistoryWindow::laid_out() { fit_list_columns(runs_, RUN_HISTORY_COLUMNS); }

}  // namespace tamsel::win32
