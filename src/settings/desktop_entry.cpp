/*
 * Writes and reads the login-start desktop entry text. render_autostart_entry puts the given
 * command and icon into the main group with string-level escapes. read_exec_value walks the text
 * line by line, tracks which group it is in, and returns the first Exec value of the main group
 * with those escapes undone. The Exec quoting added by quote_exec_argument is a separate layer,
 * and reading leaves it in place.
 */
#include "settings/desktop_entry.h"

namespace tamsel {

namespace {

constexpr std::string_view MAIN_GROUP = "[Desktop Entry]";

// String-level escaping of a value: on top of the Exec quoting, so a backslash there is doubled again.
std::string escape_value(std::string_view value) {
    std::string escaped;
    for (const char c : value) {
        switch (c) {
            case '\\': escaped += "\\\\"; break;
            case '\n': escaped += "\\n"; break;
            case '\t': escaped += "\\t"; break;
            case '\r': escaped += "\\r"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// Maps the character after a backslash to what it stands for; 's' gives a space, and any other
// character, including a second backslash, stands for itself.
char unescaped(char code) {
    switch (code) {
        case 's': return ' ';
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        default: return code;
    }
}

std::string unescape_value(std::string_view value) {
    std::string plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that is the last character has nothing to escape, so it is kept as it is.
        if (value[i] == '\\' && i + 1 < value.size()) {
            plain += unescaped(value[++i]);
        } else {
            plain += value[i];
        }
    }
    return plain;
}

std::string_view trim_blanks(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    // The end also skips '\r', so a line from a file with CRLF line ends still compares equal to
    // the group header.
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

std::string quote_exec_argument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

std::string render_autostart_entry(std::string_view command, std::string_view icon) {
    return std::string(MAIN_GROUP) + "\n"
           "Type=Application\n"
           "Name=Quorrin增量文件自动备份工具\n"
           "Exec=" + escape_value(command) + "\n"
           "Icon=" + escape_value(icon) + "\n"
           "Terminal=false\n";
}

std::string read_exec_value(std::string_view entry_text) {
    bool in_main_group = false;
    while (!entry_text.empty()) {
        const auto line_end = entry_text.find('\n');
        const std::string_view line = trim_blanks(entry_text.substr(0, line_end));
        entry_text = line_end == std::string_view::npos ? std::string_view{} : entry_text.substr(line_end + 1);
        // Every group header sets the flag again, so the main group ends at the next header of any
        // other group.
        if (line.starts_with('[')) {
            in_main_group = line == MAIN_GROUP;
            continue;
        }
        const auto equals = line.find('=');
        // Blanks around '=' are ignored, and the first Exec key found in the main group wins.
        if (in_main_group && equals != std::string_view::npos && trim_blanks(line.substr(0, equals)) == "Exec") {
            return unescape_value(trim_blanks(line.substr(equals + 1)));
        }
    }
    return {};
}

}  // namespace tamsel
