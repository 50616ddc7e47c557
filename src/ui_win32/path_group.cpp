/*
 * Builds the "备份对象" group, with one row for the source folder and one for the backup root. Each
 * row has a caption, an edit box bound to one of the app's string fields, and a browse button that
 * calls the app's chooser for that field. Each entry is also appended to `targets` with its field
 * and label, in the form that install_path_drop takes. The captions share one width, so the two
 * entries start at the same x.
 */
#include <functional>

#include "app/app.h"
#include "ui_win32/control_kit.h"
#include "ui_win32/field_binding.h"
#include "ui_win32/window_groups.h"

namespace tamsel::win32 {
namespace {

constexpr int CELL_GAP_Y = 3;
constexpr int CELL_GAP_X = 8;
constexpr int CAPTION_CHARS = 12;
constexpr int BROWSE_CHARS = 10;

struct PathRow {
    const char* label;
    // The stem is joined into the control names "<stem>_entry" and "browse_<stem>".
    const char* name;  // name stem of the row's controls
    // A reference to the app's own field, so binding and drop targets act on the app's value, not
    // on a copy.
    Field<std::string>& field;
    std::function<void()> browse;
};

}  // namespace

layout::NodePtr build_path_group(App& app, ControlHost& host, std::vector<PathTarget>& targets) {
    const HWND group = begin_group(host, "备份对象");
    const PathRow rows[] = {
        {"源目录", "src", app.src_var, [&app] { app.choose_src(); }},
        {"备份根目录", "dst", app.dst_var, [&app] { app.choose_dst(); }},
    };
    // Every caption added here is sized to the widest one, so both entries line up.
    layout::SameWidth captions;
    std::vector<layout::ColumnItem> lines;
    for (const PathRow& path : rows) {
        const Control caption = plain_label(host, std::string(path.label) + "：", CAPTION_CHARS);
        const Control entry = edit_box(host, 0);
        host.set_name(entry.hwnd, std::string(path.name) + "_entry");
        bind_edit(host, entry.hwnd, path.field);
        const Control browse = push_button(host, "浏览…", BROWSE_CHARS, path.browse);
        host.set_name(browse.hwnd, std::string("browse_") + path.name);
        // &path.field is the address of the app's field, not of the row, so it stays valid after
        // the local rows array is gone.
        targets.push_back({entry.hwnd, &path.field, path.label});
        // The entry stretches to take the spare width, and the browse button follows it after
        // CELL_GAP_X; each line has CELL_GAP_Y above and below.
        lines.push_back({layout::row({{captions.add(caption.node)},
                                      {entry.node, CELL_GAP_X, true},
                                      {browse.node, CELL_GAP_X}}),
                         CELL_GAP_Y, CELL_GAP_Y, true});
    }
    return group_frame(group, layout::column(std::move(lines)));
}

}  // namespace tamsel::win32
