#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace tamsel::testing {

// A case's text as the name of a parameterised test: every character outside [A-Za-z0-9]
// becomes '_', so CTest lists a readable name instead of the case's bytes.
inline std::string test_name(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return text;
}

}  // namespace tamsel::testing
