#pragma once

#include <cstddef>
#include <string_view>

namespace tamsel {

// Deepest nesting of arrays and objects in a JSON text, counted outside strings.
// A text that is not JSON still gets a count; the parser judges it afterwards.
std::size_t json_nesting_depth(std::string_view text);

}  // namespace tamsel
