#include "archive/cleanup_run.h"

#include <system_error>

#include "archive/backup_layout.h"
#include "archive/restore_target.h"
#include "common/path_text.h"
#include "common/value_error.h"

namespace fs = std::filesystem;

namespace tamsel::archive {

namespace {

fs::file_type type_of(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type();
}

// The folders from the dated folder down to the one holding the copy, each a real folder.
struct CheckedPlace {
    std::vector<fs::path> folders;  // the dated folder first
    fs::path file;
};

CheckedPlace checked_place(const fs::path& root, const std::string& location) {
    const std::optional<ArchivedPlace> place = archived_place(location);
    if (!place) throw ValueError("不在归档文件夹中，未删除");
    std::vector<std::string> names = checked_components(area_folder(place->area));
    const std::size_t dated = names.size();
    names.push_back(std::string(place->day));
    for (std::string& name : checked_components(place->rel)) names.push_back(std::move(name));
    CheckedPlace checked;
    fs::path at = root;
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        at /= path_from_utf8(names[i]);
        if (type_of(at) != fs::file_type::directory) throw ValueError("所在文件夹不存在或是链接，未删除");
        if (i >= dated) checked.folders.push_back(at);
    }
    checked.file = at / path_from_utf8(names.back());
    return checked;
}

void remove_copy(const fs::path& file) {
    const fs::file_type type = type_of(file);
    if (type == fs::file_type::not_found) return;  // gone already: a cleanup that was cut short
    if (type != fs::file_type::regular && type != fs::file_type::symlink) throw ValueError("不是普通文件，未删除");
    std::error_code ec;
    // A read-only copy (Windows keeps the attribute of the source) can't be removed as it is.
    if (type == fs::file_type::regular && (fs::status(file, ec).permissions() & fs::perms::owner_write) == fs::perms::none) {
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
    }
    fs::remove(file, ec);
    if (ec) throw ValueError("无法删除：" + ec.message());
}

// The folders a removal left empty, deepest first, up to and with the dated folder.
void remove_emptied(const std::vector<fs::path>& folders) {
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        std::error_code ec;
        if (!fs::is_empty(*it, ec) || ec || !fs::remove(*it, ec)) return;
    }
}

}  // namespace

CleanupResult carry_out_cleanup(const fs::path& root, const CleanupPlan& plan,
                                const std::function<void(const Removal&)>& removed) {
    CleanupResult result;
    for (const Removal& removal : plan.removals) {
        try {
            const CheckedPlace place = checked_place(root, removal.location);
            remove_copy(place.file);
            remove_emptied(place.folders);
            ++result.removed;
            result.freed += removal.size;
            removed(removal);
        } catch (const ValueError& e) {
            result.failures.push_back(removal.location + "：" + e.what());
        }
    }
    return result;
}

}  // namespace tamsel::archive
