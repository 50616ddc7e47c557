#pragma once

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

}  // namespace tamsel
