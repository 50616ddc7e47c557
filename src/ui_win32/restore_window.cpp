/*
 * Shows the backed-up paths as a tree and the selected path's versions as a list, both drawn from
 * a shared VersionIndex. The buttons are enabled by what the core's view allows for the selection.
 * The tree is rebuilt whole from the index whenever the filters change. Each row's lParam is its
 * position in tree_paths_ and tree_deleted_, which the selection lookup and the custom drawing
 * read back. Changing the tree selection refills the versions, which then refreshes the buttons. A
 * job's progress drives the bar and the status line.
 */
#include "ui_win32/restore_window.h"

#include <commctrl.h>


#include "ui_win32/control_kit.h"
#include "ui_win32/list_view.h"
#include "ui_win32/utf16.h"

namespace tamsel::win32 {

namespace view = archive::view;

namespace {

constexpr int WIDTH = 1120;
constexpr int HEIGHT = 640;
constexpr COLORREF DELETED_COLOUR = RGB(0xB0, 0x30, 0x30);

}  // namespace

RestoreWindow::RestoreWindow(HWND owner, Shell& dialogs)
    : ToolWindow(owner, RESTORE_WINDOW_CLASS, view::WINDOW_TITLE, {WIDTH, HEIGHT}), dialogs_(dialogs) {
    // The first callback receives the job's progress counts; the second runs when a job ends, to
    // reset the bar and the buttons.
    make_job([this](std::size_t done, std::size_t total) { show_progress(done, total); }, [this] { job_over(); });
    build_controls();
    finish_building();
    // No index exists yet, so every action starts out disabled.
    update_buttons();
}

void RestoreWindow::open_root(const std::string& root, const std::string& source) {
    show_raised();
    // The window is raised even while a job runs; only the new read is skipped.
    if (busy()) return;
    root_ = path_from_utf8(root);
    source_ = source;
    set_window_text(w_.root, view::ROOT_LABEL + root);
    read_root();
}

void RestoreWindow::fill_tree() {
    // The selected path is read before the rows are deleted, so the same path can be selected
    // again in the rebuilt tree.
    const std::optional<std::string> selected = selected_path();
    // Redrawing is held off while every row is deleted and inserted again; the two lines after the
    // rebuild turn it back on and repaint.
    SendMessageW(w_.tree, WM_SETREDRAW, FALSE, 0);
    SendMessageW(w_.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    // These three vectors are indexed by the same row number, so they are always cleared and
    // filled together.
    tree_paths_.clear();
    tree_deleted_.clear();
    tree_items_.clear();
    if (index_) {
        const view::TreeFilter filter{SendMessageW(w_.only_deleted, BM_GETCHECK, 0, 0) == BST_CHECKED, window_text(w_.search)};
        view::TreeNode whole = view::build_tree(*index_, filter);
        whole.text = view::WHOLE_BACKUP_TEXT;
        add_tree_item(TVI_ROOT, whole);
        // With a filter or a search, every row is expanded so the matches show; otherwise only row
        // 0, the whole-backup root, is opened.
        const bool expand_all = filter.only_deleted || !filter.search.empty();
        // tree_items_ is filled in insertion order, parents before children, so index 0 is the
        // root row.
        for (std::size_t i = 0; i < tree_items_.size(); ++i) {
            if (expand_all || i == 0) SendMessageW(w_.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(tree_items_[i]));
            if (selected && tree_paths_[i] == *selected) {
                SendMessageW(w_.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(tree_items_[i]));
            }
        }
    }
    SendMessageW(w_.tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(w_.tree, nullptr, TRUE);
    // The selection may have moved or vanished in the rebuild, so the version list is refilled
    // from it.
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
    // The lParam is taken before the push, so it equals this row's index in all three vectors.
    insert.item.lParam = static_cast<LPARAM>(tree_paths_.size());
    tree_paths_.push_back(node.path);
    tree_deleted_.push_back(node.deleted);
    const auto item =
        reinterpret_cast<HTREEITEM>(SendMessageW(w_.tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    tree_items_.push_back(item);
    // Children are added depth-first, each under its own parent's item.
    for (const view::TreeNode& child : node.children) add_tree_item(item, child);
}

void RestoreWindow::show_versions() {
    SendMessageW(w_.versions, LVM_DELETEALLITEMS, 0, 0);
    const std::optional<std::string> path = selected_path();
    // A lookup happens only when an index is loaded and a row is selected; otherwise the list
    // stays empty.
    const archive::VersionIndex::File* file = index_ && path ? index_->find(*path) : nullptr;
    if (file != nullptr) {
        for (const view::VersionRow& version : view::version_rows(file->second)) {
            append_list_row(w_.versions, view::version_cells(version));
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
        // selected_version gives -1 when no version is selected, which becomes nullopt; the third
        // field tells the core whether a source folder is known.
        const view::Selection selection{path, version < 0 ? std::nullopt : std::optional<std::size_t>(version),
                                        !source_.empty()};
        actions = view::restore_actions(*index_, selection);
    }
    const view::WindowButtons buttons = view::window_buttons(actions, busy());
    EnableWindow(w_.open, buttons.open);
    EnableWindow(w_.version_to, buttons.restore.version_to_folder);
    EnableWindow(w_.version_in_place, buttons.restore.version_in_place);
    EnableWindow(w_.folder_as_of, buttons.restore.folder_as_of);
    // The as-of time picker is enabled together with the button that uses it.
    EnableWindow(w_.as_of, buttons.restore.folder_as_of);
    EnableWindow(w_.deleted, buttons.restore.deleted);
    EnableWindow(w_.refresh, buttons.refresh);
    EnableWindow(w_.stop, buttons.stop);
}

// Reading the backup tells no count: the bar then only shows that something runs.
void RestoreWindow::show_progress(std::size_t done, std::size_t total) {
    set_bar(total == 0, done, total);
    // Once a stop has been asked for, the status keeps the stop button's text instead of being
    // overwritten by the counts.
    if (total != 0 && !job().stop_flag()->load()) set_status(view::restoring_text(done, total));
}

void RestoreWindow::set_bar(bool marquee, std::size_t done, std::size_t total) {
    set_marquee(w_.progress, marquee);
    if (marquee) return;
    SendMessageW(w_.progress, PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
    SendMessageW(w_.progress, PBM_SETPOS, static_cast<WPARAM>(done), 0);
}

void RestoreWindow::job_over() {
    // A range of 1 at position 0 leaves an empty, non-moving bar.
    set_bar(false, 0, 1);
    update_buttons();
}

void RestoreWindow::set_status(const std::string& text) { set_window_text(w_.status, text); }

std::optional<std::string> RestoreWindow::selected_path() const {
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(w_.tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    // No caret item, or a failed lookup, gives no path.
    if (item.hItem == nullptr || !SendMessageW(w_.tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {};
    const auto row = static_cast<std::size_t>(item.lParam);
    // A row number outside tree_paths_ also gives no path instead of a read past the end.
    if (row >= tree_paths_.size()) return {};
    return tree_paths_[row];
}

int RestoreWindow::selected_version() const {
    // A start of -1 searches from the first row; the call returns -1 when nothing is selected.
    return static_cast<int>(SendMessageW(w_.versions, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

LRESULT RestoreWindow::on_notify(const NMHDR& header) {
    if (header.hwndFrom == w_.tree) {
        if (header.code == TVN_SELCHANGEDW) show_versions();
        // Other tree notices are answered with 0, after the selection change above has been
        // handled.
        if (header.code != NM_CUSTOMDRAW) return 0;
        const auto& draw = reinterpret_cast<const NMTVCUSTOMDRAW&>(header);
        // Asking for item draw notices at the prepaint stage is what makes the item-stage branch
        // below run.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        const auto row = static_cast<std::size_t>(draw.nmcd.lItemlParam);
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && row < tree_deleted_.size() && tree_deleted_[row]) {
            // The control reads clrText back from this same struct, so the colour is written into
            // it in place.
            const_cast<NMTVCUSTOMDRAW&>(draw).clrText = DELETED_COLOUR;
        }
        return CDRF_DODEFAULT;
    }
    if (header.hwndFrom == w_.versions) {
        if (header.code == LVN_ITEMCHANGED) update_buttons();
        // A double-click goes through open_selected_version, which checks the open button itself.
        if (header.code == NM_DBLCLK) open_selected_version();
    }
    return 0;
}

}  // namespace tamsel::win32
