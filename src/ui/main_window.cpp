/*
 * Carries out the app's Shell requests in a Qt window: sizing, styling, groups in a scroll area
 * under a menu bar, dialogs, field focus, showing and hiding. build_ui stores the app and fills
 * path_targets_, which build_optional_dnd later turns into drop targets, so build_ui must run
 * first. Every show or hide the app asks for sets placed_by_app_, which stops show_at_start from
 * undoing it. destroy sets destroyed_, so the next close is accepted and the loop quits instead of
 * the close going to the app.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWindow>

#include <map>

#include "app/app.h"
#include "ui/cleanup_window.h"
#include "ui/equal_extra_row.h"
#include "ui/menu_bar.h"
#include "ui/path_drop_filter.h"
#include "ui/qt_text.h"
#include "ui/restore_window.h"
#include "ui/run_history_window.h"
#include "ui/window_placement.h"

namespace tamsel {
namespace {

constexpr int FONT_POINTS = 10;
constexpr int OUTER_PAD_X = 14;
constexpr int OUTER_PAD_Y = 12;
constexpr int GROUP_GAP = 10;
constexpr int MIDDLE_GAP = 8;  // on each side of the line between the two middle groups

#ifdef Q_OS_WIN
constexpr const char* NATIVE_STYLE = "windowsvista";
#else
constexpr const char* NATIVE_STYLE = "Fusion";
#endif

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {}

void MainWindow::configure_window(const std::string& title, int width, int height, int min_width, int min_height) {
    setWindowTitle(qt_text(title));
    setMinimumSize(min_width, min_height);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the requested size itself serves as the available area, placed at
    // the origin.
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, width, height);
    const QRect place = initial_window_geometry(available, {width, height}, {min_width, min_height});
    resize(place.size());
    move(place.topLeft());
}

void MainWindow::init_style() {
    QFont font = QApplication::font();
    font.setPointSize(FONT_POINTS);
    QApplication::setFont(font);
    // A missing style leaves Qt's default in place, silently.
    if (QStyle* style = QStyleFactory::create(NATIVE_STYLE)) QApplication::setStyle(style);
}

// The groups sit in a scroll area: a window smaller than their natural size scrolls instead of
// squeezing them over each other.
void MainWindow::build_ui(App& app) {
    app_ = &app;
    auto* groups = new QWidget;
    auto* column = new QVBoxLayout(groups);
    column->setContentsMargins(OUTER_PAD_X, OUTER_PAD_Y, OUTER_PAD_X, OUTER_PAD_Y);
    column->setSpacing(GROUP_GAP);
    column->addWidget(build_path_group(app, groups, path_targets_));
    // Twice MIDDLE_GAP, 16 in all, so each middle group gets 8 on its side of the line.
    auto* middle = new EqualExtraRow(2 * MIDDLE_GAP);
    middle->addWidget(build_rule_group(app, groups));
    middle->addWidget(build_schedule_group(app, groups));
    column->addLayout(middle);
    column->addWidget(build_action_group(app, groups));
    column->addSpacing(GROUP_GAP);
    // Extra height stays empty below the last group.
    column->addStretch(1);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("groups_scroll");
    scroll_->setFrameShape(QFrame::NoFrame);
    // Resizable so the groups widen with the viewport and only scroll when it is smaller than they
    // need.
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(groups);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The menu bar goes in the layout's menu-bar slot above the scroll area, so it does not scroll
    // away.
    outer->setMenuBar(build_menu_bar(this, [&app](MenuCommand command) { app.on_menu(command); }));
    outer->addWidget(scroll_);
}

bool MainWindow::build_optional_dnd(App& app) {
    // Uses the targets build_ui collected; an empty list installs nothing, and the result is true
    // either way.
    for (const PathTarget& target : path_targets_) install_path_drop(target, app);
    return true;
}

void MainWindow::show_warning(const std::string& title, const std::string& text) {
    QMessageBox::warning(this, qt_text(title), qt_text(text));
}

void MainWindow::show_info(const std::string& title, const std::string& text) {
    QMessageBox::information(this, qt_text(title), qt_text(text));
}

void MainWindow::open_tool_window(MenuCommand command) {
    switch (command) {
        // Every tool window needs app_, which only build_ui sets.
        case MenuCommand::Restore: return open_restore_window(*this, *app_);
        case MenuCommand::Cleanup: return open_cleanup_window(this, *app_);
        case MenuCommand::History: return open_run_history_window(this, *app_);
        // About opens nothing here.
        case MenuCommand::About: return;
    }
}

bool MainWindow::ask_yes_no(const std::string& title, const std::string& text) {
    return QMessageBox::question(this, qt_text(title), qt_text(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::string MainWindow::choose_folder(const std::string& title, const std::string& start_folder) {
    const QString folder = QFileDialog::getExistingDirectory(this, qt_text(title), qt_text(start_folder));
    // Cancel gives an empty string; a chosen folder comes back with the platform's own separators.
    return folder.isEmpty() ? std::string() : QDir::toNativeSeparators(folder).toStdString();
}

void MainWindow::focus_field(FieldId field) {
    // Maps each field to the object name its entry was given when built; at() throws for a field
    // not listed.
    static const std::map<FieldId, const char*> entries = {
        {FieldId::Time1, "time_entry_0"},   {FieldId::Time2, "time_entry_1"}, {FieldId::Time3, "time_entry_2"},
        {FieldId::Interval, "interval_entry"}, {FieldId::Delay, "delay_entry"},
        {FieldId::CheckInterval, "check_interval_entry"},
    };
    auto* entry = findChild<QLineEdit*>(entries.at(field));
    if (entry == nullptr) return;
    // Scrolls first, so a window smaller than the groups still shows the entry taking focus.
    scroll_->ensureWidgetVisible(entry);
    entry->setFocus(Qt::OtherFocusReason);
    // With all text selected, typing replaces the whole value.
    entry->selectAll();
}

void MainWindow::withdraw() {
    // From here on show_at_start leaves the window as the app placed it.
    placed_by_app_ = true;
    hide();
}

void MainWindow::minimise() {
    placed_by_app_ = true;
    showMinimized();
}

void MainWindow::show_normal() {
    placed_by_app_ = true;
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::set_stay_on_top(bool on) {
    // Told to the window system directly: changing the widget's flags would re-create the
    // window and make it flicker.
    const Qt::WindowFlags flags = on ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint;
    overrideWindowFlags(flags);
    // Before the window first appears there is no handle; the overridden flags then apply when it
    // is created.
    if (QWindow* window = windowHandle()) window->setFlags(flags);
}

void MainWindow::destroy() {
    placed_by_app_ = true;
    destroyed_ = true;
    hide();
    // quit makes QApplication::exec in main return once control is back in the event loop.
    QCoreApplication::quit();
}

void MainWindow::show_at_start() {
    if (!placed_by_app_) show();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A user's close goes to the app to decide, and the window itself stays open unless destroy
    // ran first.
    if (!destroyed_ && app_ != nullptr) app_->on_close();
    if (destroyed_) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace tamsel
