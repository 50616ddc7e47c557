/*
 * Builds numbered names beside a target and picks the first free one. It also tells whether one
 * path lies within another by comparing their resolved components in order.
 */
#include <string>
#include <vector>

#include "engine/path_helpers.h"
#include "engine/platform_files.h"

namespace fs = std::filesystem;

namespace tamsel {

namespace {

// A trailing separator shows up as an empty component; it names nothing.
std::vector<fs::path> resolved_components(const fs::path& path) {
    std::vector<fs::path> parts;
    for (const fs::path& part : fs::weakly_canonical(fs::absolute(path))) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

}  // namespace

fs::path numbered_path(const fs::path& target, unsigned long long i) {
    // Split on the native text so no conversion can alter the name.
    using Text = fs::path::string_type;
    const Text name = target.filename().native();
    const std::size_t dot = name.rfind(fs::path::value_type('.'));
    // A dot that leads or ends the name gives no suffix: ".bashrc" becomes ".bashrc_1", "a."
    // becomes "a._1", and "a.tar.gz" becomes "a.tar_1.gz".
    const bool has_suffix = dot != Text::npos && dot != 0 && dot != name.size() - 1;
    fs::path candidate = target.parent_path() / (has_suffix ? name.substr(0, dot) : name);
    candidate += "_" + std::to_string(i);
    candidate += has_suffix ? name.substr(dot) : Text();
    return candidate;
}

fs::path ensure_unique_path(const fs::path& target) {
    if (!fs::exists(target)) return target;
    // Counts up from 1 until a name is free: with x.txt and x_1.txt taken, x_2.txt comes back.
    for (unsigned long long i = 1;; ++i) {
        fs::path candidate = numbered_path(target, i);
        if (!fs::exists(candidate)) return candidate;
    }
}

bool is_parent_or_same(const fs::path& parent, const fs::path& child) {
    try {
        const std::vector<fs::path> outer = resolved_components(parent);
        const std::vector<fs::path> inner = resolved_components(child);
        // A parent with more components can't contain the child; equal counts that all match mean
        // the same path.
        if (outer.size() > inner.size()) return false;
        for (std::size_t i = 0; i < outer.size(); ++i) {
            if (!platform::same_path_component(outer[i], inner[i])) return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace tamsel
