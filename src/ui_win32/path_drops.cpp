/*
 * Lets path entries take files dragged from the shell. install_path_drop subclasses an entry with
 * a heap DropTarget that holds its target and the app. entry_proc turns WM_DROPFILES into the
 * dropped paths and hands them to App::on_drop_items. The DropTarget is freed when the entry is
 * destroyed.
 */
#include "ui_win32/path_drops.h"

#include <commctrl.h>

#include <memory>

#include "app/app.h"
#include "ui_win32/utf16.h"

namespace tamsel::win32 {
namespace {

constexpr UINT_PTR SUBCLASS_ID = 1;

struct DropTarget {
    PathTarget target;
    App* app;
};

LRESULT CALLBACK entry_proc(HWND entry, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
    auto* drop_target = reinterpret_cast<DropTarget*>(data);
    switch (message) {
    case WM_DROPFILES: {
        const auto drop = reinterpret_cast<HDROP>(wparam);
        const std::vector<std::string> paths = dropped_paths(drop);
        // The drop handle is released once the paths are copied out, before the app is called.
        DragFinish(drop);
        drop_target->app->on_drop_items(paths, *drop_target->target.field, drop_target->target.label);
        return 0;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(entry, entry_proc, SUBCLASS_ID);
        delete drop_target;
        break;
    default:
        break;
    }
    return DefSubclassProc(entry, message, wparam, lparam);
}

}  // namespace

std::vector<std::string> dropped_paths(HDROP drop) {
    std::vector<std::string> paths;
    // Index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length query leaves out the terminator, so one more character is allocated. Resizing
        // to the copied count then drops the terminator.
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(utf8(path));
    }
    return paths;
}

void install_path_drop(const PathTarget& target, App& app) {
    auto drop_target = std::make_unique<DropTarget>(DropTarget{target, &app});
    // If subclassing fails, the unique_ptr frees the target and the entry never accepts drops.
    if (!SetWindowSubclass(target.edit, entry_proc, SUBCLASS_ID, reinterpret_cast<DWORD_PTR>(drop_target.get()))) return;
    drop_target.release();  // the entry owns it now, until WM_NCDESTROY
    DragAcceptFiles(target.edit, TRUE);
}

}  // namespace tamsel::win32
