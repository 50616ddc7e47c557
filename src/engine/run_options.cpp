/*
 * Turns the user's mode and compare texts into the enum choices by exact match and keeps both
 * texts as given.
 */
#include "engine/run_options.h"

#include <utility>

namespace tamsel {

RunOptions parse_run_options(std::string mode_text, std::string compare_text) {
    RunOptions options;
    options.mode = mode_text == "mirror" ? BackupMode::Mirror : BackupMode::NewOnly;
    options.change_test = compare_text == "hash" ? ChangeTest::Hash : ChangeTest::Mtime;
    // The texts are moved only after the comparisons above have read them.
    options.mode_text = std::move(mode_text);
    options.compare_text = std::move(compare_text);
    return options;
}

}  // namespace tamsel
