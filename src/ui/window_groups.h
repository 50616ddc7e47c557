#pragma once

#include <string>
#include <vector>

#include "app/field.h"

class QGroupBox;
class QLineEdit;
class QWidget;

namespace tamsel {

class App;

// A path entry that takes drops: the entry, the field it is bound to, its label without colon.
struct PathTarget {
    QLineEdit* entry;
    Field<std::string>* field;
    std::string label;
};

// The four groups of the main window, each bound to the app's fields and operations.
QGroupBox* build_path_group(App& app, QWidget* parent, std::vector<PathTarget>& targets);
QGroupBox* build_rule_group(App& app, QWidget* parent);
QGroupBox* build_schedule_group(App& app, QWidget* parent);
QGroupBox* build_action_group(App& app, QWidget* parent);

}  // namespace tamsel
