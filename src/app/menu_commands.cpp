/*
 * About opens an info box directly; every other command opens its tool window through the shell.
 */
#include "app/app.h"
#include "app/product.h"

namespace tamsel {

void App::on_menu(MenuCommand command) {
    if (command == MenuCommand::About) {
        shell_.show_info("关于", about_text());
        return;
    }
    shell_.open_tool_window(command);
}

}  // namespace tamsel
