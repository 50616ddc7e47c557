#include <string>
#include <unordered_set>

#include "engine/target_folders.h"

namespace fs = std::filesystem;

namespace tamsel::platform {

// Windows goes by whole paths (its documented API has no lookup relative to an open folder);
// only what the run knows of its folders is kept.
struct TargetFolders::Open {
    std::unordered_set<std::wstring> known;
    std::unordered_set<std::wstring> made;
};

TargetFolders::TargetFolders(const fs::path& root) : open_(std::make_unique<Open>()) {
    open_->known.insert(root.native());
}

TargetFolders::~TargetFolders() = default;

void TargetFolders::make_folders(const fs::path& folder) {
    if (folder.empty() || open_->known.contains(folder.native())) return;
    if (fs::create_directories(folder)) open_->made.insert(folder.native());
    open_->known.insert(folder.native());
}

bool TargetFolders::made_this_run(const fs::path& folder) const { return open_->made.contains(folder.native()); }

PathLookup TargetFolders::look_up(const fs::path& folder, const fs::path::string_type& name, std::error_code& ec) {
    return look_up_path(folder / name, ec);
}

void TargetFolders::copy_to_new_file(const fs::path& src, const fs::path& dst, CopyContext* context) {
    platform::copy_to_new_file(src, dst, context);
}

bool TargetFolders::copy_to_new_file_unnamed_first(const fs::path& src, const fs::path& dst, CopyContext* context) {
    return platform::copy_to_new_file_unnamed_first(src, dst, context);
}

void TargetFolders::rename(const fs::path& from, const fs::path& to) { fs::rename(from, to); }

bool TargetFolders::rename_if_free(const fs::path& from, const fs::path& to) {
    if (fs::exists(to)) return false;
    fs::rename(from, to);
    return true;
}

}  // namespace tamsel::platform
