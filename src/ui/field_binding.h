#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/field.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace tamsel {

class ElidedLabel;

// Two-way bindings between widgets and the app's fields. A field may outlive its widget and
// the other way round: listeners hold guarded widget pointers and go quiet once the widget is
// gone; the widget's own signals end with the widget.

void bind_entry(QLineEdit* entry, Field<std::string>& field);
void bind_check_box(QCheckBox* box, Field<bool>& field);
void bind_spin_box(QSpinBox* box, Field<int>& field);
// Each button stands for one value of the field; choosing it writes that value.
void bind_radio_group(const std::vector<std::pair<QRadioButton*, std::string>>& choices,
                      Field<std::string>& field);

// One-way: the widget shows the field.
void bind_label(QLabel* label, Field<std::string>& field);
void bind_elided_label(ElidedLabel* label, Field<std::string>& field);
void bind_progress(QProgressBar* bar, Field<int>& field);
void bind_enabled(QWidget* widget, Field<bool>& field);

}  // namespace tamsel
