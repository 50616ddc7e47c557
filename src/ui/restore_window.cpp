/*
 * Shows a tree of the backup's paths and the chosen path's versions, with buttons enabled by the
 * archive view's rules. open_root sets the backup root and source, then reads the root. A job
 * reports through show_progress and job_over. While it runs, busy is true, the buttons follow
 * window_buttons and another open_root is ignored. Each tree item keeps its path under PATH_ROLE,
 * which fill_tree uses to restore the selection after a refill.
 */
#include "ui/restore_window.h"

#include <QCloseEvent>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/app.h"
#include "archive/restore_view.h"
#include "common/path_text.h"
#include "app/background_job.h"
#include "ui/qt_text.h"
#include "ui/window_job.h"

namespace tamsel {

namespace view = archive::view;

namespace {

constexpr int WIDTH = 1120;
constexpr int HEIGHT = 640;
// The data role holding an item's archive path; the whole-backup item holds an empty path.
constexpr int PATH_ROLE = Qt::UserRole;
const QColor DELETED_COLOUR(0xB0, 0x30, 0x30);

// Copies the view tree recursively, drawing deleted entries in DELETED_COLOUR.
void add_children(QTreeWidgetItem* item, const view::TreeNode& node) {
    for (const view::TreeNode& child : node.children) {
        auto* row = new QTreeWidgetItem(item, QStringList(qt_text(child.text)));
        row->setData(0, PATH_ROLE, qt_text(child.path));
        if (child.deleted) row->setForeground(0, DELETED_COLOUR);
        add_children(row, child);
    }
}

}  // namespace

RestoreWindow::RestoreWindow(QWidget* parent, std::unique_ptr<RestoreDialogs> dialogs)
    : QWidget(parent, Qt::Window),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtRestoreDialogs>(this)) {
    setObjectName(RESTORE_WINDOW_NAME);
    setWindowTitle(qt_text(view::WINDOW_TITLE));
    resize(WIDTH, HEIGHT);
    // The job must exist before update_buttons runs below, since busy asks it.
    job_ = window_job(this, [this](std::size_t done, std::size_t total) { show_progress(done, total); },
                      [this] { job_over(); });
    build_widgets();
    connect_widgets();
    update_buttons();
}

RestoreWindow::~RestoreWindow() = default;

bool RestoreWindow::busy() const { return job_->running(); }

void RestoreWindow::open_root(const std::string& root, const std::string& source) {
    // A new root is ignored while a job runs, so the job keeps the root it started on.
    if (busy()) return;
    root_ = path_from_utf8(root);
    source_ = source;
    w_.root->setText(qt_text(view::ROOT_LABEL + root));
    read_root();
}

// A job keeps running after the window is closed only until it sees the stop.
void RestoreWindow::closeEvent(QCloseEvent* event) {
    if (busy()) job_->stop();
    event->accept();
}

void RestoreWindow::fill_tree() {
    const std::string selected = selected_path();
    // Signals stay blocked while rebuilding, so clearing and reselecting fire no selection
    // handlers; show_versions runs once at the end instead.
    const QSignalBlocker quiet(w_.tree);
    w_.tree->clear();
    if (index_) {
        const view::TreeFilter filter{w_.only_deleted->isChecked(), w_.search->text().toStdString()};
        auto* whole = new QTreeWidgetItem(w_.tree, QStringList(qt_text(view::WHOLE_BACKUP_TEXT)));
        whole->setData(0, PATH_ROLE, QString());
        add_children(whole, view::build_tree(*index_, filter));
        // A filter or search expands everything so that matches show; otherwise only the top item
        // opens.
        if (filter.only_deleted || !filter.search.empty()) {
            w_.tree->expandAll();
        } else {
            whole->setExpanded(true);
        }
        for (QTreeWidgetItemIterator it(w_.tree); *it != nullptr; ++it) {
            // Every item whose path equals the old selection is reselected; with no earlier
            // selection, "" matches the whole-backup item.
            if ((*it)->data(0, PATH_ROLE).toString().toStdString() == selected) (*it)->setSelected(true);
        }
    }
    show_versions();
}

