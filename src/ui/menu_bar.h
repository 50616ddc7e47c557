#pragma once

#include <functional>

#include "app/menu_model.h"

class QMenuBar;
class QWidget;

namespace tamsel {

// The menu bar drawn from the core's menu model; each item reports its command.
QMenuBar* build_menu_bar(QWidget* parent, const std::function<void(MenuCommand)>& on_command);

}  // namespace tamsel
