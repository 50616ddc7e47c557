#pragma once

#include <array>
#include <string>
#include <utility>

namespace tamsel {

// The seven validated values of a run request.
struct RunParameters {
    std::string src;
    std::string dst;
    std::string compare_mode;
    std::string mode;
    std::array<std::pair<bool, std::string>, 3> daily_times;
    std::string interval;
    std::string delay;
};

}  // namespace tamsel
