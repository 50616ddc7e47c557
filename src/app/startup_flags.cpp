/*
 * Reads the launch flags by set membership, so argument order, repeats and unknown arguments
 * change nothing.
 */
#include "app/startup_flags.h"

#include <algorithm>
#include <set>

#include "schedule/white_space.h"

namespace tamsel {

StartupFlags parse_startup_flags(const std::vector<std::string>& args) {
    std::set<std::string> seen;
    for (const auto& arg : args) {
        std::string flag = trim_white_space(arg);
        // The flags are ASCII, so ASCII lower case decides every match.
        std::transform(flag.begin(), flag.end(), flag.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        seen.insert(std::move(flag));
    }
    // " --Start-Hidden " trims and lower-cases to --start-hidden and counts; --start-hidden=1 does
    // not.
    return StartupFlags{seen.count("--autostart-launch") > 0, seen.count("--start-hidden") > 0,
                        seen.count("--auto-run-on-launch") > 0, seen.count("--exit") > 0};
}

}  // namespace tamsel
