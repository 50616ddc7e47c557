#include "ui_win32/restore_window.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "ui_win32/utf16.h"
#include "ui_win32/window_class.h"

namespace tamsel::win32 {

namespace view = archive::view;

namespace {

constexpr DWORD WINDOW_STYLE = WS_OVERLAPPEDWINDOW;
constexpr UINT_PTR JOB_TIMER_ID = 0x7a51;  // the background job's polls, as WM_TIMER
constexpr int WIDTH = 1120;
constexpr int HEIGHT = 640;
constexpr COLORREF DELETED_COLOUR = RGB(0xB0, 0x30, 0x30);

// The window's size for a client area of the given 96-DPI size, centred on `owner`.
RECT centred_frame(HWND owner, HWND window) {
    const UINT dpi = GetDpiForWindow(window);
    RECT frame{0, 0, MulDiv(WIDTH, static_cast<int>(dpi), 96), MulDiv(HEIGHT, static_cast<int>(dpi), 96)};
    AdjustWindowRectExForDpi(&frame, WINDOW_STYLE, FALSE, 0, dpi);
    RECT around{};
    GetWindowRect(owner, &around);
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    const int x = std::max<int>(0, (around.left + around.right - w) / 2);
    const int y = std::max<int>(0, (around.top + around.bottom - h) / 2);
    return {x, y, x + w, y + h};
}

std::wstring cell_text(const std::string& text) { return utf16(text); }

}  // namespace

RestoreWindow::RestoreWindow(HWND owner, Shell& dialogs) : dialogs_(dialogs) {
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES |
                                                      ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    register_window_class(RESTORE_WINDOW_CLASS, window_proc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    window_ = CreateWindowExW(0, RESTORE_WINDOW_CLASS, utf16(view::WINDOW_TITLE).c_str(),
                              WINDOW_STYLE | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr), this);
    fonts_ = std::make_unique<UiFonts>(GetDpiForWindow(window_));
    job_ = std::make_unique<BackgroundJob>(
        [window = window_](bool on) {
            if (on) {
                SetTimer(window, JOB_TIMER_ID, BACKGROUND_JOB_POLL_MS, nullptr);
            } else {
                KillTimer(window, JOB_TIMER_ID);
            }
        },
        [this](std::size_t done, std::size_t total) { show_progress(done, total); }, [this] { job_over(); });
    build_controls();
    const RECT frame = centred_frame(owner, window_);
    SetWindowPos(window_, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    update_buttons();
}

// The job is stopped and waited for before the controls it reports to go.
RestoreWindow::~RestoreWindow() {
    job_.reset();
    if (window_ != nullptr) DestroyWindow(window_);
}

void RestoreWindow::open_root(const std::string& root, const std::string& source) {
    ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window_);
    BringWindowToTop(window_);
    if (busy()) return;
    root_ = path_from_utf8(root);
    source_ = source;
    set_window_text(w_.root, view::ROOT_LABEL + root);
    read_root();
}

HWND RestoreWindow::control(const std::string& name) const {
    const auto found = names_.find(name);
    return found == names_.end() ? nullptr : found->second;
}

HWND RestoreWindow::add_control(const wchar_t* window_class, std::string_view text, DWORD style, DWORD ex_style,
                                FontRole role) {
    const int id = next_id_++;
    const HWND control =
        CreateWindowExW(ex_style, window_class, utf16(text).c_str(), style, 0, 0, 0, 0, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->get(role)), FALSE);
    controls_.emplace_back(control, role);
    return control;
}

void RestoreWindow::on_command(HWND control, std::function<void(WORD)> handler) {
    commands_[GetDlgCtrlID(control)] = std::move(handler);
}

void RestoreWindow::set_name(HWND control, std::string name) { names_[std::move(name)] = control; }

