/*
 * Builds the 备份规则 group from two radio pairs and a status overview. The radio pairs are bound to
 * app.mode_var and app.compare_mode_var, each button standing for one string value. Below a sunken
 * line, a grid shows read-only labels that follow string fields of App. add_rows stacks it all
 * with per-row spacing.
 */
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/app.h"
#include "ui/elided_label.h"
#include "ui/field_binding.h"
#include "ui/widget_kit.h"
#include "ui/window_groups.h"

namespace tamsel {
namespace {

constexpr int STATUS_ROW_GAP = 4;
constexpr int STATUS_FIRST_GAP = 2;
constexpr int CAPTION_CHARS = 12;

QRadioButton* radio(const char* text, const char* name, QWidget* parent) {
    auto* button = new QRadioButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    return button;
}

// field is a reference into App, so a row is only valid while that App lives. lines is how many
// lines its label shows, and hint chooses hint padding.
struct StatusRow {
    const char* caption;
    const char* name;
    Field<std::string>& field;
    int lines;
    bool hint = false;
};

QGroupBox* build_status_overview(App& app, QWidget* parent) {
    QGroupBox* group = labelled_group("运行状态概览", parent);
    QGridLayout* grid = group_grid(group);
    grid->setVerticalSpacing(STATUS_ROW_GAP);
    // The usual group margins gain STATUS_FIRST_GAP at the top and STATUS_ROW_GAP at the bottom.
    grid->setContentsMargins(grid->contentsMargins() + QMargins(0, STATUS_FIRST_GAP, 0, STATUS_ROW_GAP));
    // Values stretch across the remaining width, while captions keep a minimum of CAPTION_CHARS
    // characters.
    grid->setColumnStretch(1, 1);
    const StatusRow rows[] = {
        {"当前状态：", "status_value", app.status_var, 1},
        {"当前步骤：", "current_step_value", app.current_step_var, 1},
        {"计划摘要：", "plan_summary_value", app.plan_summary_var, 2, true},
        {"下一次执行：", "next_run_value", app.next_run_var, 2},
        {"最近结果：", "last_result_value", app.last_result_var, 2},
        {"未执行原因：", "skip_reason_value", app.last_skip_reason_var, 2},
        {"备份盘：", "backup_disk_value", app.backup_disk_var, 2},
    };
    int row = 0;
    for (const StatusRow& status : rows) {
        grid->addWidget(caption_label(QString::fromUtf8(status.caption), CAPTION_CHARS, group), row, 0,
                        Qt::AlignLeft | Qt::AlignTop);
        auto* value = new ElidedLabel(status.lines, group);
        apply_plain_padding(value);
        // Hint padding replaces the plain margins set just before: 3 px above and below instead of
        // 2.
        if (status.hint) apply_hint_padding(value);
        value->setObjectName(status.name);
        // The binding keeps the label in step with its App field.
        bind_elided_label(value, status.field);
        grid->addWidget(value, row, 1);
        ++row;
    }
    return group;
}

}  // namespace

QGroupBox* build_rule_group(App& app, QWidget* parent) {
    QGroupBox* group = labelled_group("备份规则", parent);
    QRadioButton* mirror = radio("镜像 + 回收档（新增 / 修改 / 删除）【推荐】", "mode_mirror", group);
    QRadioButton* new_only = radio("仅新增（只复制新增文件，不覆盖，不删除）", "mode_new_only", group);
    QRadioButton* mtime = radio("修改时间 + 大小（推荐）", "compare_mtime", group);
    QRadioButton* hash = radio("哈希校验（更严格，较慢）", "compare_hash", group);
    bind_radio_group({{mirror, "mirror"}, {new_only, "new_only"}}, app.mode_var);
    bind_radio_group({{mtime, "mtime"}, {hash, "hash"}}, app.compare_mode_var);

    auto* line = new QFrame(group);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // Within add_rows, the gap between rows is the first row's "below" plus the next row's
    // "above". Before the separator line this is hash's 0 plus the line's 16.
    add_rows(group_column(group), {
                                      {section_label("备份模式", group), 2, 8},
                                      {mirror, 0, 5},
                                      {new_only, 0, 12},
                                      {section_label("变化判断", group), 2, 8},
                                      {mtime, 0, 5},
                                      {hash, 0, 0},
                                      {line, 16, 12, true},
                                      {build_status_overview(app, group), 0, 0, true},
                                  });
    return group;
}

}  // namespace tamsel
