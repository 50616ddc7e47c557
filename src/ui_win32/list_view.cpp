/*
 * Fills a report list view from rows of texts, converting each text to UTF-16 for the wide
 * messages. Column titles are inserted in order, and each column's subitem index equals its
 * position. Each appended row creates one item at the list's current end and puts its other cells
 * in as subitem texts. Column widths are fitted once the rows are in, so they can reflect both
 * titles and cells.
 */
#include "ui_win32/list_view.h"

#include <commctrl.h>

#include <algorithm>

#include "ui_win32/control_kit.h"
#include "ui_win32/utf16.h"

namespace tamsel::win32 {

namespace {

constexpr int COLUMN_TITLE_PAD = 24;  // the header's margins round a column's title

}  // namespace

void add_list_columns(HWND list, const std::vector<std::string>& titles) {
    int index = 0;
    for (const std::string& title : titles) {
        std::wstring text = utf16(title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_SUBITEM;
        column.pszText = text.data();
        column.iSubItem = index;
        SendMessageW(list, LVM_INSERTCOLUMNW, index++, reinterpret_cast<LPARAM>(&column));
    }
}

void append_list_row(HWND list, const std::vector<std::string>& cells) {
    // The item count is the index one past the last row, so the new item lands at the end of the
    // list.
    const int row = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    int column = 0;
    for (const std::string& cell : cells) {
        std::wstring text = utf16(cell);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.iSubItem = column;
        item.pszText = text.data();
        // Only the first cell inserts the item; later cells name that item by index and set their
        // subitem's text. A row with no cells adds nothing.
        SendMessageW(list, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        ++column;
    }
}

void fit_list_columns(HWND list, const std::vector<std::string>& titles) {
    const int last = static_cast<int>(titles.size()) - 1;
    for (int i = 0; i < last; ++i) {
        const std::wstring title = utf16(titles[static_cast<std::size_t>(i)]);
        const int title_width =
            static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(title.c_str())));
        SendMessageW(list, LVM_SETCOLUMNWIDTH, i, LVSCW_AUTOSIZE);
        const int cells_width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, i, 0));
        // A column's auto-sized width is read back and kept unless the padded title is wider, so a
        // short column never cuts its own title.
        SendMessageW(list, LVM_SETCOLUMNWIDTH, i, std::max(cells_width, title_width + scaled(list, COLUMN_TITLE_PAD)));
    }
    // The last column is sized with the header flag, which lets it take the width left over in the
    // list.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, last, LVSCW_AUTOSIZE_USEHEADER);
}

}  // namespace tamsel::win32
