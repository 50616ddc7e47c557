#include "engine/fixed_name_form.h"

#include <random>

namespace tamsel {

std::string fixed_form_name(std::string_view prefix) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string name(prefix);
    std::uint64_t bits = generator();
    for (int i = 0; i < 16; ++i, bits >>= 4) name.push_back(digits[bits & 0x0f]);
    name += ".tmp";
    return name;
}

}  // namespace tamsel
