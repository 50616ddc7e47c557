/*
 * Maps served paths to paths below a backing folder opened as a descriptor, optionally matching
 * names without regard to case. backing_path walks the path one name at a time. Only when a name
 * is missing as written does stored_variant scan that folder for an entry whose folded_name
 * matches. parent_path and sibling_path then work on the result as plain strings.
 */
#include "backing_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "fat_rules.h"

namespace tamsel::fuse_layer {

namespace {

// The stored name in `folder` that equals `name` but for case, if there is one.
std::optional<std::string> stored_variant(int root, const std::string& folder, std::string_view name) {
    const int fd = ::openat(root, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // On success the DIR owns fd and closedir closes it; only the failure path closes it directly.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return std::nullopt;
    }
    const std::string wanted = folded_name(name);
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        // The first match in readdir order wins when several stored names fold alike.
        if (folded_name(entry->d_name) == wanted) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::string joined(const std::string& folder, std::string_view name) {
    return folder == "." ? std::string(name) : folder + "/" + std::string(name);
}

}  // namespace

std::string backing_path(int root, std::string_view path, bool fold_case) {
    std::string backing = ".";
    while (!path.empty()) {
        const size_t start = path.find_first_not_of('/');
        if (start == std::string_view::npos) break;
        path.remove_prefix(start);
        const size_t end = path.find('/');
        const std::string_view name = path.substr(0, end);
        path.remove_prefix(end == std::string_view::npos ? path.size() : end);
        std::string next = joined(backing, name);
        struct stat info {};
        // Only ENOENT starts a scan: with fold_case on, "/A//b" and a stored "a" give "a" and then
        // "a/b", while an entry named "A" is kept as it is.
        if (fold_case && ::fstatat(root, next.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
            if (const auto stored = stored_variant(root, backing, name)) next = joined(backing, *stored);
        }
        backing = std::move(next);
    }
    return backing;
}

std::string_view last_name(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string parent_path(const std::string& backing) {
    const size_t slash = backing.rfind('/');
    return slash == std::string::npos ? std::string(".") : backing.substr(0, slash);
}

std::string sibling_path(const std::string& backing, std::string_view name) {
    return joined(parent_path(backing), name);
}

}  // namespace tamsel::fuse_layer
