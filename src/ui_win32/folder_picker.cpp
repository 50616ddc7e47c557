/*
 * Shows the shell's folder-open dialog and returns the picked folder's file-system path in UTF-8,
 * or an empty string when creation, showing or reading the result fails. COM objects are held by a
 * unique_ptr whose deleter calls Release, so every early return gives their references back.
 */
#include "ui_win32/folder_picker.h"

#include <shobjidl.h>

#include <memory>

#include "ui_win32/utf16.h"

namespace tamsel::win32 {
namespace {

struct ComRelease {
    // Deleter for ComPtr: releases the COM reference the pointer adopted instead of deleting the
    // object.
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class T>
using ComPtr = std::unique_ptr<T, ComRelease>;

template <class T>
ComPtr<T> adopt(T* object) {
    return ComPtr<T>(object);
}

// The picker opens at the field's folder when there is one; anything else leaves it where
// it would open by itself.
void start_at(IFileOpenDialog& dialog, const std::string& start) {
    if (start.empty()) return;
    const std::wstring path = utf16(start);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing path or a path to a file leaves the dialog's own starting folder.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    IShellItem* folder = nullptr;
    if (FAILED(SHCreateItemFromParsingName(path.c_str(), nullptr, IID_PPV_ARGS(&folder)))) return;
    // Owns the item so its reference is released when this function returns, after SetFolder has
    // used it.
    const auto owned = adopt(folder);
    dialog.SetFolder(folder);
}

std::string chosen_path(IFileOpenDialog& dialog) {
    IShellItem* item = nullptr;
    if (FAILED(dialog.GetResult(&item))) return {};
    const auto owned = adopt(item);
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) return {};
    std::string text = utf8(path);
    // The shell allocates the path with the COM task allocator, so it is freed here once copied to
    // UTF-8.
    CoTaskMemFree(path);
    return text;
}

}  // namespace

std::string pick_folder(HWND owner, const std::string& title, const std::string& start) {
    IFileOpenDialog* raw = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&raw)))) return {};
    const auto dialog = adopt(raw);
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // Keeps the dialog's existing options and adds folder picking, file-system paths only, and a
    // path that must exist.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(utf16(title).c_str());
    start_at(*dialog, start);
    if (FAILED(dialog->Show(owner))) return {};  // cancelled, among others
    return chosen_path(*dialog);
}

}  // namespace tamsel::win32
