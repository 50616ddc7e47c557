#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tamsel {

// What a menu item asks for; both desktop shells draw the same menus from this model.
enum class MenuCommand { Restore, Cleanup, History, About };

struct MenuItemModel {
    MenuCommand command;
    std::string text;
};

struct MenuModel {
    std::string title;
    std::vector<MenuItemModel> items;
};

// The window's menu bar, its menus left to right.
const std::vector<MenuModel>& menu_bar_model();

// The menus with only the items a shell can carry out; a menu left without items goes too.
std::vector<MenuModel> menus_offering(const std::vector<MenuModel>& menus,
                                      const std::function<bool(MenuCommand)>& offered);

}  // namespace tamsel
