#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "app/menu_model.h"

namespace tamsel::win32 {

// A native menu bar drawn from `menus`, with the command each item id stands for; the ids count
// up from `first_id`.
struct MenuBar {
    HMENU handle = nullptr;
    std::map<UINT, MenuCommand> commands;
};
MenuBar build_menu_bar(const std::vector<MenuModel>& menus, UINT first_id);

}  // namespace tamsel::win32
