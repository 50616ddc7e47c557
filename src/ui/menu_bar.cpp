/*
 * Builds the menu bar from menu_bar_model: one menu per model entry and one action per item, each
 * calling on_command with its item's command.
 */
#include "ui/menu_bar.h"

#include <QMenuBar>

#include "ui/qt_text.h"

namespace tamsel {

QMenuBar* build_menu_bar(QWidget* parent, const std::function<void(MenuCommand)>& on_command) {
    auto* bar = new QMenuBar(parent);
    bar->setObjectName("menu_bar");
    for (const MenuModel& menu_model : menu_bar_model()) {
        QMenu* menu = bar->addMenu(qt_text(menu_model.title));
        for (const MenuItemModel& item : menu_model.items) {
            QAction* action = menu->addAction(qt_text(item.text));
            // The object name carries the command's number, e.g. menu_command_3 for value 3, so an
            // action can be found by name.
            action->setObjectName(QStringLiteral("menu_command_%1").arg(static_cast<int>(item.command)));
            QObject::connect(action, &QAction::triggered, bar, [on_command, command = item.command] { on_command(command); });
        }
    }
    return bar;
}

}  // namespace tamsel
