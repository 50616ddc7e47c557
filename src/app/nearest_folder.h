#pragma once

#include <functional>
#include <string>

namespace tamsel {

// Where a folder picker opens for a path field: the folder the text names when it exists, else its
// nearest existing parent; empty (the picker's own default) for a blank text, a relative one, or when
// no parent exists. `is_folder` says whether a path text names an existing folder.
std::string nearest_existing_folder(const std::string& text, const std::function<bool(const std::string&)>& is_folder);

}  // namespace tamsel
