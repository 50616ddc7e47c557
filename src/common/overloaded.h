#pragma once

namespace tamsel {

// One visitor from several lambdas, for std::visit over a closed set of kinds.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

// Spelled out for compilers without deduction for aggregates (clang before 17, which builds the fuzzers).
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace tamsel
