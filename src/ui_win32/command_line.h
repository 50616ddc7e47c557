#pragma once

#include <string>
#include <vector>

namespace tamsel::win32 {

// The process arguments after the program's name as UTF-8, read from the wide command line
// (the narrow one is in the machine's code page and would lose Chinese folder names).
std::vector<std::string> process_arguments();

}  // namespace tamsel::win32
