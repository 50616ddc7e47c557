#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace tamsel::win32 {

enum class FontRole { Normal, Bold };

// What a group builder needs of the window it fills: child controls with their own command
// ids and fonts, a handler per control's notifications, and names the tests find them by.
class ControlHost {
public:
    virtual ~ControlHost() = default;
    virtual HWND add_control(const wchar_t* window_class, std::string_view text, DWORD style, DWORD ex_style = 0,
                             FontRole role = FontRole::Normal) = 0;
    // `handler` gets the notification code of each WM_COMMAND from the control.
    virtual void on_command(HWND control, std::function<void(WORD)> handler) = 0;
    virtual void set_name(HWND control, std::string name) = 0;
};

}  // namespace tamsel::win32
