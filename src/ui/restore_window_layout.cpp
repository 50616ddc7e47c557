// The widgets of the "版本与恢复" window and where they sit.
#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "archive/restore_view.h"
#include "app/background_job.h"
#include "ui/qt_text.h"
#include "ui/restore_window.h"
#include "ui/widget_kit.h"

namespace tamsel {

namespace view = archive::view;

namespace {

// PAD is the margin around the whole column. GAP is the space between its rows and between widgets
// within a row.
constexpr int PAD = 12;
constexpr int GAP = 8;
// This is a count of average characters; entry_of_width turns it into pixels.
constexpr int SEARCH_CHARS = 28;
constexpr int TREE_SHARE = 2;  // of the width, against the version list's
// Together with TREE_SHARE this splits the width 2 : 5 between tree and versions.
constexpr int VERSIONS_SHARE = 5;

// Every widget here gets a fixed object name; this helper does it for buttons.
QPushButton* named_button(const char* text, const char* name, QWidget* parent) {
    QPushButton* button = plain_button(qt_text(text), parent);
    button->setObjectName(name);
    return button;
}

// No margins are set, so each row's edges line up with the column's padding.
QHBoxLayout* plain_row(QWidget* frame) {
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(GAP);
    return row;
}

}  // namespace

// Each build_ step fills fields of w_, so these must run before connect_widgets, which
// dereferences them. The lists are added with stretch 1 and take any extra height.
void RestoreWindow::build_widgets() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(PAD, PAD, PAD, PAD);
    column->setSpacing(GAP);
    w_.root = plain_label(QString(), this);
    w_.root->setObjectName("restore_root");
    column->addWidget(w_.root);
    column->addWidget(build_filter_row());
    column->addWidget(build_lists(), 1);
    column->addWidget(build_version_actions());
    column->addWidget(build_folder_actions());
    column->addWidget(build_job_row());
    w_.status = hint_label(this);
    w_.status->setObjectName("restore_status");
    // Wrapping lets a long status, such as one with a path, grow taller instead of widening the
    // window.
    w_.status->setWordWrap(true);
    column->addWidget(w_.status);
}

QWidget* RestoreWindow::build_filter_row() {
    auto* frame = new QWidget(this);
    QHBoxLayout* row = plain_row(frame);
    row->addWidget(plain_label(qt_text(view::SEARCH_LABEL), frame));
    w_.search = entry_of_width(SEARCH_CHARS, frame);
    w_.search->setObjectName("restore_search");
    w_.search->setPlaceholderText(qt_text(view::SEARCH_HINT));
    // Clearing with the button emits textChanged like typing, so the tree is refilled.
    w_.search->setClearButtonEnabled(true);
    row->addWidget(w_.search);
    w_.only_deleted = new QCheckBox(qt_text(view::ONLY_DELETED_TEXT), frame);
    w_.only_deleted->setObjectName("restore_only_deleted");
    row->addWidget(w_.only_deleted);
    row->addStretch(1);
    w_.refresh = named_button(view::REFRESH_TEXT, "restore_refresh", frame);
    row->addWidget(w_.refresh);
    return frame;
}

QWidget* RestoreWindow::build_lists() {
    auto* split = new QSplitter(Qt::Horizontal, this);
    w_.tree = new QTreeWidget(split);
    w_.tree->setObjectName("restore_tree");
    w_.tree->setHeaderLabel(qt_text(view::TREE_HEADER));
    w_.versions = new QTreeWidget(split);
    w_.versions->setObjectName("restore_versions");
    // Version rows have no children, so the expand decoration is turned off.
    w_.versions->setRootIsDecorated(false);
    w_.versions->setUniformRowHeights(true);
    QStringList columns;
    for (const char* column : view::VERSION_COLUMNS) columns << qt_text(column);
    w_.versions->setHeaderLabels(columns);
    // The location, last and longest, takes the width left and loses its middle when short.
    w_.versions->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    w_.versions->header()->setSectionResizeMode(columns.size() - 1, QHeaderView::Stretch);
    w_.versions->setTextElideMode(Qt::ElideMiddle);
    split->setStretchFactor(0, TREE_SHARE);
    split->setStretchFactor(1, VERSIONS_SHARE);
    // Only the ratio of these sizes matters, since the splitter scales them to its width. At a
    // width of 700 the request is 1400 : 3500, which is still 2 : 5.
    split->setSizes({TREE_SHARE * width(), VERSIONS_SHARE * width()});
    return split;
}

