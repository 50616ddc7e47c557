/*
 * Splits the wide command line and converts each argument after index 0, the program's name, to
 * UTF-8; a failed split gives an empty list.
 */
#include "ui_win32/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "ui_win32/utf16.h"

namespace tamsel::win32 {

std::vector<std::string> process_arguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(utf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

}  // namespace tamsel::win32
