#pragma once

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "archive/restore_orders.h"
#include "archive/version_index.h"
#include "ui/restore_dialogs.h"

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace tamsel {

class App;
class BackgroundJob;

inline constexpr const char* RESTORE_WINDOW_NAME = "restore_window";

// The "版本与恢复" window. It draws what the core's restore view gives it and forwards the
// user's choices; reading the backup, restoring and copying a version to open run as
// background jobs, one at a time, while the main window stays usable.
class RestoreWindow : public QWidget {
    Q_OBJECT

public:
    // Without `dialogs`, the Qt ones.
    explicit RestoreWindow(QWidget* parent, std::unique_ptr<RestoreDialogs> dialogs = nullptr);
    ~RestoreWindow() override;

    // Reads the backup root again (`source` is the folder "原位置" means); a root that is not
    // set or can't be read is told in the window. Ignored while a job runs.
    void open_root(const std::string& root, const std::string& source);
    bool busy() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Widgets {
        QLabel* root = nullptr;
        QLineEdit* search = nullptr;
        QCheckBox* only_deleted = nullptr;
        QPushButton* refresh = nullptr;
        QTreeWidget* tree = nullptr;
        QTreeWidget* versions = nullptr;
        QPushButton* open = nullptr;
        QPushButton* version_to = nullptr;
        QPushButton* version_in_place = nullptr;
        QDateTimeEdit* as_of = nullptr;
        QPushButton* folder_as_of = nullptr;
        QPushButton* deleted = nullptr;
        QProgressBar* progress = nullptr;
        QPushButton* stop = nullptr;
        QLabel* status = nullptr;
    };

    // restore_window_layout.cpp
    void build_widgets();
    QWidget* build_filter_row();
    QWidget* build_lists();
    QWidget* build_version_actions();
    QWidget* build_folder_actions();
    QWidget* build_job_row();
    void connect_widgets();

    // restore_window.cpp
    void fill_tree();
    void show_versions();
    void update_buttons();
    void show_progress(std::size_t done, std::size_t total);
    void job_over();
    void set_status(const std::string& text);
    std::string selected_path() const;
    int selected_version() const;

    // restore_window_jobs.cpp
    void read_root();
    void open_selected_version();
    void restore_version(bool in_place);
    void restore_folder_as_of();
    void restore_deleted();
    void run_restore(archive::RestoreOrder order);

    std::unique_ptr<RestoreDialogs> dialogs_;
    Widgets w_;
    std::filesystem::path root_;
    std::string source_;
    std::shared_ptr<const archive::VersionIndex> index_;
    // Last, so a running job is stopped and waited for before anything it may use goes.
    std::unique_ptr<BackgroundJob> job_;
};

// Opens the window over `main_window`, or brings it forward, reading the backup root the app's
// form holds.
void open_restore_window(QWidget& main_window, App& app);

}  // namespace tamsel
