/*
 * Builds the 执行与状态 group: a row of four action buttons and the save note, then a progress bar and
 * a detail line. Clicks call App methods, and the start and stop buttons, the note, the bar and
 * the detail follow App fields through the bindings.
 */
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

#include "app/app.h"
#include "ui/field_binding.h"
#include "ui/widget_kit.h"
#include "ui/window_groups.h"

namespace tamsel {
namespace {

constexpr int BUTTON_GAP = 8;

struct ActionButton {
    const char* text;
    const char* name;
    std::function<void()> run;
};

QWidget* button_row(App& app, QWidget* parent) {
    QHBoxLayout* row = nullptr;
    QWidget* frame = row_frame(parent, &row);
    // The table fixes both the button order and the object names that the later lookups rely on;
    // the lambdas capture app by reference.
    const ActionButton buttons[] = {
        {"开始备份", "btn_start", [&app] { app.start_backup_manual(); }},
        {"停止当前任务", "btn_stop", [&app] { app.stop_backup(); }},
        {"保存设置", "btn_save", [&app] { app._save_config(true); }},
        {"最小化到托盘", "btn_hide", [&app] { app.hide_to_tray(); }},
    };
    for (const ActionButton& action : buttons) {
        QPushButton* button = plain_button(QString::fromUtf8(action.text), frame);
        button->setObjectName(action.name);
        // The button is the connection's context, so the connection ends when the button is
        // deleted.
        QObject::connect(button, &QPushButton::clicked, button, action.run);
        // The first button gets no leading gap, and each later one gets BUTTON_GAP.
        add_with_gap(row, button, row->count() == 0 ? 0 : BUTTON_GAP);
    }
    QLabel* note = plain_label(QString(), frame);
    note->setObjectName("save_note");
    bind_label(note, app.save_note_var);
    add_with_gap(row, note, 2 * BUTTON_GAP);
    row->addStretch(1);
    // Found by the object names from the table above, so renaming a table entry also changes what
    // these lines bind.
    bind_enabled(frame->findChild<QPushButton*>("btn_start"), app.start_enabled);
    bind_enabled(frame->findChild<QPushButton*>("btn_stop"), app.stop_enabled);
    return frame;
}

}  // namespace

QGroupBox* build_action_group(App& app, QWidget* parent) {
    QGroupBox* group = labelled_group("执行与状态", parent);
    auto* bar = new QProgressBar(group);
    bar->setObjectName("progress");
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bind_progress(bar, app.progress_var);
    QLabel* detail = hint_label(group);
    detail->setObjectName("progress_detail");
    bind_label(detail, app.progress_detail_var);

    QVBoxLayout* column = group_column(group);
    add_rows(column, {
                         {button_row(app, group), 0, 8, true},
                         {bar, 2, 2, true},
                         {detail, 0, 2},
                     });
    return group;
}

}  // namespace tamsel
