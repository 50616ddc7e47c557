/*
 * Checks that menus_offering filters the menu bar model by a predicate on commands. It keeps the
 * offered items in model order and drops any menu left with none. outline flattens each menu to
 * one line, so that a whole case compares as a list of strings.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/menu_model.h"

namespace tamsel {
namespace {

// Each menu as "title: item, item".
std::vector<std::string> outline(const std::vector<MenuModel>& menus) {
    std::vector<std::string> lines;
    for (const MenuModel& menu : menus) {
        std::string line = menu.title + ":";
        for (const MenuItemModel& item : menu.items) line += " " + item.text;
        lines.push_back(line);
    }
    return lines;
}

TEST(MenusOffering, KeepsOfferedItemsInOrderAndDropsMenusLeftEmpty) {
    const struct {
        const char* name;
        std::set<MenuCommand> offered;
        std::vector<std::string> expected;
    } cases[] = {
        {"everything", {MenuCommand::Restore, MenuCommand::Cleanup, MenuCommand::History, MenuCommand::About},
         {"工具: 版本与恢复… 归档清理… 运行记录…", "帮助: 关于"}},
        {"one tool", {MenuCommand::History, MenuCommand::About}, {"工具: 运行记录…", "帮助: 关于"}},
        {"no tool: the tools menu goes", {MenuCommand::About}, {"帮助: 关于"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        // Each case passes its own set through the predicate. With nothing offered, no menu
        // remains at all.
        const auto menus = menus_offering(menu_bar_model(), [&](MenuCommand command) { return c.offered.contains(command); });
        EXPECT_EQ(outline(menus), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace tamsel
