#pragma once

#include <string>
#include <string_view>

namespace tamsel {

// Removes white space of any kind (Unicode included) from both ends of UTF-8 text.
// Bytes that are not valid UTF-8 are kept as they are, so path text survives unchanged.
std::string trim_white_space(std::string_view text);

}  // namespace tamsel
