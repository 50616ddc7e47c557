#pragma once

#include <filesystem>
#include <string>

namespace tamsel {

// One run log entry: "[{ts}] {text}" and a line end; line breaks inside `text`
// (the catch-all report) become `line_end` too, their lines without a time stamp.
std::string run_log_entry(const std::string& ts, const std::string& text, const std::string& line_end);

// Creates the log file's folder when missing, appends `entry` and closes the file.
// Failures are ignored: the entry is lost for the file and the run goes on.
void append_run_log_entry(const std::filesystem::path& log_file, const std::string& entry);

}  // namespace tamsel
