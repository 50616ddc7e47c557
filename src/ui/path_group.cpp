/*
 * Builds the group with the source and backup-root rows. Each row has a caption, a line edit bound
 * to its app field and a browse button that calls the app's chooser. Each entry is added to
 * targets with its field and label, for the window to turn into drop targets later.
 */
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "app/app.h"
#include "ui/field_binding.h"
#include "ui/widget_kit.h"
#include "ui/window_groups.h"

namespace tamsel {
namespace {

constexpr int CELL_GAP_Y = 3;
constexpr int CELL_GAP_X = 8;

struct PathRow {
    const char* label;
    const char* name;  // object-name stem of the row's widgets
    // A reference into the app, so the target built from this row points at the app's own field.
    Field<std::string>& field;
    std::function<void()> browse;
};

}  // namespace

QGroupBox* build_path_group(App& app, QWidget* parent, std::vector<PathTarget>& targets) {
    QGroupBox* group = labelled_group("备份对象", parent);
    QGridLayout* grid = group_grid(group);
    grid->setHorizontalSpacing(CELL_GAP_X);
    // Rows are 6 pixels apart, twice the cell gap, and the margins gain 3 at the top and bottom.
    grid->setVerticalSpacing(2 * CELL_GAP_Y);
    QMargins margins = grid->contentsMargins();
    grid->setContentsMargins(margins + QMargins(0, CELL_GAP_Y, 0, CELL_GAP_Y));
    // Only the entry column stretches, so captions and buttons keep their width.
    grid->setColumnStretch(1, 1);

    const PathRow rows[] = {
        {"源目录", "src", app.src_var, [&app] { app.choose_src(); }},
        {"备份根目录", "dst", app.dst_var, [&app] { app.choose_dst(); }},
    };
    int row = 0;
    for (const PathRow& path : rows) {
        const QString label = QString::fromUtf8(path.label);
        grid->addWidget(caption_label(label + "：", 12, group), row, 0, Qt::AlignLeft);
        auto* entry = new QLineEdit(group);
        entry->setObjectName(QString("%1_entry").arg(path.name));
        // Drops are switched on separately, once the window knows it can take them.
        entry->setAcceptDrops(false);
        bind_entry(entry, path.field);
        grid->addWidget(entry, row, 1);
        QPushButton* browse = plain_button("浏览…", group, 10);
        browse->setObjectName(QString("browse_%1").arg(path.name));
        QObject::connect(browse, &QPushButton::clicked, browse, path.browse);
        grid->addWidget(browse, row, 2, Qt::AlignRight);
        // Both pointers outlive this function: the label is a string literal and the field lives
        // in the app.
        targets.push_back({entry, &path.field, path.label});
        ++row;
    }
    return group;
}

}  // namespace tamsel
