/*
 * Derives the per-settings-file instance names and encodes the argument hand-over between
 * launches. settings_path_hash supplies the suffix for both the Linux socket and the Windows
 * mutex. handover_message and read_handover undo each other for well-formed messages.
 */
#include "app/single_instance.h"

#include <cstdint>
#include <cstdio>

#include "common/path_text.h"

namespace tamsel {

namespace {
// The message: each argument's byte count in decimal, a colon, then its bytes.
constexpr char LENGTH_END = ':';
}  // namespace

// FNV-1a over the absolute path's UTF-8 bytes: stable across runs and builds, unlike std::hash.
std::string settings_path_hash(const std::filesystem::path& config_path) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // The path is made absolute and lexically normalised first, so a relative spelling such as
    // a/./cfg hashes the same as its absolute form.
    for (const unsigned char byte : utf8_from_path(std::filesystem::absolute(config_path).lexically_normal())) {
        hash = (hash ^ byte) * 0x100000001b3ULL;
    }
    char text[17];
    // Sixteen zero-padded hex digits plus the terminator fill the 17-byte buffer, so every hash
    // has the same length.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string linux_instance_socket(const std::string& hash, const std::optional<std::string>& runtime_dir,
                                  unsigned long uid) {
    // An empty runtime directory is treated as unset; the /tmp name adds the uid to keep users
    // apart.
    if (runtime_dir && !runtime_dir->empty()) return *runtime_dir + "/tamsel-backup-" + hash;
    return "/tmp/tamsel-backup-" + std::to_string(uid) + "-" + hash;
}

std::string windows_instance_mutex(const std::string& hash) { return "Local\\TamselBackup-" + hash; }

std::string handover_message(const std::vector<std::string>& args) {
    std::string message;
    // The length prefix lets an argument hold colons or be empty: {"a:b", ""} becomes 3:a:b0:.
    for (const std::string& arg : args) message += std::to_string(arg.size()) + LENGTH_END + arg;
    return message;
}

std::vector<std::string> read_handover(std::string_view message) {
    std::vector<std::string> args;
    while (!message.empty()) {
        const std::size_t colon = message.find(LENGTH_END);
        // A missing colon, an empty length or more than nine digits rejects the whole message. The
        // nine-digit cap also keeps the length within size_t.
        if (colon == std::string_view::npos || colon == 0 || colon > 9) return {};
        std::size_t length = 0;
        for (const char digit : message.substr(0, colon)) {
            if (digit < '0' || digit > '9') return {};
            length = length * 10 + static_cast<std::size_t>(digit - '0');
        }
        message.remove_prefix(colon + 1);
        // A length that runs past the remaining bytes gives an empty result rather than a partial
        // one. An empty message also yields no arguments.
        if (length > message.size()) return {};
        args.emplace_back(message.substr(0, length));
        message.remove_prefix(length);
    }
    return args;
}

}  // namespace tamsel
