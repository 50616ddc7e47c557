#pragma once

#include <string>
#include <string_view>

namespace tamsel {

// The name under simple Unicode case folding (UTF-8 in and out): two names a file system
// that ignores letter case takes for one fold to the same text. Bytes that are not UTF-8
// are kept as they are.
std::string fold_case(std::string_view utf8);

}  // namespace tamsel
