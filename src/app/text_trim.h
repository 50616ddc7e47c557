#pragma once

#include <string>
#include <string_view>

namespace tamsel {

// Removes white space of any kind (Unicode included) from both ends.
std::string trim_white_space(std::string_view text);

}  // namespace tamsel
