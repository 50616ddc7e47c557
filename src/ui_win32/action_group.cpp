/*
 * Builds the win32 main window's action group: a row of four push buttons wired to app operations,
 * then a label showing the app's save note, a progress bar and a detail line. Each control is
 * named for lookup by name and bound to an app field. Only the start and stop buttons follow
 * enablement fields.
 */
#include <functional>

#include "app/app.h"
#include "ui_win32/control_kit.h"
#include "ui_win32/field_binding.h"
#include "ui_win32/window_groups.h"

namespace tamsel::win32 {
namespace {

constexpr int BUTTON_GAP = 8;

// One button's caption, its name, its click action and an optional enablement field.
struct ActionButton {
    const char* text;
    const char* name;
    std::function<void()> run;
    Field<bool>* enabled;  // the field the button's enablement follows, if any
};

// The buttons, then the answer of "保存设置" in the rest of the line.
layout::NodePtr button_row(App& app, ControlHost& host) {
    const ActionButton buttons[] = {
        {"开始备份", "btn_start", [&app] { app.start_backup_manual(); }, &app.start_enabled},
        {"停止当前任务", "btn_stop", [&app] { app.stop_backup(); }, &app.stop_enabled},
        {"保存设置", "btn_save", [&app] { app._save_config(true); }, nullptr},
        {"最小化到托盘", "btn_hide", [&app] { app.hide_to_tray(); }, nullptr},
    };
    std::vector<layout::RowItem> items;
    for (const ActionButton& action : buttons) {
        // push_button registers `run` as the handler for this button's BN_CLICKED notifications.
        const Control button = push_button(host, action.text, 0, action.run);
        host.set_name(button.hwnd, action.name);
        if (action.enabled != nullptr) bind_enabled(button.hwnd, *action.enabled);
        // The first button starts flush left; each later one sits BUTTON_GAP pixels after the one
        // before it.
        items.push_back({button.node, items.empty() ? 0 : BUTTON_GAP});
    }
    const Control note = value_label(host, LabelLook::Plain);
    host.set_name(note.hwnd, "save_note");
    bind_label(note.hwnd, app.save_note_var);
    items.push_back({note.node, 2 * BUTTON_GAP, true});
    return layout::row(std::move(items));
}

}  // namespace

layout::NodePtr build_action_group(App& app, ControlHost& host) {
    const HWND group = begin_group(host, "执行与状态");
    layout::NodePtr buttons = button_row(app, host);
    const Control bar = progress_bar(host);
    host.set_name(bar.hwnd, "progress");
    bind_progress(bar.hwnd, app.progress_var);
    const Control detail = value_label(host, LabelLook::Hint, true);  // ends in the current file's path
    host.set_name(detail.hwnd, "progress_detail");
    bind_label(detail.hwnd, app.progress_detail_var);
    return group_frame(group, layout::column({
                                  {buttons, 0, 8, true},
                                  {bar.node, 2, 2, true},
                                  {detail.node, 0, 2, true},
                              }));
}

}  // namespace tamsel::win32
