#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/source_list.h"

namespace tamsel {

// For a target that ignores letter case: names in one source folder (files and folders
// alike) that are equal under case folding clash. The one first in code-point order is
// backed up; every file that is, or lies under, one of the others is left out. The answer
// maps each file left out to the relative path (UTF-8, the platform's separators) of the
// entry it clashes with.
std::unordered_map<std::size_t, std::string> case_clashes(const SourceList& sources);

}  // namespace tamsel