void RestoreWindow::fill_tree() {
    const std::optional<std::string> selected = selected_path();
    SendMessageW(w_.tree, WM_SETREDRAW, FALSE, 0);
    SendMessageW(w_.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    tree_paths_.clear();
    tree_deleted_.clear();
    tree_items_.clear();
    if (index_) {
        const view::TreeFilter filter{SendMessageW(w_.only_deleted, BM_GETCHECK, 0, 0) == BST_CHECKED, window_text(w_.search)};
        view::TreeNode whole = view::build_tree(*index_, filter);
        whole.text = view::WHOLE_BACKUP_TEXT;
        add_tree_item(TVI_ROOT, whole);
        const bool expand_all = filter.only_deleted || !filter.search.empty();
        for (std::size_t i = 0; i < tree_items_.size(); ++i) {
            if (expand_all || i == 0) SendMessageW(w_.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(tree_items_[i]));
            if (selected && tree_paths_[i] == *selected) {
                SendMessageW(w_.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(tree_items_[i]));
            }
        }
    }
    SendMessageW(w_.tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(w_.tree, nullptr, TRUE);
    show_versions();
}

// The row of `node` under `parent`, and the rows of everything below it.
void RestoreWindow::add_tree_item(HTREEITEM parent, const view::TreeNode& node) {
    const std::wstring text = utf16(node.text);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.lParam = static_cast<LPARAM>(tree_paths_.size());
    tree_paths_.push_back(node.path);
    tree_deleted_.push_back(node.deleted);
    const auto item =
        reinterpret_cast<HTREEITEM>(SendMessageW(w_.tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    tree_items_.push_back(item);
    for (const view::TreeNode& child : node.children) add_tree_item(item, child);
}

void RestoreWindow::show_versions() {
    SendMessageW(w_.versions, LVM_DELETEALLITEMS, 0, 0);
    const std::optional<std::string> path = selected_path();
    const archive::VersionIndex::File* file = index_ && path ? index_->find(*path) : nullptr;
    if (file != nullptr) {
        int row = 0;
        for (const view::VersionRow& version : view::version_rows(file->second)) {
            int column = 0;
            for (const std::string& cell : view::version_cells(version)) {
                std::wstring text = cell_text(cell);
                LVITEMW item{};
                item.mask = LVIF_TEXT;
                item.iItem = row;
                item.iSubItem = column;
                item.pszText = text.data();
                SendMessageW(w_.versions, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, row,
                             reinterpret_cast<LPARAM>(&item));
                ++column;
            }
            ++row;
        }
    }
    fit_version_columns();
    update_buttons();
}

void RestoreWindow::update_buttons() {
    view::RestoreActions actions;
    const std::optional<std::string> path = selected_path();
    if (index_ && path) {
        const int version = selected_version();
        const view::Selection selection{path, version < 0 ? std::nullopt : std::optional<std::size_t>(version),
                                        !source_.empty()};
        actions = view::restore_actions(*index_, selection);
    }
    const view::WindowButtons buttons = view::window_buttons(actions, busy());
    EnableWindow(w_.open, buttons.open);
    EnableWindow(w_.version_to, buttons.restore.version_to_folder);
    EnableWindow(w_.version_in_place, buttons.restore.version_in_place);
    EnableWindow(w_.folder_as_of, buttons.restore.folder_as_of);
    EnableWindow(w_.as_of, buttons.restore.folder_as_of);
    EnableWindow(w_.deleted, buttons.restore.deleted);
    EnableWindow(w_.refresh, buttons.refresh);
    EnableWindow(w_.stop, buttons.stop);
}

// Reading the backup tells no count: the bar then only shows that something runs.
void RestoreWindow::show_progress(std::size_t done, std::size_t total) {
    set_bar(total == 0, done, total);
    if (total != 0 && !job_->stop_flag()->load()) set_status(view::restoring_text(done, total));
}

void RestoreWindow::set_bar(bool marquee, std::size_t done, std::size_t total) {
    const LONG_PTR style = GetWindowLongPtrW(w_.progress, GWL_STYLE);
    if (((style & PBS_MARQUEE) != 0) != marquee) {
        SetWindowLongPtrW(w_.progress, GWL_STYLE, marquee ? style | PBS_MARQUEE : style & ~PBS_MARQUEE);
        SendMessageW(w_.progress, PBM_SETMARQUEE, marquee, 0);
    }
    if (marquee) return;
    SendMessageW(w_.progress, PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
    SendMessageW(w_.progress, PBM_SETPOS, static_cast<WPARAM>(done), 0);
}

void RestoreWindow::job_over() {
    set_bar(false, 0, 1);
    update_buttons();
}

void RestoreWindow::set_status(const std::string& text) { set_window_text(w_.status, text); }

std::optional<std::string> RestoreWindow::selected_path() const {
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(w_.tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (item.hItem == nullptr || !SendMessageW(w_.tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {};
    const auto row = static_cast<std::size_t>(item.lParam);
    if (row >= tree_paths_.size()) return {};
    return tree_paths_[row];
}

int RestoreWindow::selected_version() const {
    return static_cast<int>(SendMessageW(w_.versions, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

LRESULT RestoreWindow::on_notify(const NMHDR& header) {
    if (header.hwndFrom == w_.tree) {
        if (header.code == TVN_SELCHANGEDW) show_versions();
        if (header.code != NM_CUSTOMDRAW) return 0;
        const auto& draw = reinterpret_cast<const NMTVCUSTOMDRAW&>(header);
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        const auto row = static_cast<std::size_t>(draw.nmcd.lItemlParam);
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && row < tree_deleted_.size() && tree_deleted_[row]) {
            const_cast<NMTVCUSTOMDRAW&>(draw).clrText = DELETED_COLOUR;
        }
        return CDRF_DODEFAULT;
    }
    if (header.hwndFrom == w_.versions) {
        if (header.code == LVN_ITEMCHANGED) update_buttons();
        if (header.code == NM_DBLCLK) open_selected_version();
    }
    return 0;
}

void RestoreWindow::on_dpi_changed(UINT dpi, const RECT& suggested) {
    auto fonts = std::make_unique<UiFonts>(dpi);
    for (const auto& [control, role] : controls_) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts->get(role)), FALSE);
    }
    fonts_ = std::move(fonts);
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    lay_out();
}

LRESULT CALLBACK RestoreWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = window_object<RestoreWindow>(window, message, lparam);
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    if (message == WM_NCCREATE) self->window_ = window;
    return self->handle(message, wparam, lparam);
}

LRESULT RestoreWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND: {
        const auto found = commands_.find(LOWORD(wparam));
        if (lparam != 0 && found != commands_.end()) found->second(HIWORD(wparam));
        return 0;
    }
    case WM_NOTIFY:
        return on_notify(*reinterpret_cast<const NMHDR*>(lparam));
    case WM_TIMER:
        if (wparam == JOB_TIMER_ID) job_->poll();
        return 0;
    case WM_SIZE:
        if (wparam != SIZE_MINIMIZED) lay_out();
        return 0;
    case WM_DPICHANGED:
        on_dpi_changed(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
        return 0;
    case WM_CLOSE:
        // A job keeps running after the window is closed only until it sees the stop.
        if (busy()) job_->stop();
        ShowWindow(window_, SW_HIDE);
        return 0;
    case WM_NCDESTROY: {
        const HWND window = std::exchange(window_, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wparam, lparam);
    }
    default:
        return DefWindowProcW(window_, message, wparam, lparam);
    }
}

}  // namespace tamsel::win32
