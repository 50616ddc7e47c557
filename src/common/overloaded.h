#pragma once

namespace tamsel {

// One visitor from several lambdas, for std::visit over a closed set of kinds.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

}  // namespace tamsel
