#include <sys/vfs.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/file_system_names.h"
#include "engine/target_traits.h"

namespace fs = std::filesystem;

namespace tamsel::platform {

namespace {

// The mount's type and source from /proc/self/mountinfo, for the longest mount point that
// holds `root`: a FUSE file system says what it serves only there.
std::string fuse_mount_description(const fs::path& root) {
    std::error_code ec;
    const std::string path = fs::weakly_canonical(root, ec).native();
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    std::string best_point;
    std::string best_description;
    while (std::getline(mounts, line)) {
        // id parent major:minor root mount-point options [optional fields] - type source options
        std::istringstream fields(line);
        std::string skip;
        std::string point;
        fields >> skip >> skip >> skip >> skip >> point;
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        const bool holds = path == point || point == "/" ||
                           (path.starts_with(point) && path.size() > point.size() && path[point.size()] == '/');
        if (!holds || point.size() < best_point.size()) continue;
        best_point = point;
        best_description = line.substr(dash + 3);
    }
    return best_description;
}

}  // namespace

TargetTraits named_file_system_traits(const fs::path& root) {
    struct statfs info {};
    if (::statfs(root.c_str(), &info) != 0) return {};
    constexpr unsigned long FUSE_SUPER_MAGIC = 0x65735546;
    const auto type = static_cast<unsigned long>(info.f_type);
    if (type == FUSE_SUPER_MAGIC) return traits_of_file_system_name(fuse_mount_description(root));
    return traits_of_file_system_magic(type);
}

}  // namespace tamsel::platform
