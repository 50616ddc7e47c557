#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tamsel::win32 {

// A report list (WC_LISTVIEW with LVS_REPORT) filled from the core's rows of texts.

void add_list_columns(HWND list, const std::vector<std::string>& titles);
// A row of cells, in the columns' order, at the end of the list.
void append_list_row(HWND list, const std::vector<std::string>& cells);
// Every column as wide as its widest cell or title; the last, the longest text, takes the width
// left. The titles are measured here: an empty list would otherwise squeeze them.
void fit_list_columns(HWND list, const std::vector<std::string>& titles);

}  // namespace tamsel::win32
