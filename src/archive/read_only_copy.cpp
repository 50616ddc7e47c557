/*
 * Makes a viewing copy of one archived version. new_viewing_folder gives each call its own folder
 * below the system's temporary folder. write_read_only_copy restores the version into that folder
 * through restore_items, then clears every write permission bit.
 */
#include "archive/read_only_copy.h"

#include <system_error>

#include "archive/restore.h"
#include "archive/restore_view.h"
#include "common/path_text.h"
#include "common/value_error.h"
#include "engine/fixed_name_form.h"

namespace fs = std::filesystem;

namespace tamsel::archive {

fs::path new_viewing_folder() {
    std::error_code ec;
    // 16 random hex digits keep folders from different calls apart under one shared parent.
    const fs::path folder = fs::temp_directory_path(ec) / "tamsel-backup-open" / random_hex_digits(16);
    // create_directories returns false when the folder already existed, and that is refused too,
    // so a folder is never reused.
    if (ec || !fs::create_directories(folder, ec)) throw ValueError("无法创建临时文件夹：" + utf8_from_path(folder));
    return folder;
}

fs::path write_read_only_copy(const fs::path& root, const VersionIndex::File& file, std::size_t version,
                              const fs::path& folder) {
    const RestoreItem item = view::version_item(file, version, false);
    RestoreRequest request;
    request.root = root;
    request.base = folder;
    // The request keeps the default refuse and has no stop flag. Any failure of the single item
    // becomes the thrown message.
    const RestoreResult result = restore_items(request, {item});
    if (!result.failures.empty()) throw ValueError("无法打开：" + result.failures.front().text());
    const fs::path copy = folder / path_from_utf8(item.path);
    std::error_code ec;
    // Write permission is removed for owner, group and others; the read bits stay.
    fs::permissions(copy, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
    if (ec) throw ValueError("无法把副本设为只读：" + utf8_from_path(copy));
    return copy;
}

}  // namespace tamsel::archive
