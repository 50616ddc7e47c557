#include "archive/archive_names.h"

#include <charconv>

namespace tamsel::archive {

NameParts split_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot == name.size() - 1) return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

std::string numbered_name(std::string_view name, std::uint64_t number) {
    const NameParts parts = split_name(name);
    std::string numbered(parts.stem);
    numbered += '_';
    numbered += std::to_string(number);
    numbered += parts.suffix;
    return numbered;
}

namespace {

// The base and number of `name` when "_{digits}" stands right before `end`.
std::optional<NumberedName> numbered_before(std::string_view name, std::size_t end) {
    std::size_t digits_start = end;
    while (digits_start > 0 && name[digits_start - 1] >= '0' && name[digits_start - 1] <= '9') --digits_start;
    if (digits_start == end || digits_start == 0 || name[digits_start - 1] != '_') return std::nullopt;
    std::uint64_t number = 0;
    const auto [stop, error] = std::from_chars(name.data() + digits_start, name.data() + end, number);
    if (error != std::errc() || stop != name.data() + end) return std::nullopt;
    std::string base(name.substr(0, digits_start - 1));
    base += name.substr(end);
    // Only a name that really turns into `name` counts: the split of the base decides where
    // the number goes, and the number is written without leading zeros.
    if (number == 0 || numbered_name(base, number) != name) return std::nullopt;
    return NumberedName{std::move(base), number};
}

}  // namespace

std::optional<NumberedName> base_of_numbered_name(std::string_view name) {
    // The number stands either at the very end or just before the last dot.
    if (auto at_end = numbered_before(name, name.size())) return at_end;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return numbered_before(name, dot);
}

}  // namespace tamsel::archive
