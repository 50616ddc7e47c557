#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel::archive {

// A file name split as the engine splits it for a free archive name: the suffix runs from the
// last "." to the end, provided that dot is neither the first nor the last character.
struct NameParts {
    std::string_view stem;
    std::string_view suffix;
};
NameParts split_name(std::string_view name);

// "{stem}_{number}{suffix}" of `name`: the name the engine gives the number-th extra copy of
// `name` in one archive folder (report.txt → report_1.txt, data.tar.gz → data.tar_1.gz,
// .profile → .profile_1).
std::string numbered_name(std::string_view name, std::uint64_t number);

// Read the other way: the name `name` would be a numbered copy of, and its number; nothing
// when no name gives `name` that way (report_01.txt, report_0.txt, report.txt).
struct NumberedName {
    std::string base;
    std::uint64_t number = 0;
};
std::optional<NumberedName> base_of_numbered_name(std::string_view name);

}  // namespace tamsel::archive
