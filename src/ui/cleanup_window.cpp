/*
 * Defines the archive cleanup dialog: two spin boxes and two size entries filled from
 * app.cleanup_settings, a warning shown while keep_versions is 0, the app's hold line, a read-only
 * preview, and buttons for preview, clean now and save. Each click reads the fields through
 * cleanup_settings_of and hands the result to an App method; a ValueError from either step appears
 * as a warning box. Preview and clean may run on the window's BackgroundJob. While it runs, every
 * button is disabled and an indefinite bar shows, and the job's on_over callback undoes both.
 */
#include "ui/cleanup_window.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/app.h"
#include "app/cleanup_texts.h"
#include "common/value_error.h"
#include "ui/qt_text.h"
#include "ui/widget_kit.h"
#include "ui/window_job.h"

namespace tamsel {

namespace {

// Reading and removing run on the window's job; closing the window deletes it, which stops the
// job and waits for it.
class CleanupWindow : public QDialog {
public:
    CleanupWindow(QWidget* parent, App& app) : QDialog(parent), app_(app) {
        setWindowTitle(qt_text(CLEANUP_WINDOW_TITLE));
        setAttribute(Qt::WA_DeleteOnClose);
        // Progress counts are ignored here, and the busy state ends in on_over, which runs after
        // every result or failure.
        job_ = window_job(this, [](std::size_t, std::size_t) {}, [this] { set_busy(false); });
        auto* column = new QVBoxLayout(this);
        auto* form = new QFormLayout();
        column->addLayout(form);
        keep_days_ = spin_box(app.cleanup_settings.keep_days, NO_DAY_LIMIT_TEXT);
        keep_versions_ = spin_box(app.cleanup_settings.keep_versions, "");
        max_archive_ = size_entry(app.cleanup_settings.max_archive_bytes);
        reserve_ = size_entry(app.cleanup_settings.reserve_bytes);
        form->addRow(qt_text(KEEP_DAYS_LABEL), keep_days_);
        form->addRow(qt_text(KEEP_VERSIONS_LABEL), keep_versions_);
        form->addRow(qt_text(MAX_ARCHIVE_LABEL), max_archive_);
        form->addRow(qt_text(RESERVE_LABEL), reserve_);
        no_floor_ = wrapped_label(NO_FLOOR_WARNING);
        column->addWidget(no_floor_);
        held_ = wrapped_label("");
        held_->setObjectName("cleanup_hold");
        column->addWidget(held_);
        // Runs before the preview exists, which is fine because it touches only app_ and held_.
        show_hold();
        preview_ = new QPlainTextEdit(this);
        preview_->setReadOnly(true);
        preview_->setObjectName("cleanup_preview");
        column->addWidget(preview_, 1);
        auto* buttons = new QHBoxLayout();
        column->addLayout(buttons);
        add_button(buttons, PREVIEW_BUTTON_TEXT, "cleanup_preview_button", [this](const CleanupSettings& s) {
            app_.preview_cleanup(*job_, s, [this](const std::string& text) { show_answer(text); });
            // The app may answer without starting a job. The busy text is shown only when a job
            // did start, so an immediate answer is not overwritten.
            if (job_->running()) show_work(PREVIEWING_TEXT);
        });
        add_button(buttons, CLEAN_NOW_BUTTON_TEXT, "cleanup_now_button", [this](const CleanupSettings& s) {
            app_.clean_archive_now(*job_, s, [this](const std::string& text) {
                show_answer(text);
                // A clean can change what the app holds back, so the hold line is refreshed along
                // with the answer.
                show_hold();
            });
            if (job_->running()) show_work(CLEANING_TEXT);
        });
        // Save stores the settings in the app and writes the config at once, with no job, so the
        // window never turns busy for it.
        add_button(buttons, SAVE_CLEANUP_BUTTON_TEXT, "cleanup_save_button", [this](const CleanupSettings& s) {
            app_.cleanup_settings = s;
            app_._save_config(true);
        });
        progress_ = new QProgressBar(this);
        progress_->setObjectName("cleanup_progress");
        // A range of 0 to 0 makes the bar an indefinite busy indicator, matching the ignored
        // progress counts.
        progress_->setRange(0, 0);
        progress_->setTextVisible(false);
        progress_->setVisible(false);
        // Added after the buttons with stretch 1, so it fills the rest of the row.
        buttons->addWidget(progress_, 1);
        connect(keep_versions_, &QSpinBox::valueChanged, this, [this](int value) { no_floor_->setVisible(value == 0); });
        // Sets the starting visibility, since valueChanged fires only on later changes.
        no_floor_->setVisible(keep_versions_->value() == 0);
        resize(char_width(this, 60), char_width(this, 40));
    }

private:
    QSpinBox* spin_box(std::int64_t value, const char* zero_text) {
        auto* box = new QSpinBox(this);
        // The minimum 0 displays zero_text in place of the number, so keep_days reads
        // NO_DAY_LIMIT_TEXT at 0.
        box->setRange(0, CLEANUP_COUNT_MAX);
        box->setSpecialValueText(qt_text(zero_text));
        // setValue clamps the narrowed value into 0…CLEANUP_COUNT_MAX.
        box->setValue(static_cast<int>(value));
        return box;
    }
    QLineEdit* size_entry(std::int64_t bytes) {
        auto* entry = new QLineEdit(qt_text(size_setting_text(bytes)), this);
        entry->setPlaceholderText(qt_text(SIZE_HINT));
        return entry;
    }
    QLabel* wrapped_label(const char* text) {
        QLabel* label = plain_label(qt_text(text), this);
        label->setWordWrap(true);
        return label;
    }
    template <typename Action>
    void add_button(QHBoxLayout* row, const char* text, const char* name, Action action) {
        QPushButton* button = plain_button(qt_text(text), this);
        button->setObjectName(name);
        row->addWidget(button);
        buttons_.push_back(button);
        // The action runs with the values read at click time, so edits made after the window
        // opened count without saving.
        connect(button, &QPushButton::clicked, this, [this, action] {
            try {
                action(settings());
            } catch (const ValueError& e) {
                QMessageBox::warning(this, qt_text(CLEANUP_REFUSED_TITLE), qt_text(e.what()));
            }
        });
    }
    CleanupSettings settings() const {
        // The spin boxes go in as ints and the size entries as raw text, to be parsed by
        // cleanup_settings_of.
        return cleanup_settings_of(keep_days_->value(), keep_versions_->value(), max_archive_->text().toStdString(),
                                   reserve_->text().toStdString());
    }
    void show_hold() {
        const std::optional<std::string> hold = app_.cleanup_hold_text();
        held_->setText(qt_text(hold.value_or("")));
        // Hidden when the app reports no hold, so the empty label takes no room.
        held_->setVisible(hold.has_value());
    }
    void show_work(const char* text) {
        preview_->setPlainText(qt_text(text));
        set_busy(true);
    }
    void show_answer(const std::string& text) { preview_->setPlainText(qt_text(text)); }
    void set_busy(bool busy) {
        // Save is disabled too, so settings can't be changed while a preview or clean is running.
        for (QPushButton* button : buttons_) button->setEnabled(!busy);
        progress_->setVisible(busy);
    }

    App& app_;
    std::unique_ptr<BackgroundJob> job_;
    QSpinBox* keep_days_ = nullptr;
    QSpinBox* keep_versions_ = nullptr;
    QLineEdit* max_archive_ = nullptr;
    QLineEdit* reserve_ = nullptr;
    QLabel* no_floor_ = nullptr;
    QLabel* held_ = nullptr;
    QPlainTextEdit* preview_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::vector<QPushButton*> buttons_;
};

}  // namespace

void open_cleanup_window(QWidget* parent, App& app) {
    auto* window = new CleanupWindow(parent, app);
    window->setObjectName("cleanup_window");
    window->show();
}

}  // namespace tamsel
