#pragma once

#include <windows.h>

namespace tamsel::win32 {

// Registers a window class of this program; registering it again is harmless.
void register_window_class(const wchar_t* name, WNDPROC procedure, HBRUSH background = nullptr);

// The object a window was created for (the creation parameter), kept with the window from
// WM_NCCREATE on; null before that.
template <class T>
T* window_object(HWND window, UINT message, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    }
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace tamsel::win32
