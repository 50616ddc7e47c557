#pragma once

#include <string>
#include <vector>

namespace tamsel {

// Splits drop data written in the toolkit list syntax: blanks between items, braces or
// double quotes around an item that holds blanks. A text that can't be split is one item.
std::vector<std::string> split_drop_list(const std::string& raw_data);

// Trims white space, then any mix of "{", "}" and '"' from both ends of each item;
// drops the items left empty.
std::vector<std::string> clean_drop_items(const std::vector<std::string>& items);

// split_drop_list, then clean_drop_items.
std::vector<std::string> _normalize_drop_paths(const std::string& raw_data);

}  // namespace tamsel
