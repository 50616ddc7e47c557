#pragma once

#include <stdexcept>
#include <string>

namespace tamsel {

// A refusal whose message is finished text, fit to show the user unchanged.
class ValueError : public std::runtime_error {
public:
    explicit ValueError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tamsel
