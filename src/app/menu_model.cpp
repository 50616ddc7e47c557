#include "app/menu_model.h"

namespace tamsel {

// The static is built once, on the first call, so the returned reference stays valid for the rest
// of the program.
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

}  // namespace tamsel