QWidget* RestoreWindow::build_version_actions() {
    auto* frame = new QWidget(this);
    QHBoxLayout* row = plain_row(frame);
    w_.open = named_button(view::OPEN_TEXT, "restore_open", frame);
    w_.version_to = named_button(view::RESTORE_VERSION_TO_TEXT, "restore_version_to", frame);
    w_.version_in_place = named_button(view::RESTORE_VERSION_IN_PLACE_TEXT, "restore_version_in_place", frame);
    for (QWidget* button : {w_.open, w_.version_to, w_.version_in_place}) row->addWidget(button);
    row->addStretch(1);
    return frame;
}

QWidget* RestoreWindow::build_folder_actions() {
    auto* frame = new QWidget(this);
    QHBoxLayout* row = plain_row(frame);
    row->addWidget(plain_label(qt_text(view::AS_OF_LABEL), frame));
    // The editor starts at the current time.
    w_.as_of = new QDateTimeEdit(QDateTime::currentDateTime(), frame);
    w_.as_of->setObjectName("restore_as_of_time");
    w_.as_of->setDisplayFormat(qt_text(view::AS_OF_FORMAT));
    w_.as_of->setCalendarPopup(true);
    row->addWidget(w_.as_of);
    w_.folder_as_of = named_button(view::RESTORE_FOLDER_AS_OF_TEXT, "restore_folder_as_of", frame);
    w_.deleted = named_button(view::RESTORE_DELETED_TEXT, "restore_deleted", frame);
    row->addWidget(w_.folder_as_of);
    row->addWidget(w_.deleted);
    row->addStretch(1);
    return frame;
}

QWidget* RestoreWindow::build_job_row() {
    auto* frame = new QWidget(this);
    QHBoxLayout* row = plain_row(frame);
    w_.progress = new QProgressBar(frame);
    w_.progress->setObjectName("restore_progress");
    w_.progress->setTextVisible(false);
    // A range of 0 to 1 at value 0 shows an empty bar until a job reports progress.
    w_.progress->setRange(0, 1);
    w_.progress->setValue(0);
    row->addWidget(w_.progress, 1);
    w_.stop = named_button(view::STOP_TEXT, "restore_stop", frame);
    row->addWidget(w_.stop);
    return frame;
}

// Search text and the deleted-only box refill the tree on every change. A tree selection loads the
// versions, and a version selection updates the buttons.
void RestoreWindow::connect_widgets() {
    connect(w_.search, &QLineEdit::textChanged, this, [this] { fill_tree(); });
    connect(w_.only_deleted, &QCheckBox::toggled, this, [this] { fill_tree(); });
    connect(w_.refresh, &QPushButton::clicked, this, [this] { read_root(); });
    connect(w_.tree, &QTreeWidget::itemSelectionChanged, this, [this] { show_versions(); });
    connect(w_.versions, &QTreeWidget::itemSelectionChanged, this, [this] { update_buttons(); });
    connect(w_.versions, &QTreeWidget::itemDoubleClicked, this, [this] { open_selected_version(); });
    connect(w_.open, &QPushButton::clicked, this, [this] { open_selected_version(); });
    connect(w_.version_to, &QPushButton::clicked, this, [this] { restore_version(false); });
    connect(w_.version_in_place, &QPushButton::clicked, this, [this] { restore_version(true); });
    connect(w_.folder_as_of, &QPushButton::clicked, this, [this] { restore_folder_as_of(); });
    connect(w_.deleted, &QPushButton::clicked, this, [this] { restore_deleted(); });
    // Stop only asks the job to end, so the status shows STOPPING_TEXT until it actually finishes.
    connect(w_.stop, &QPushButton::clicked, this, [this] {
        job_->stop();
        set_status(view::STOPPING_TEXT);
    });
}

}  // namespace tamsel
