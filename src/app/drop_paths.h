#pragma once

#include <string>
#include <vector>

namespace tamsel {

// Splits drop data written in the toolkit list syntax (blanks between items, braces or
// double quotes around an item with blanks) and cleans each item; an unsplittable text
// is one item. Empty items are dropped.
std::vector<std::string> _normalize_drop_paths(const std::string& raw_data);

}  // namespace tamsel
