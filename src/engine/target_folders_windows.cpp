#include <string>

#include "engine/target_folders.h"

namespace fs = std::filesystem;

namespace tamsel::platform {

// Windows goes by whole paths (its documented API has no lookup relative to an open folder);
// only what the run knows of its folders is kept.
struct TargetFolders::Open {};

TargetFolders::TargetFolders(const fs::path& root) { known_.add(root.native(), false); }

TargetFolders::~TargetFolders() = default;

void TargetFolders::make_folders(const fs::path& folder) {
    if (folder.empty() || known_.exists(folder.native())) return;
    known_.add(folder.native(), fs::create_directories(folder));
}

bool TargetFolders::made_this_run(const fs::path& folder) const { return known_.made_this_run(folder.native()); }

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
