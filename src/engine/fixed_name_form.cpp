/*
 * Makes random hex names for short-lived files, from a per-thread generator seeded once.
 */
#include "engine/fixed_name_form.h"

#include <random>

namespace tamsel {

std::string random_hex_digits(int count) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    std::uint64_t bits = generator();
    // One 64-bit draw holds 16 nibbles, lowest first, which is why `count` stops at 16.
    for (int i = 0; i < count; ++i, bits >>= 4) text.push_back(digits[bits & 0x0f]);
    return text;
}

std::string fixed_form_name(std::string_view prefix) { return std::string(prefix) + random_hex_digits(16) + ".tmp"; }

}  // namespace tamsel
