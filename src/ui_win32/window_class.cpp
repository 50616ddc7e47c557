/*
 * Registers a window class under the given name, with this module's instance, the arrow cursor,
 * and the given procedure and background. A second registration of the same name fails quietly,
 * and the class registered first stays in use.
 */
#include "ui_win32/window_class.h"

namespace tamsel::win32 {

void register_window_class(const wchar_t* name, WNDPROC procedure, HBRUSH background) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.hbrBackground = background;
    window_class.lpszClassName = name;
    RegisterClassExW(&window_class);
}

}  // namespace tamsel::win32
