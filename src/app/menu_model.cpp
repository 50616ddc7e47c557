#include "app/menu_model.h"

#include <utility>

namespace tamsel {

const std::vector<MenuModel>& menu_bar_model() {
    static const std::vector<MenuModel> menus = {
        {"工具",
         {{MenuCommand::Restore, "版本与恢复…"},
          {MenuCommand::Cleanup, "归档清理…"},
          {MenuCommand::History, "运行记录…"}}},
        {"帮助", {{MenuCommand::About, "关于"}}},
    };
    return menus;
}

std::vector<MenuModel> menus_offering(const std::vector<MenuModel>& menus,
                                      const std::function<bool(MenuCommand)>& offered) {
    std::vector<MenuModel> kept;
    for (const MenuModel& menu : menus) {
        MenuModel shown{menu.title, {}};
        for (const MenuItemModel& item : menu.items) {
            if (offered(item.command)) shown.items.push_back(item);
        }
        if (!shown.items.empty()) kept.push_back(std::move(shown));
    }
    return kept;
}

}  // namespace tamsel
