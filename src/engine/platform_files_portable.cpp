// The metadata and listing operations of platform_files.h through std::filesystem alone,
// for systems without a dedicated implementation of them.
#include <chrono>

#include "engine/platform_files.h"

namespace fs = std::filesystem;

namespace tamsel::platform {

PathLookup look_up_path(const fs::path& path, std::error_code& ec) {
    const bool exists = fs::exists(path, ec);
    if (ec || !exists) return {};
    PathLookup found{true, std::nullopt};
    std::error_code facts_ec;
    const fs::file_time_type modified = fs::last_write_time(path, facts_ec);
    if (facts_ec) return found;
    const std::uintmax_t size = fs::file_size(path, facts_ec);
    if (facts_ec) return found;
    // Cut toward zero on the system clock's epoch, not the file clock's.
    const auto since_epoch = std::chrono::file_clock::to_sys(modified).time_since_epoch();
    found.stamp = FileStamp{std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count(), size};
    return found;
}

struct FolderLookup::OpenFolder {};

FolderLookup::FolderLookup() = default;
FolderLookup::~FolderLookup() = default;

PathLookup FolderLookup::look_up(const fs::path& folder, const fs::path::string_type& name, std::error_code& ec) {
    return look_up_path(folder / name, ec);
}

bool list_folder(const fs::path& folder, const FolderEntryVisitor& visit) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        std::error_code kind_ec;
        EntryKind kind = EntryKind::file;
        if (it->is_directory(kind_ec)) kind = it->is_symlink(kind_ec) ? EntryKind::link_to_folder : EntryKind::folder;
        visit(it->path().filename().native(), kind);
    }
    return true;
}

}  // namespace tamsel::platform
