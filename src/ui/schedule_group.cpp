/*
 * Builds the 自动备份计划 group, where each control is bound to an App field when it is created. The
 * rows run from the on/off switch and seven day boxes to three fixed times, then the interval,
 * delay, check interval and stale-days rows, then four more switches. Each row's frame takes over
 * its widgets, and add_rows stacks the rows with the spacing given.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/app.h"
#include "ui/field_binding.h"
#include "ui/widget_kit.h"
#include "ui/window_groups.h"

namespace tamsel {
namespace {

constexpr int ROW_GAP = 8;
constexpr int DAY_GAP = 6;
// Entry i pairs with app.day_vars[i] and the object name day_i, so index 0 is 周一.
constexpr const char* DAY_NAMES[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};

QCheckBox* check_box(const QString& text, const QString& name, Field<bool>& field, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    bind_check_box(box, field);
    return box;
}

QLineEdit* entry(int chars, const QString& name, Field<std::string>& field, QWidget* parent) {
    QLineEdit* e = entry_of_width(chars, parent);
    e->setObjectName(name);
    bind_entry(e, field);
    return e;
}

// The frame is returned, and its layout comes back through the out pointer.
QWidget* day_row(App& app, QWidget* parent) {
    QHBoxLayout* row = nullptr;
    QWidget* frame = row_frame(parent, &row);
    row->addWidget(caption_label("执行日期：", 10, frame));
    // There are seven days, one per DAY_NAMES entry. A gap follows every box, the last included,
    // before the stretch.
    for (int day = 0; day < 7; ++day) {
        row->addWidget(check_box(DAY_NAMES[day], QString("day_%1").arg(day), app.day_vars[day], frame));
        row->addSpacing(DAY_GAP);
    }
    row->addStretch(1);
    return frame;
}

// The days without a completed run before the tray warns.
QSpinBox* stale_days_box(App& app, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName("stale_days_entry");
    box->setRange(MIN_STALE_DAYS, MAX_STALE_DAYS);
    bind_spin_box(box, app.stale_days_var);
    return box;
}

// A switch or caption, its entry and an optional explanation, left to right.
QWidget* entry_row(QWidget* lead, QWidget* field_entry, const QString& tail, QWidget* parent) {
    QHBoxLayout* row = nullptr;
    QWidget* frame = row_frame(parent, &row);
    // The lead and entry were created with the group as parent; they are moved into this row's
    // frame.
    lead->setParent(frame);
    field_entry->setParent(frame);
    row->addWidget(lead);
    add_with_gap(row, field_entry, ROW_GAP);
    // An empty tail adds neither a label nor a gap.
    if (!tail.isEmpty()) add_with_gap(row, plain_label(tail, frame), ROW_GAP);
    row->addStretch(1);
    return frame;
}

}  // namespace

QGroupBox* build_schedule_group(App& app, QWidget* parent) {
    QGroupBox* group = labelled_group("自动备份计划", parent);
    std::vector<StackRow> rows = {
        {check_box("启用自动备份计划", "enable_sched", app.enable_sched_var, group), 2, 10},
        {day_row(app, group), 0, 10, true},
        {section_label("固定时刻", group), 0, 6},
    };
    for (int slot = 0; slot < 3; ++slot) {
        QWidget* time_row = entry_row(
            check_box(QString("时间%1").arg(slot + 1), QString("time_enable_%1").arg(slot), app.time_enable_vars[slot],
                      group),
            entry(8, QString("time_entry_%1").arg(slot), app.time_vars[slot], group), "格式 HH:MM", group);
        // The first two time rows keep 6 px below them and the third 10 px. The slots thus sit
        // closer to each other than to the next section. Names count from 0 and labels from 1, as
        // in time_enable_0 with 时间1.
        rows.push_back({time_row, 0, slot < 2 ? 6 : 10, true});
    }
    rows.push_back({section_label("固定间隔", group), 0, 6});
    rows.push_back({entry_row(check_box("每隔", "enable_interval", app.enable_interval_var, group),
                              entry(10, "interval_entry", app.interval_var, group),
                              "备份一次（格式 HH:MM:SS，例如 00:30:00）", group),
                    0, 10, true});
    rows.push_back({entry_row(check_box("触发后延迟", "enable_delay", app.enable_delay_var, group),
                              entry(10, "delay_entry", app.delay_var, group),
                              "后再执行（格式 HH:MM:SS，例如 00:00:10）", group),
                    0, 10, true});
    // The check interval has no switch, only a caption, and no tail text.
    rows.push_back({entry_row(plain_label("检查间隔（秒）", group),
                              entry(6, "check_interval_entry", app.check_interval_var, group), QString(), group),
                    0, 10, true});
    rows.push_back({entry_row(plain_label("超过", group), stale_days_box(app, group),
                              "天没有完成的备份时在托盘提醒", group),
                    0, 10, true});
    rows.push_back({check_box("错过的计划时刻在开机或唤醒后补做一次", "make_up_missed", app.make_up_missed_var, group), 0, 4});
    rows.push_back({check_box("定时触发时隐藏运行（仅托盘/日志提示）", "hidden_run", app.hidden_run_var, group), 0, 4});
    rows.push_back({check_box("托盘气泡提示完成/错误", "tray_notify", app.tray_notify_var, group), 0, 4});
    rows.push_back(
        {check_box("开机自动运行（开机后自动托盘运行，并自动进入执行状态）", "autostart", app.autostart_var, group), 0, 0});
    add_rows(group_column(group), rows);
    return group;
}

}  // namespace tamsel
