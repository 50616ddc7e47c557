/*
 * Builds a native menu bar with one popup per model menu and one string item per model item. Item
 * ids count up from first_id across all the menus. Each id's command is recorded so a WM_COMMAND
 * id can be mapped back to it.
 */
#include "ui_win32/menu_bar.h"

#include "ui_win32/utf16.h"

namespace tamsel::win32 {

MenuBar build_menu_bar(const std::vector<MenuModel>& menus, UINT first_id) {
    MenuBar bar{CreateMenu(), {}};
    UINT id = first_id;
    for (const MenuModel& menu : menus) {
        const HMENU popup = CreatePopupMenu();
        for (const MenuItemModel& item : menu.items) {
            AppendMenuW(popup, MF_STRING, id, utf16(item.text).c_str());
            bar.commands.emplace(id++, item.command);
        }
        AppendMenuW(bar.handle, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), utf16(menu.title).c_str());
    }
    return bar;
}

}  // namespace tamsel::win32
