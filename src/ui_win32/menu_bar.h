#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "app/menu_model.h"

namespace tamsel::win32 {

// What this shell can carry out of the core's menus: 帮助 → 关于, which needs no window of its
// own, and 工具 → 版本与恢复; the other tool windows are not built here yet, so their items are
// left out rather than shown dead.
bool win32_offers(MenuCommand command);

// A native menu bar drawn from `menus`, with the command each item id stands for; the ids count
// up from `first_id`.
struct MenuBar {
    HMENU handle = nullptr;
    std::map<UINT, MenuCommand> commands;
};
MenuBar build_menu_bar(const std::vector<MenuModel>& menus, UINT first_id);

}  // namespace tamsel::win32
