#include "app/nearest_folder.h"

#include <filesystem>

#include "common/path_text.h"
#include "schedule/white_space.h"

namespace tamsel {

std::string nearest_existing_folder(const std::string& text, const std::function<bool(const std::string&)>& is_folder) {
    std::filesystem::path path = path_from_utf8(trim_white_space(text));
    // A relative text would be taken from wherever the program happened to start.
    if (!path.is_absolute()) return {};
    while (true) {
        const std::string candidate = utf8_from_path(path);
        if (is_folder(candidate)) return candidate;
        std::filesystem::path parent = path.parent_path();
        if (parent == path || parent.empty()) return {};
        path = std::move(parent);
    }
}

}  // namespace tamsel
