/*
 * Implements the cleanup tool window: spin boxes, size entries, two notes, a read-only preview and
 * action buttons, kept in step with the app's cleanup settings and hold text. Each action first
 * reads the fields through typed_settings(), which shows a warning and yields nothing when they
 * can't be read. The app then runs the preview or the cleaning on the window's job and answers
 * with text that goes into the preview. While a job runs, the buttons are disabled and the
 * progress bar runs as a marquee; the callback given to make_job clears that again. Closing only
 * hides the window.
 */
#include "ui_win32/cleanup_window.h"

#include <commctrl.h>

#include "app/cleanup_texts.h"
#include "common/value_error.h"
#include "ui_win32/control_kit.h"
#include "ui_win32/utf16.h"

namespace tamsel::win32 {

namespace {

// Window size handed to ToolWindow; GAP separates items within a row, ROW_GAP separates the rows
// of the form.
constexpr int WIDTH = 620;
constexpr int HEIGHT = 540;
constexpr int GAP = 8;
constexpr int ROW_GAP = 6;
// Widths, in average characters, of the spin entries and of the size entries.
constexpr int COUNT_CHARS = 8;
constexpr int SIZE_CHARS = 24;

// A multi-line edit control breaks lines at "\r\n" only.
std::string edit_text(const std::string& text) {
    std::string crlf;
    // Example: "a\nb" becomes "a\r\nb".
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

// A wrapped text of up to two lines that takes no room while it is hidden.
Control note_label(ControlHost& host, const char* text) {
    const Control label = lines_label(host, 2, LabelLook::Plain);
    set_window_text(label.hwnd, text);
    const HWND hwnd = label.hwnd;
    // The returned leaf measures zero while WS_VISIBLE is off, so the column closes up the space;
    // show_hold and show_floor_warning call lay_out after toggling visibility.
    return {hwnd, layout::leaf(
                      [hwnd, node = label.node] {
                          const bool shown = (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
                          // The DPI is read at each measurement, so a move to a screen with
                          // another scale is followed.
                          return shown ? node->preferred(layout::Scale{static_cast<int>(GetDpiForWindow(hwnd))})
                                       : layout::Size{};
                      },
                      [hwnd, node = label.node](layout::Rect r) {
                          node->place(r, layout::Scale{static_cast<int>(GetDpiForWindow(hwnd))});
                      })};
}

}  // namespace

CleanupWindow::CleanupWindow(HWND owner, App& app, Shell& dialogs)
    : ToolWindow(owner, CLEANUP_WINDOW_CLASS, CLEANUP_WINDOW_TITLE, {WIDTH, HEIGHT}), app_(app), dialogs_(dialogs) {
    // Progress counts are ignored, because the bar only runs as a marquee; when a job ends, the
    // buttons come back.
    make_job([](std::size_t, std::size_t) {}, [this] { set_busy(false); });
    build_controls();
    finish_building();
}

void CleanupWindow::open() {
    show_raised();
    // While a job runs, the fields keep what was typed and the preview keeps its working text.
    if (busy()) return;
    // Reloads the saved rules, so unsaved typing from an earlier opening is discarded, and clears
    // the last answer.
    show_settings(app_.cleanup_settings);
    show_hold();
    set_window_text(preview_, "");
}

void CleanupWindow::build_controls() {
    ControlHost& host = *this;
    layout::SameWidth captions;
    std::vector<layout::ColumnItem> rows;
    // Each caption goes through `captions`, so all captions share one width and the fields line up
    // in one column.
    const auto add_row = [&](const char* caption, HWND field, layout::NodePtr node, const char* name) {
        host.set_name(field, name);
        rows.push_back({layout::row({{captions.add(plain_label(host, caption).node)}, {std::move(node), GAP}}), 0,
                        ROW_GAP, true});
    };
    const auto size_entry = [&](const char* caption, const char* name) {
        const Control entry = edit_box(host, SIZE_CHARS);
        // The cue banner shows SIZE_HINT in grey while the entry is empty.
        SendMessageW(entry.hwnd, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(utf16(SIZE_HINT).c_str()));
        add_row(caption, entry.hwnd, entry.node, name);
        return entry.hwnd;
    };
    keep_days_ = spin_box(host, COUNT_CHARS, CLEANUP_COUNT_MAX, NO_DAY_LIMIT_TEXT);
    add_row(KEEP_DAYS_LABEL, keep_days_.entry, keep_days_.node, "cleanup_keep_days");
    keep_versions_ = spin_box(host, COUNT_CHARS, CLEANUP_COUNT_MAX, "");
    add_row(KEEP_VERSIONS_LABEL, keep_versions_.entry, keep_versions_.node, "cleanup_keep_versions");
    // Every edit to the versions count checks again whether the no-floor warning should show.
    host.on_command(keep_versions_.entry, [this](WORD code) {
        if (code == EN_CHANGE) show_floor_warning();
    });
    max_archive_ = size_entry(MAX_ARCHIVE_LABEL, "cleanup_max_archive");
    reserve_ = size_entry(RESERVE_LABEL, "cleanup_reserve");
    const Control no_floor = note_label(host, NO_FLOOR_WARNING);
    const Control hold = note_label(host, "");
    rows.push_back({no_floor.node, 0, ROW_GAP, true});
    rows.push_back({hold.node, 0, 0, true});
    host.set_name(no_floor_ = no_floor.hwnd, "cleanup_no_floor");
    host.set_name(hold_ = hold.hwnd, "cleanup_hold");

    const Control preview = filling_control(host, WC_EDITW, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL);
    host.set_name(preview_ = preview.hwnd, "cleanup_preview");
    const auto button = [&](const char* text, const char* name, std::function<void()> on_click) {
        const Control made = push_button(host, text, 0, std::move(on_click));
        host.set_name(made.hwnd, name);
        buttons_.push_back(made.hwnd);
        // buttons_ has just grown, so a size of 1 means this is the first button, which gets no
        // gap before it.
        return layout::RowItem{made.node, buttons_.size() == 1 ? 0 : GAP};
    };
    std::vector<layout::RowItem> actions{
        button(PREVIEW_BUTTON_TEXT, "cleanup_preview_button",
               [this] {
                   act(PREVIEWING_TEXT, [this](const CleanupSettings& s, CleanupAnswer answer) {
                       app_.preview_cleanup(job(), s, std::move(answer));
                   });
               }),
        button(CLEAN_NOW_BUTTON_TEXT, "cleanup_now_button",
               [this] {
                   act(CLEANING_TEXT, [this](const CleanupSettings& s, CleanupAnswer answer) {
                       // The hold is shown afresh after the cleaning's answer, following that
                       // answer.
                       app_.clean_archive_now(job(), s, [this, answer](const std::string& text) {
                           answer(text);
                           show_hold();
                       });
                   });
               }),
        button(SAVE_CLEANUP_BUTTON_TEXT, "cleanup_save_button", [this] { save(); }),
    };
    const Control progress = progress_bar(host);
    host.set_name(progress_ = progress.hwnd, "cleanup_progress");
    actions.push_back({progress.node, GAP, true});
    // The preview's own leaf measures zero, so it takes whatever room set_layout hands to the
    // placer between the form column and the action row.
    set_layout(layout::column(std::move(rows)), [node = preview.node](layout::Rect r, layout::Scale s) { node->place(r, s); },
               layout::row(std::move(actions)));
    // The fields are filled only now that the layout exists, because show_hold and
    // show_floor_warning call lay_out.
    show_settings(app_.cleanup_settings);
    show_hold();
}

void CleanupWindow::show_settings(const CleanupSettings& settings) {
    set_spin_value(keep_days_, static_cast<int>(settings.keep_days));
    set_spin_value(keep_versions_, static_cast<int>(settings.keep_versions));
    set_window_text(max_archive_, size_setting_text(settings.max_archive_bytes));
    set_window_text(reserve_, size_setting_text(settings.reserve_bytes));
    show_floor_warning();
}

void CleanupWindow::show_hold() {
    const std::optional<std::string> hold = app_.cleanup_hold_text();
    set_window_text(hold_, hold.value_or(""));
    ShowWindow(hold_, hold ? SW_SHOWNA : SW_HIDE);
    lay_out();
}

void CleanupWindow::show_floor_warning() {
    // A versions count of 0 shows the warning and any other value hides it; SW_SHOWNA shows it
    // without activating it.
    ShowWindow(no_floor_, spin_value(keep_versions_) == 0 ? SW_SHOWNA : SW_HIDE);
    lay_out();
}

std::optional<CleanupSettings> CleanupWindow::typed_settings() const {
    try {
        return cleanup_settings_of(spin_value(keep_days_), spin_value(keep_versions_), window_text(max_archive_),
                                   window_text(reserve_));
    } catch (const ValueError& e) {
        // Any ValueError from cleanup_settings_of becomes a warning dialog, and the action that
        // asked for the settings does nothing.
        dialogs_.show_warning(CLEANUP_REFUSED_TITLE, e.what());
        return std::nullopt;
    }
}

void CleanupWindow::act(const char* working_text, const Action& action) {
    const std::optional<CleanupSettings> settings = typed_settings();
    if (!settings) return;
    // If no job is running after the action, the answer already came, so the working text and busy
    // state are skipped rather than written over it.
    action(*settings, [this](const std::string& text) { show_text(text); });
    if (!busy()) return;
    show_text(working_text);
    set_busy(true);
}

void CleanupWindow::save() {
    const std::optional<CleanupSettings> settings = typed_settings();
    if (!settings) return;
    // Only the cleanup settings change in the app before the whole configuration is saved.
    app_.cleanup_settings = *settings;
    app_._save_config(true);
}

void CleanupWindow::show_text(const std::string& text) { set_window_text(preview_, edit_text(text)); }

void CleanupWindow::set_busy(bool busy) {
    // Every action button, including save, is disabled while busy.
    for (const HWND button : buttons_) EnableWindow(button, !busy);
    set_marquee(progress_, busy);
}

LRESULT CleanupWindow::on_notify(const NMHDR& header) {
    // Each step is made here, so the arrows are told not to make their own.
    return spin_step(keep_days_, header) || spin_step(keep_versions_, header) ? TRUE : 0;
}

void CleanupWindow::on_close() {
    // Hiding rather than destroying keeps the window and its fields for the next open().
    job().cancel();
    ShowWindow(handle(), SW_HIDE);
}

}  // namespace tamsel::win32
