#pragma once

#include <string>
#include <vector>

namespace tamsel::cli {

// The arguments after the program's name as UTF-8 text. On Windows they are taken from
// the wide command line, since `argv` there is in the machine's code page and would lose
// Chinese folder names.
std::vector<std::string> program_arguments(int argc, char** argv);

// Makes the console show the UTF-8 the program writes (Windows; elsewhere nothing to do).
void use_utf8_console_output();

}  // namespace tamsel::cli
