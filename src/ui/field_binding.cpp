/*
 * Each binding goes through follow, which shows the field's current value at once and subscribes a
 * listener for later changes. Two-way bindings also connect the widget's change signal to
 * field.set. A change typed into the widget therefore comes back through the listener, so each
 * show step either compares first or calls a Qt setter that emits nothing when the value is
 * unchanged.
 */
#include "ui/field_binding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>

#include "ui/elided_label.h"
#include "ui/qt_text.h"

namespace tamsel {
namespace {

// Runs `show` with the widget now and on every later change of the field, while the widget lives.
template <class T, class W, class Show>
void follow(Field<T>& field, W* widget, Show show) {
    show(widget, field.get());
    field.subscribe([guard = QPointer<W>(widget), show](const T& value) {
        if (guard) show(guard.data(), value);
    });
}

}  // namespace

void bind_entry(QLineEdit* entry, Field<std::string>& field) {
    follow(field, entry, [](QLineEdit* e, const std::string& value) {
        const QString text = qt_text(value);
        // The user's own typing comes back here; re-setting it would move the cursor.
        if (e->text() != text) e->setText(text);
    });
    // textChanged fires for the setText above too, so a change to the field comes back here as a
    // set of the same text.
    QObject::connect(entry, &QLineEdit::textChanged, entry,
                     [&field](const QString& text) { field.set(text.toStdString()); });
}

void bind_check_box(QCheckBox* box, Field<bool>& field) {
    follow(field, box, [](QCheckBox* b, bool value) { b->setChecked(value); });
    QObject::connect(box, &QCheckBox::toggled, box, [&field](bool on) { field.set(on); });
}

void bind_spin_box(QSpinBox* box, Field<int>& field) {
    follow(field, box, [](QSpinBox* b, int value) { b->setValue(value); });
    QObject::connect(box, &QSpinBox::valueChanged, box, [&field](int value) { field.set(value); });
}

void bind_radio_group(const std::vector<std::pair<QRadioButton*, std::string>>& choices,
                      Field<std::string>& field) {
    // The group takes the first button as its parent, so an empty list has nothing to bind.
    if (choices.empty()) return;
    // Deleted with the first button; the listener's guard on the group then goes quiet.
    auto* group = new QButtonGroup(choices.front().first);
    for (const auto& [button, value] : choices) {
        group->addButton(button);
        // toggled fires for the button turned off as well as the one turned on, and only the one
        // turned on writes.
        QObject::connect(button, &QRadioButton::toggled, button, [&field, value](bool on) {
            if (on) field.set(value);
        });
    }
    // A value that matches no choice leaves every button unchecked. Exclusiveness is restored
    // after the loop, and the group keeps that state until the next click.
    follow(field, group, [choices](QButtonGroup* g, const std::string& value) {
        // An exclusive group can't show "none chosen", which an unknown value needs.
        g->setExclusive(false);
        for (const auto& [button, choice] : choices) button->setChecked(choice == value);
        g->setExclusive(true);
    });
}

void bind_label(QLabel* label, Field<std::string>& field) {
    // Plain text keeps a value that contains markup from being shown as rich text.
    label->setTextFormat(Qt::PlainText);
    follow(field, label, [](QLabel* l, const std::string& value) { l->setText(qt_text(value)); });
}

void bind_elided_label(ElidedLabel* label, Field<std::string>& field) {
    follow(field, label, [](ElidedLabel* l, const std::string& value) { l->set_full_text(qt_text(value)); });
}

void bind_progress(QProgressBar* bar, Field<int>& field) {
    follow(field, bar, [](QProgressBar* b, int value) { b->setValue(value); });
}

void bind_enabled(QWidget* widget, Field<bool>& field) {
    follow(field, widget, [](QWidget* w, bool on) { w->setEnabled(on); });
}

}  // namespace tamsel
