/*
 * On POSIX the arguments pass through as given, and the console needs no setup.
 */
#include "cli/program_arguments.h"

namespace tamsel::cli {

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void use_utf8_console_output() {}

}  // namespace tamsel::cli
