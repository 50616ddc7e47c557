/*
 * Builds one run log entry by stamping the time and turning each newline of the text into the
 * caller's line end, then appends such an entry to the log file after creating its folder.
 */
#include "engine/run_log.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace tamsel {

std::string run_log_entry(const std::string& ts, const std::string& text, const std::string& line_end) {
    std::string entry = "[" + ts + "] ";
    for (const char c : text) {
        // For ts "t", text "a\nb" and line end "\r\n", the entry is "[t] a\r\nb\r\n".
        if (c == '\n') {
            entry += line_end;
        } else {
            entry.push_back(c);
        }
    }
    return entry + line_end;
}

void append_run_log_entry(const fs::path& log_file, const std::string& entry) {
    std::error_code ignored;
    fs::create_directories(log_file.parent_path(), ignored);
    // Binary mode: the entry already holds the platform's line ends.
    std::ofstream out(log_file, std::ios::binary | std::ios::app);
    out << entry;
}

}  // namespace tamsel
