#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tamsel::cli {

struct CliOptions {
    std::string src;
    std::string dst;
    std::string mode = "mirror";
    std::string compare = "mtime";
    std::optional<std::string> log_file;
    bool quiet = false;
    bool json = false;
};

enum class CliAction { run, help, version };

struct CliCommand {
    CliAction action = CliAction::run;
    CliOptions options;
};

// Reads the arguments after the program name. "--name value" and "--name=value" both
// work. Throws tamsel::ValueError with a finished message on a usage error.
CliCommand parse_cli_arguments(const std::vector<std::string>& args);

// The synopsis and option list, for --help and after a usage error.
extern const char* const USAGE_TEXT;

}  // namespace tamsel::cli
