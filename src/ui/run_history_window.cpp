/*
 * Shows the local run history in a dialog, newest run first, with the chosen run's log lines in a
 * read-only pane. The rows and entries_ are filled together and in the same order, so a row's
 * index picks its entry. open_run_history_window looks for an existing direct child with the
 * window's object name and reuses it, so a second request raises the window instead of making
 * another.
 */
#include "ui/run_history_window.h"

#include <QDialog>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/app.h"
#include "app/run_history_view.h"
#include "ui/qt_text.h"

namespace tamsel {
namespace {

constexpr int WINDOW_WIDTH = 900;
constexpr int WINDOW_HEIGHT = 560;

class RunHistoryWindow : public QDialog {
public:
    RunHistoryWindow(QWidget* parent, App& app) : QDialog(parent), app_(app) {
        setWindowTitle(qt_text(RUN_HISTORY_TITLE));
        // Closing deletes the dialog, so the next request finds no child and builds it afresh.
        setAttribute(Qt::WA_DeleteOnClose);
        resize(WINDOW_WIDTH, WINDOW_HEIGHT);
        auto* column = new QVBoxLayout(this);
        auto* split = new QSplitter(Qt::Vertical, this);
        column->addWidget(split, 1);
        runs_ = new QTreeWidget(split);
        runs_->setObjectName("history_runs");
        runs_->setRootIsDecorated(false);
        QStringList headers;
        for (const std::string& header : RUN_HISTORY_COLUMNS) headers << qt_text(header);
        runs_->setHeaderLabels(headers);
        log_ = new QPlainTextEdit(split);
        log_->setObjectName("history_log");
        log_->setReadOnly(true);
        auto* refresh = new QPushButton(qt_text(RUN_HISTORY_REFRESH_TEXT), this);
        refresh->setObjectName("history_refresh");
        column->addWidget(refresh, 0, Qt::AlignRight);
        connect(refresh, &QPushButton::clicked, this, [this] { fill(); });
        connect(runs_, &QTreeWidget::currentItemChanged, this, [this] { show_log(); });
        fill();
    }

private:
    void fill() {
        // Each fill reloads the history from App, so 刷新 picks up runs finished since the window
        // opened.
        app_._load_run_history();
        entries_ = newest_first(app_.run_history);
        runs_->clear();
        log_->clear();
        for (const RunHistoryEntry& entry : entries_) {
            QStringList cells;
            for (const std::string& cell : run_history_cells(entry)) cells << qt_text(cell);
            runs_->addTopLevelItem(new QTreeWidgetItem(cells));
        }
        runs_->header()->resizeSections(QHeaderView::ResizeToContents);
        // Making the first row current fires currentItemChanged, which shows that run's log.
        if (runs_->topLevelItemCount() > 0) runs_->setCurrentItem(runs_->topLevelItem(0));
    }

    void show_log() {
        const int index = runs_->indexOfTopLevelItem(runs_->currentItem());
        // This guards against the -1 index given while there is no current item, as during
        // clear().
        if (index < 0 || index >= static_cast<int>(entries_.size())) return;
        QStringList lines;
        for (const std::string& line : run_log_lines(entries_[static_cast<std::size_t>(index)])) lines << qt_text(line);
        log_->setPlainText(lines.join('\n'));
    }

    App& app_;
    std::vector<RunHistoryEntry> entries_;
    QTreeWidget* runs_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
};

}  // namespace

void open_run_history_window(QWidget* parent, App& app) {
    // Only direct children of parent are searched, matched by the object name set below.
    QDialog* open = parent->findChild<QDialog*>("run_history_window", Qt::FindDirectChildrenOnly);
    if (open == nullptr) {
        open = new RunHistoryWindow(parent, app);
        open->setObjectName("run_history_window");
    }
    open->show();
    open->raise();
    open->activateWindow();
}

}  // namespace tamsel