void RestoreWindow::show_versions() {
    w_.versions->clear();
    // Without an index, or with a path that has no file entry, the list stays empty.
    const archive::VersionIndex::File* file = index_ ? index_->find(selected_path()) : nullptr;
    if (file != nullptr) {
        for (const view::VersionRow& row : view::version_rows(file->second)) {
            QStringList cells;
            for (const std::string& cell : view::version_cells(row)) cells << qt_text(cell);
            auto* item = new QTreeWidgetItem(cells);
            // The last cell is repeated as a tooltip for text too long for its column.
            item->setToolTip(cells.size() - 1, cells.back());
            w_.versions->addTopLevelItem(item);
        }
    }
    update_buttons();
}

void RestoreWindow::update_buttons() {
    view::RestoreActions actions;
    if (index_ && !w_.tree->selectedItems().isEmpty()) {
        const int version = selected_version();
        // A negative row index means no version is chosen and becomes nullopt; the last flag tells
        // whether a source folder is known.
        const view::Selection selection{selected_path(), version < 0 ? std::nullopt : std::optional<std::size_t>(version),
                                        !source_.empty()};
        actions = view::restore_actions(*index_, selection);
    }
    // Without an index or a tree selection the actions stay default, and only busy decides the
    // refresh and stop buttons.
    const view::WindowButtons buttons = view::window_buttons(actions, busy());
    w_.open->setEnabled(buttons.open);
    w_.version_to->setEnabled(buttons.restore.version_to_folder);
    w_.version_in_place->setEnabled(buttons.restore.version_in_place);
    w_.folder_as_of->setEnabled(buttons.restore.folder_as_of);
    w_.as_of->setEnabled(buttons.restore.folder_as_of);
    w_.deleted->setEnabled(buttons.restore.deleted);
    w_.refresh->setEnabled(buttons.refresh);
    w_.stop->setEnabled(buttons.stop);
}

// Reading the backup tells no count: the bar then only shows that something runs.
void RestoreWindow::show_progress(std::size_t done, std::size_t total) {
    if (total == 0) {
        // A range of 0 to 0 makes the bar a busy indicator.
        w_.progress->setRange(0, 0);
        return;
    }
    // Counts become int, so 40 of 200 fills a fifth of the bar.
    w_.progress->setRange(0, static_cast<int>(total));
    w_.progress->setValue(static_cast<int>(done));
    // Once a stop is asked, the status text stops counting up.
    if (!job_->stop_flag()->load()) set_status(view::restoring_text(done, total));
}

void RestoreWindow::job_over() {
    // A range of 0 to 1 at 0 ends the busy display and leaves the bar empty.
    w_.progress->setRange(0, 1);
    w_.progress->setValue(0);
    update_buttons();
}

void RestoreWindow::set_status(const std::string& text) { w_.status->setText(qt_text(text)); }

std::string RestoreWindow::selected_path() const {
    const QList<QTreeWidgetItem*> selected = w_.tree->selectedItems();
    // Only the first selected item counts; none gives "", the whole-backup path.
    return selected.isEmpty() ? std::string() : selected.front()->data(0, PATH_ROLE).toString().toStdString();
}

int RestoreWindow::selected_version() const {
    const QList<QTreeWidgetItem*> selected = w_.versions->selectedItems();
    // The version's row number, or -1 when none is selected.
    return selected.isEmpty() ? -1 : w_.versions->indexOfTopLevelItem(selected.front());
}

void open_restore_window(QWidget& main_window, App& app) {
    // Reuses the restore window already among the main window's direct children, found by object
    // name, so only one exists.
    auto* window = main_window.findChild<RestoreWindow*>(RESTORE_WINDOW_NAME, Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new RestoreWindow(&main_window);
        // A new window is centred on the main window.
        window->move(main_window.geometry().center() - window->rect().center());
    }
    // Each opening reads the current backup root and source fields, and this is ignored while a
    // job runs.
    window->open_root(app.dst_var.get(), app.src_var.get());
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace tamsel
