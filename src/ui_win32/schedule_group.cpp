/*
 * Builds the 自动备份计划 group of the settings window. Each control is made through the ControlHost,
 * given the name that control() finds it by, and bound to one of App's fields, then placed as one
 * row of a single column framed by the group. From top to bottom the rows are: the enable switch,
 * the seven weekday boxes, three fixed-time slots, the interval and delay entries, the check
 * interval, the stale-days box and four more switches. Controls are created in the same order as
 * the rows are listed.
 */
#include <string>

#include "app/app.h"
#include "settings/settings_form.h"
#include "ui_win32/control_kit.h"
#include "ui_win32/field_binding.h"
#include "ui_win32/window_groups.h"

namespace tamsel::win32 {
namespace {

// The space before the entry and before the explanation in entry_row.
constexpr int ROW_GAP = 8;
// The space between two weekday boxes.
constexpr int DAY_GAP = 6;
// Index i gives box "day_i", bound to app.day_vars[i], so day_vars[0] is the 周一 box.
constexpr const char* DAY_NAMES[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};

// Makes, names and binds one check box in one step, so no box can be left unnamed or unbound.
Control bound_check_box(ControlHost& host, const std::string& text, const std::string& name, Field<bool>& field) {
    const Control box = check_box(host, text);
    host.set_name(box.hwnd, name);
    bind_check_box(host, box.hwnd, field);
    return box;
}

Control bound_edit(ControlHost& host, int chars, const std::string& name, Field<std::string>& field) {
    const Control entry = edit_box(host, chars);
    host.set_name(entry.hwnd, name);
    bind_edit(host, entry.hwnd, field);
    return entry;
}

// The days without a completed run before the tray warns.
Control stale_days_box(App& app, ControlHost& host) {
    // Made and bound with the same MIN_STALE_DAYS and MAX_STALE_DAYS bounds, so the box and its
    // binding use one range.
    const Control box = spin_box(host, 4, MIN_STALE_DAYS, MAX_STALE_DAYS);
    host.set_name(box.hwnd, "stale_days_entry");
    bind_number_entry(host, box.hwnd, app.stale_days_var, MIN_STALE_DAYS, MAX_STALE_DAYS);
    return box;
}

layout::NodePtr day_row(App& app, ControlHost& host) {
    // The 周一 box follows the caption with no extra gap; each later box is DAY_GAP after the one
    // before it.
    std::vector<layout::RowItem> items{{plain_label(host, "执行日期：", 10).node}};
    for (int day = 0; day < 7; ++day) {
        const Control box = bound_check_box(host, DAY_NAMES[day], "day_" + std::to_string(day), app.day_vars[day]);
        items.push_back({box.node, day == 0 ? 0 : DAY_GAP});
    }
    return layout::row(std::move(items));
}

// A switch or caption, its text entry and an optional explanation, left to right; the
// controls are made by the caller in that order, so the tab order follows the row. In a
// narrow window the explanation gives up its end first.
layout::NodePtr entry_row(const Control& lead, const Control& entry, const Control* tail) {
    std::vector<layout::RowItem> items{{lead.node}, {entry.node, ROW_GAP}};
    // Without a tail, the row holds only the lead and its entry.
    if (tail != nullptr) items.push_back({tail->node, ROW_GAP, true});
    return layout::row(std::move(items));
}

}  // namespace

// The group box is begun before any of its controls are made; group_frame then wraps the finished
// column in it.
layout::NodePtr build_schedule_group(App& app, ControlHost& host) {
    const HWND group = begin_group(host, "自动备份计划");
    std::vector<layout::ColumnItem> rows{
        {bound_check_box(host, "启用自动备份计划", "enable_sched", app.enable_sched_var).node, 2, 10},
        {day_row(app, host), 0, 10, true},
        {section_label(host, "固定时刻").node, 0, 6},
    };
    // Captions count from 1 while names and fields count from 0. For example, slot 0 gives "时间1",
    // "time_enable_0", time_enable_vars[0] and time_vars[0].
    for (int slot = 0; slot < 3; ++slot) {
        const std::string index = std::to_string(slot);
        const Control lead =
            bound_check_box(host, "时间" + std::to_string(slot + 1), "time_enable_" + index, app.time_enable_vars[slot]);
        const Control entry = bound_edit(host, 8, "time_entry_" + index, app.time_vars[slot]);
        const Control tail = note_label(host, "格式 HH:MM");
        // The first two slots are followed by 6, and the third by 10, which closes the 固定时刻
        // section.
        rows.push_back({entry_row(lead, entry, &tail), 0, slot < 2 ? 6 : 10, true});
    }
    rows.push_back({section_label(host, "固定间隔").node, 0, 6});
    {
        const Control lead = bound_check_box(host, "每隔", "enable_interval", app.enable_interval_var);
        const Control entry = bound_edit(host, 10, "interval_entry", app.interval_var);
        const Control tail = note_label(host, "备份一次（格式 HH:MM:SS，例如 00:30:00）");
        rows.push_back({entry_row(lead, entry, &tail), 0, 10, true});
    }
    {
        const Control lead = bound_check_box(host, "触发后延迟", "enable_delay", app.enable_delay_var);
        const Control entry = bound_edit(host, 10, "delay_entry", app.delay_var);
        const Control tail = note_label(host, "后再执行（格式 HH:MM:SS，例如 00:00:10）");
        rows.push_back({entry_row(lead, entry, &tail), 0, 10, true});
    }
    {
        // This row has only a caption and no switch or tail, so entry_row gets nullptr.
        const Control lead = plain_label(host, "检查间隔（秒）");
        const Control entry = bound_edit(host, 6, "check_interval_entry", app.check_interval_var);
        rows.push_back({entry_row(lead, entry, nullptr), 0, 10, true});
    }
    {
        const Control lead = plain_label(host, "超过");
        const Control entry = stale_days_box(app, host);
        const Control tail = note_label(host, "天没有完成的备份时在托盘提醒");
        rows.push_back({entry_row(lead, entry, &tail), 0, 10, true});
    }
    // The four closing switches each take a single row; the last one has no spacing after it
    // because it ends the group.
    rows.push_back({bound_check_box(host, "错过的计划时刻在开机或唤醒后补做一次", "make_up_missed", app.make_up_missed_var).node,
                    0, 4});
    rows.push_back({bound_check_box(host, "定时触发时隐藏运行（仅托盘/日志提示）", "hidden_run", app.hidden_run_var).node, 0, 4});
    rows.push_back({bound_check_box(host, "托盘气泡提示完成/错误", "tray_notify", app.tray_notify_var).node, 0, 4});
    rows.push_back({bound_check_box(host, "开机自动运行（开机后自动托盘运行，并自动进入执行状态）", "autostart",
                                    app.autostart_var)
                        .node,
                    0, 0});
    return group_frame(group, layout::column(std::move(rows)));
}

}  // namespace tamsel::win32
