#pragma once

#include <cstdint>
#include <string>

namespace tamsel {

// A size for people: "512 字节", then KB, MB, GB and TB (base 1024) with one decimal.
std::string bytes_text(std::int64_t bytes);

}  // namespace tamsel
