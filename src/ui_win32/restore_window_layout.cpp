// The controls of the "版本与恢复" window and where they sit: the root and the filters on top,
// the tree and the version list sharing the room left, the actions, progress and status below.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "archive/restore_view.h"
#include "ui_win32/control_kit.h"
#include "ui_win32/list_view.h"
#include "ui_win32/restore_window.h"
#include "ui_win32/utf16.h"

namespace tamsel::win32 {

namespace view = archive::view;

namespace {

constexpr int GAP = 8;
constexpr int SEARCH_CHARS = 28;
// The tree gets 2 parts of the width and the version list 5.
constexpr int TREE_SHARE = 2;  // of the width, against the version list's
constexpr int VERSIONS_SHARE = 5;
constexpr int HEADER_GAP = 4;
// The quoted separators make the picker show the same "yyyy-MM-dd HH:mm:ss" shape that
// picked_time_text writes and the core reads.
constexpr const wchar_t* AS_OF_PICTURE = L"yyyy'-'MM'-'dd' 'HH':'mm':'ss";
constexpr const char* AS_OF_SAMPLE = "0000-00-00 00:00:00";

const std::vector<std::string>& version_columns() {
    // Built once and shared, so adding the columns and later fitting them use the same titles.
    static const std::vector<std::string> titles(std::begin(view::VERSION_COLUMNS), std::end(view::VERSION_COLUMNS));
    return titles;
}

// Names a control and passes it on, so it can wrap a constructor call in one expression.
Control named(ControlHost& host, Control control, const char* name) {
    host.set_name(control.hwnd, name);
    return control;
}

}  // namespace

void RestoreWindow::build_controls() {
    ControlHost& host = *this;
    // Every push button here is named and sized to its text, with 0 given for the width.
    const auto button = [&](const char* text, const char* name, std::function<void()> on_click) {
        return named(host, push_button(host, text, 0, std::move(on_click)), name);
    };
    const Control root = named(host, value_label(host, LabelLook::Plain, true), "restore_root");
    const Control search_label = plain_label(host, view::SEARCH_LABEL);
    const Control search = named(host, edit_box(host, SEARCH_CHARS), "restore_search");
    // The wide-string temporary lives until the end of the statement, so its pointer stays valid
    // for this call; TRUE keeps the hint shown while the box has focus.
    SendMessageW(search.hwnd, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(utf16(view::SEARCH_HINT).c_str()));
    host.on_command(search.hwnd, [this](WORD code) {
        // Every edit rebuilds the tree, so the search filters as the user types.
        if (code == EN_CHANGE) fill_tree();
    });
    const Control only_deleted = named(host, check_box(host, view::ONLY_DELETED_TEXT), "restore_only_deleted");
    host.on_command(only_deleted.hwnd, [this](WORD code) {
        if (code == BN_CLICKED) fill_tree();
    });
    const Control refresh = button(view::REFRESH_TEXT, "restore_refresh", [this] { read_root(); });
    const Control tree_header = plain_label(host, view::TREE_HEADER);
    const Control tree = named(host,
                               filling_control(host, WC_TREEVIEWW,
                                               TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS),
                               "restore_tree");
    const Control versions_header = plain_label(host, view::VERSIONS_HEADER);
    const Control versions = named(
        host, filling_control(host, WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS), "restore_versions");
    // Clicking anywhere on a version row selects the whole row.
    SendMessageW(versions.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    add_list_columns(versions.hwnd, version_columns());
    const Control open = button(view::OPEN_TEXT, "restore_open", [this] { open_selected_version(); });
    const Control version_to =
        button(view::RESTORE_VERSION_TO_TEXT, "restore_version_to", [this] { restore_version(false); });
    const Control version_in_place =
        button(view::RESTORE_VERSION_IN_PLACE_TEXT, "restore_version_in_place", [this] { restore_version(true); });
    const Control as_of_label = plain_label(host, view::AS_OF_LABEL);
    const Control as_of = named(host, date_time_picker(host, AS_OF_PICTURE, AS_OF_SAMPLE), "restore_as_of_time");
    const Control folder_as_of =
        button(view::RESTORE_FOLDER_AS_OF_TEXT, "restore_folder_as_of", [this] { restore_folder_as_of(); });
    const Control deleted = button(view::RESTORE_DELETED_TEXT, "restore_deleted", [this] { restore_deleted(); });
    const Control progress = named(host, progress_bar(host), "restore_progress");
    // Stopping only asks the job to stop; show_progress then leaves this text in place instead of
    // the counts.
    const Control stop = button(view::STOP_TEXT, "restore_stop", [this] {
        job().stop();
        set_status(view::STOPPING_TEXT);
    });
    const Control status = named(host, lines_label(host, 2, LabelLook::Hint), "restore_status");
    // Aggregate order must match the field order in Controls, since a swapped pair would send
    // messages to the wrong control.
    w_ = {root.hwnd,         search.hwnd,     only_deleted.hwnd, refresh.hwnd,  tree_header.hwnd,
          tree.hwnd,         versions_header.hwnd, versions.hwnd, open.hwnd,    version_to.hwnd,
          version_in_place.hwnd, as_of.hwnd,  folder_as_of.hwnd, deleted.hwnd,  progress.hwnd,
          stop.hwnd,         status.hwnd};

    // The spacer stretches, which pushes the refresh button to the right edge.
    const layout::NodePtr top = layout::column({
        {root.node, 0, GAP, true},
        {layout::row({{search_label.node},
                      {search.node, GAP},
                      {only_deleted.node, GAP},
                      {spacer(), 0, true},
                      {refresh.node, GAP}}),
         0, 0, true},
    });
    const layout::NodePtr bottom = layout::column({
        {layout::row({{open.node}, {version_to.node, GAP}, {version_in_place.node, GAP}}), 0, GAP, true},
        {layout::row({{as_of_label.node},
                      {as_of.node, GAP},
                      {folder_as_of.node, GAP},
                      {deleted.node, GAP}}),
         0, GAP, true},
        {layout::row({{progress.node, 0, true}, {stop.node, GAP}}), 0, GAP, true},
        {status.node, 0, 0, true},
    });
    // Lays out the area left between top and bottom: both headers get the taller header's height,
    // and both lists start HEADER_GAP below them.
    const auto place_lists = [=](layout::Rect area, layout::Scale scale) {
        const int header = std::max(tree_header.node->preferred(scale).height,
                                    versions_header.node->preferred(scale).height);
        const int below = header + scale(HEADER_GAP);
        // For a width of 1000 with a scaled gap of 8, the tree gets (1000 - 8) * 2 / 7 = 283, and
        // the versions start at 291 with width 709.
        const int tree_width = (area.width - scale(GAP)) * TREE_SHARE / (TREE_SHARE + VERSIONS_SHARE);
        const int versions_x = area.x + tree_width + scale(GAP);
        // The version list's width is measured from the right edge, so rounding never leaves a
        // gap.
        const int versions_width = area.x + area.width - versions_x;
        tree_header.node->place({area.x, area.y, tree_width, header}, scale);
        tree.node->place({area.x, area.y + below, tree_width, area.height - below}, scale);
        versions_header.node->place({versions_x, area.y, versions_width, header}, scale);
        versions.node->place({versions_x, area.y + below, versions_width, area.height - below}, scale);
    };
    // The middle function receives whatever height the top and bottom leave.
    set_layout(top, place_lists, bottom);
}

// After each layout the version columns are fitted again to the list's new width.
void RestoreWindow::laid_out() { fit_version_columns(); }

void RestoreWindow::fit_version_columns() { fit_list_columns(w_.versions, version_columns()); }

}  // namespace tamsel::win32
