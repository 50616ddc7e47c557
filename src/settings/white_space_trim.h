#pragma once

#include <string>
#include <string_view>

namespace tamsel::settings_detail {

// Removes white space of any kind (Unicode included) from both ends of UTF-8 text.
std::string trim_white_space(std::string_view text);

}  // namespace tamsel::settings_detail
