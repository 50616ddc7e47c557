/*
 * Rebuilds the arguments on Windows from the wide command line, converted to UTF-8. If splitting
 * fails it falls back to argv; it also sets the console output code page to UTF-8.
 */
#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "cli/program_arguments.h"
#include "common/path_text.h"

namespace tamsel::cli {

namespace {

// CommandLineToArgvW hands back one block that LocalFree releases.
struct FreeLocal {
    void operator()(LPWSTR* block) const { LocalFree(block); }
};

}  // namespace

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    // The unique_ptr frees the block on every return path, including the fallback.
    const std::unique_ptr<LPWSTR, FreeLocal> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!wide) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    // Entry 0 is the program name, skipped to match the POSIX version.
    for (int i = 1; i < count; ++i) arguments.push_back(utf8_from_native(wide.get()[i]));
    return arguments;
}

void use_utf8_console_output() { SetConsoleOutputCP(CP_UTF8); }

}  // namespace tamsel::cli
