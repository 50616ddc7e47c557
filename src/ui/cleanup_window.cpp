#include "ui/cleanup_window.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/app.h"
#include "app/cleanup_texts.h"
#include "archive/cleanup_rules.h"
#include "common/value_error.h"
#include "ui/qt_text.h"
#include "ui/widget_kit.h"

namespace tamsel {

namespace {

class CleanupWindow : public QDialog {
public:
    CleanupWindow(QWidget* parent, App& app) : QDialog(parent), app_(app) {
        setWindowTitle(qt_text("归档清理"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* column = new QVBoxLayout(this);
        auto* form = new QFormLayout();
        column->addLayout(form);
        keep_days_ = spin_box(app.cleanup_settings.keep_days, "不限");
        keep_versions_ = spin_box(app.cleanup_settings.keep_versions, "");
        max_archive_ = size_entry(app.cleanup_settings.max_archive_bytes);
        reserve_ = size_entry(app.cleanup_settings.reserve_bytes);
        form->addRow(qt_text("保留天数："), keep_days_);
        form->addRow(qt_text("保留版本数："), keep_versions_);
        form->addRow(qt_text("archive 大小上限："), max_archive_);
        form->addRow(qt_text("预留空间："), reserve_);
        no_floor_ = plain_label(qt_text(NO_FLOOR_WARNING), this);
        no_floor_->setWordWrap(true);
        column->addWidget(no_floor_);
        if (const std::optional<std::string> hold = app.cleanup_hold_text()) {
            auto* held = plain_label(qt_text(*hold), this);
            held->setWordWrap(true);
            column->addWidget(held);
        }
        preview_ = new QPlainTextEdit(this);
        preview_->setReadOnly(true);
        preview_->setObjectName("cleanup_preview");
        column->addWidget(preview_, 1);
        auto* buttons = new QHBoxLayout();
        column->addLayout(buttons);
        add_button(buttons, "预览", "cleanup_preview_button", [this](const CleanupSettings& s) {
            preview_->setPlainText(qt_text(app_.preview_cleanup(s)));
        });
        add_button(buttons, "立即清理", "cleanup_now_button", [this](const CleanupSettings& s) {
            preview_->setPlainText(qt_text(app_.clean_archive_now(s)));
        });
        add_button(buttons, "保存设置", "cleanup_save_button", [this](const CleanupSettings& s) {
            app_.cleanup_settings = s;
            app_._save_config(true);
        });
        connect(keep_versions_, &QSpinBox::valueChanged, this, [this](int value) { no_floor_->setVisible(value == 0); });
        no_floor_->setVisible(keep_versions_->value() == 0);
        resize(char_width(this, 60), char_width(this, 40));
    }

private:
    QSpinBox* spin_box(std::int64_t value, const char* zero_text) {
        auto* box = new QSpinBox(this);
        box->setRange(0, 36500);
        box->setSpecialValueText(qt_text(zero_text));
        box->setValue(static_cast<int>(value));
        return box;
    }
    QLineEdit* size_entry(std::int64_t bytes) {
        auto* entry = new QLineEdit(qt_text(size_setting_text(bytes)), this);
        entry->setPlaceholderText(qt_text("不限（如 200G、512M）"));
        return entry;
    }
    template <typename Action>
    void add_button(QHBoxLayout* row, const char* text, const char* name, Action action) {
        QPushButton* button = plain_button(qt_text(text), this);
        button->setObjectName(name);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, action] {
            try {
                action(settings());
            } catch (const ValueError& e) {
                QMessageBox::warning(this, qt_text("提示"), qt_text(e.what()));
            }
        });
    }
    static std::int64_t size_of(const QLineEdit* entry, const char* name) {
        const std::string text = entry->text().trimmed().toStdString();
        return text.empty() ? 0 : archive::parse_size_text(text, name);
    }
    CleanupSettings settings() const {
        return CleanupSettings{keep_days_->value(), keep_versions_->value(), size_of(max_archive_, "archive 大小上限"),
                               size_of(reserve_, "预留空间")};
    }

    App& app_;
    QSpinBox* keep_days_ = nullptr;
    QSpinBox* keep_versions_ = nullptr;
    QLineEdit* max_archive_ = nullptr;
    QLineEdit* reserve_ = nullptr;
    QLabel* no_floor_ = nullptr;
    QPlainTextEdit* preview_ = nullptr;
};

}  // namespace

void open_cleanup_window(QWidget* parent, App& app) {
    auto* window = new CleanupWindow(parent, app);
    window->setObjectName("cleanup_window");
    window->show();
}

}  // namespace tamsel
