/*
 * Program entry: switches the console to UTF-8, parses the arguments and hands each command its
 * options, returning that command's exit status. A usage error prints its message followed by the
 * usage text and returns EXIT_USAGE.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/archive_commands.h"
#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "cli/program_arguments.h"
#include "cli/prune_command.h"
#include "cli/run_summary.h"
#include "common/value_error.h"

int main(int argc, char** argv) {
    using namespace tamsel::cli;
    // This is done before anything is printed, so error messages and the usage text appear
    // correctly too.
    use_utf8_console_output();
    CliCommand command;
    try {
        command = parse_cli_arguments(program_arguments(argc, argv));
    } catch (const tamsel::ValueError& e) {
        std::cerr << "tamsel-backup-cli：" << e.what() << "\n" << USAGE_TEXT;
        return EXIT_USAGE;
    }
    switch (command.action) {
        case CliAction::help:
            std::cout << USAGE_TEXT;
            return 0;
        case CliAction::version:
            std::cout << "tamsel-backup-cli " << TAMSEL_VERSION << "\n";
            return 0;
        case CliAction::versions:
            return run_versions_command(command.versions);
        case CliAction::restore:
            return run_restore_command(command.restore);
        case CliAction::prune:
            return run_prune_command(command.prune);
        case CliAction::history:
            return run_history_command(command.history);
        // A plain run leaves the switch and goes to the backup command below.
        case CliAction::run:
            break;
    }
    return run_backup_command(command.options);
}
