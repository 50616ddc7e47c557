#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

// One instance per user and settings file. The key's hash covers the settings path, so a test
// with its own HOME never meets the user's running program.
std::string settings_path_hash(const std::filesystem::path& config_path);

// Linux: the local socket `$XDG_RUNTIME_DIR/tamsel-backup-<hash>` (a per-user folder), or
// `/tmp/tamsel-backup-<uid>-<hash>` when that variable is unset or empty.
std::string linux_instance_socket(const std::string& hash, const std::optional<std::string>& runtime_dir,
                                  unsigned long uid);

// Windows: the named mutex `Local\TamselBackup-<hash>` (per session, hence per user).
std::string windows_instance_mutex(const std::string& hash);

// A second launch hands its arguments to the running instance as one message, and the running
// instance reads them back; a damaged message reads as no arguments.
std::string handover_message(const std::vector<std::string>& args);
std::vector<std::string> read_handover(std::string_view message);

}  // namespace tamsel
