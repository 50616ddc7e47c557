/*
 * Builds the "备份规则" group: two pairs of radio buttons bound to the app's backup mode and compare
 * mode, a separator, and a status overview. Each radio stands for a value text, and the app's
 * field picks which one is checked. Each status row pairs a caption of shared width with a
 * one-line or multi-line label bound to one of the app's string fields.
 */
#include "app/app.h"
#include "ui_win32/control_kit.h"
#include "ui_win32/field_binding.h"
#include "ui_win32/window_groups.h"

namespace tamsel::win32 {
namespace {

constexpr int STATUS_ROW_GAP = 4;
constexpr int STATUS_FIRST_GAP = 2;
constexpr int CAPTION_CHARS = 12;

struct StatusRow {
    const char* caption;
    const char* name;
    Field<std::string>& field;
    // With 1 line the value is a single-line label; with more, a label that many lines tall.
    int lines;
    LabelLook look = LabelLook::Plain;
};

Control status_value(ControlHost& host, const StatusRow& status) {
    return status.lines == 1 ? value_label(host, status.look) : lines_label(host, status.lines, status.look);
}

layout::NodePtr build_status_overview(App& app, ControlHost& host) {
    const HWND group = begin_group(host, "运行状态概览");
    const StatusRow rows[] = {
        {"当前状态：", "status_value", app.status_var, 1},
        {"当前步骤：", "current_step_value", app.current_step_var, 1},
        {"计划摘要：", "plan_summary_value", app.plan_summary_var, 2, LabelLook::Hint},
        {"下一次执行：", "next_run_value", app.next_run_var, 2},
        {"最近结果：", "last_result_value", app.last_result_var, 2},
        {"未执行原因：", "skip_reason_value", app.last_skip_reason_var, 2},
        {"备份盘：", "backup_disk_value", app.backup_disk_var, 2},
    };
    layout::SameWidth captions;
    std::vector<layout::ColumnItem> lines;
    for (const StatusRow& status : rows) {
        const Control caption = plain_label(host, status.caption, CAPTION_CHARS);
        const Control value = status_value(host, status);
        host.set_name(value.hwnd, status.name);
        bind_label(value.hwnd, status.field);
        // Every value takes the rest of its line and keeps its height, so no text moves the others.
        lines.push_back({layout::row({{captions.add(caption.node), 0, false, layout::VAlign::Top},
                                      {value.node, 0, true, layout::VAlign::Top}}),
                         lines.empty() ? STATUS_FIRST_GAP : 0, STATUS_ROW_GAP, true});
    }
    return group_frame(group, layout::column(std::move(lines)));
}

Control named_radio(ControlHost& host, const char* text, const char* name) {
    const Control radio = radio_button(host, text);
    host.set_name(radio.hwnd, name);
    return radio;
}

}  // namespace

layout::NodePtr build_rule_group(App& app, ControlHost& host) {
    const HWND group = begin_group(host, "备份规则");
    const Control mode_heading = section_label(host, "备份模式");
    const Control mirror = named_radio(host, "镜像 + 回收档（新增 / 修改 / 删除）【推荐】", "mode_mirror");
    const Control new_only = named_radio(host, "仅新增（只复制新增文件，不覆盖，不删除）", "mode_new_only");
    const Control compare_heading = section_label(host, "变化判断");
    const Control mtime = named_radio(host, "修改时间 + 大小（推荐）", "compare_mtime");
    const Control hash = named_radio(host, "哈希校验（更严格，较慢）", "compare_hash");
    // The values "mirror" and "new_only" are the texts the app's mode field holds for each button.
    bind_radio_group(host, {{mirror.hwnd, "mirror"}, {new_only.hwnd, "new_only"}}, app.mode_var);
    bind_radio_group(host, {{mtime.hwnd, "mtime"}, {hash.hwnd, "hash"}}, app.compare_mode_var);
    const Control line = separator_line(host);

    // The two numbers after each node are its space before and after, as in the status rows above.
    return group_frame(group, layout::column({
                                  {mode_heading.node, 2, 8},
                                  {mirror.node, 0, 5},
                                  {new_only.node, 0, 12},
                                  {compare_heading.node, 2, 8},
                                  {mtime.node, 0, 5},
                                  {hash.node, 0, 0},
                                  {line.node, 16, 12, true},
                                  {build_status_overview(app, host), 0, 0, true},
                              }));
}

}  // namespace tamsel::win32
