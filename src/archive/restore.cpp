/*
 * Restores chosen versions from a backup root. restore_items walks the items and checks the stop
 * flag before each one. For each item, restore_one finds the plain source file, makes the folders
 * below base, clears the target according to when_taken, and writes the copy under a temporary
 * name that is renamed without replacing. Each failing item is recorded and the loop goes on; a
 * stop ends it.
 */
#include "archive/restore.h"

#include <system_error>

#include "archive/archive_names.h"
#include "archive/rename_no_replace.h"
#include "archive/restore_target.h"
#include "archive/root_lock.h"
#include "archive/root_reader.h"
#include "common/path_text.h"
#include "common/value_error.h"
#include "engine/copy_context.h"
#include "engine/fixed_name_form.h"
#include "engine/path_helpers.h"
#include "engine/platform_files.h"

namespace fs = std::filesystem;

namespace tamsel::archive {

namespace {

// The same temporary names the backup writes, so either side's leftovers are recognised.
constexpr std::string_view PARTIAL_PREFIX = ".tamsel-partial-";

// Written where no final name shows it, then named `target` only if that name is still free.
void write_copy(const fs::path& src, const fs::path& target, CopyContext* context) {
    // When this call reports success the copy is already in place. Otherwise the copy is written
    // under a partial name in the target's own folder.
    if (platform::copy_to_new_file_unnamed_first(src, target, context)) return;
    const fs::path partial = target.parent_path() / path_from_utf8(fixed_form_name(PARTIAL_PREFIX));
    try {
        platform::copy_to_new_file(src, partial, context);
        // Fails with file_exists if a file appeared at `target` while the copy was being written.
        rename_without_replacing(partial, target);
    } catch (...) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
}

// The copy in the backup; a link there could lead anywhere, so only a plain file is read.
fs::path source_of(const fs::path& root, const Version& version) {
    fs::path src = root;
    for (const std::string& name : checked_components(version.location)) src /= path_from_utf8(name);
    std::error_code ec;
    // symlink_status does not follow links. A missing source, or one whose status can't be read,
    // is also not regular and is refused.
    if (fs::symlink_status(src, ec).type() != fs::file_type::regular) {
        throw ValueError("备份中的这份副本不是普通文件（可能是链接），未恢复");
    }
    return src;
}

// Clears the way for `target`: refused, or the file there renamed aside in its folder.
void make_room(const fs::path& target, const RestoreRequest& request, RestoreResult& result) {
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(target, ec).type();
    if (type == fs::file_type::not_found) return;
    // A folder in the way is never set aside, even when when_taken is set_aside.
    if (type == fs::file_type::directory) throw ValueError("恢复目标中已有同名文件夹，未恢复");
    if (request.when_taken == WhenTaken::refuse) throw ValueError("恢复目标中已有同名文件，未覆盖");
    const std::string aside_name = set_aside_name(utf8_from_path(target.filename()), request.stamp);
    // ensure_unique_path is used in case the set-aside name is taken as well.
    const fs::path aside = ensure_unique_path(target.parent_path() / path_from_utf8(aside_name));
    // This rename never replaces, so even the set-aside name can't overwrite a file.
    rename_without_replacing(target, aside);
    result.set_aside.push_back(aside);
}

void restore_one(const RestoreRequest& request, const RestoreItem& item, CopyContext& context, RestoreResult& result) {
    const std::vector<std::string> names = checked_components(item.path);
    const fs::path src = source_of(request.root, *item.version);
    // All components but the last are folders, and they are made inside base. The source is
    // checked first, so a bad source leaves no new folders.
    const fs::path folder = make_folders_inside(request.base, {names.begin(), names.end() - 1});
    const fs::path target = folder / path_from_utf8(names.back());
    make_room(target, request, result);
    write_copy(src, target, &context);
    ++result.restored;
    // Bytes are counted from the version's recorded size.
    result.bytes += static_cast<std::uint64_t>(item.version->size);
}

}  // namespace

std::optional<RunLock> lock_for_restore(const fs::path& root) {
    return lock_root(root, "备份正在进行，备份根目录已被锁定；请等备份结束后再恢复。");
}

void prepare_empty_folder(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (status.type() == fs::file_type::not_found) {
        fs::create_directories(folder, ec);
        if (ec) throw ValueError("无法创建恢复目标文件夹：" + utf8_from_path(folder) + "（" + ec.message() + "）");
        return;
    }
    if (status.type() != fs::file_type::directory) throw ValueError("恢复目标不是文件夹：" + utf8_from_path(folder));
    // An error while checking emptiness also counts as not empty.
    if (!fs::is_empty(folder, ec) || ec) {
        throw ValueError("恢复目标文件夹不是空的：" + utf8_from_path(folder) + "。请选择一个不存在或空的文件夹。");
    }
}

void refuse_target_inside_root(const fs::path& root, const fs::path& target) {
    // A target equal to the root is refused too.
    if (is_parent_or_same(root, target)) throw ValueError("恢复目标不能在备份根目录里面：" + utf8_from_path(target));
}

RestoreResult restore_items(const RestoreRequest& request, const std::vector<RestoreItem>& items) {
    RestoreResult result;
    CopyContext context;
    // The context shares the stop flag, so a long copy can stop partway through.
    context.stop = request.stop;
    for (std::size_t done = 0; done < items.size(); ++done) {
        if (request.stop != nullptr && request.stop->load()) {
            result.stopped = true;
            break;
        }
        try {
            restore_one(request, items[done], context, result);
        } catch (const CopyStopped&) {
            result.stopped = true;
            break;
        } catch (const ValueError& e) {
            result.failures.push_back({items[done].path, e.what()});
        } catch (const fs::filesystem_error& e) {
            result.failures.push_back({items[done].path, "恢复失败（" + e.code().message() + "）"});
        } catch (const std::exception& e) {
            result.failures.push_back({items[done].path, std::string("恢复失败（") + e.what() + "）"});
        }
        // Called for failed files too, with done + 1 files handled out of the total.
        if (request.on_file) request.on_file(done + 1, items.size());
    }
    return result;
}

std::string set_aside_name(std::string_view name, std::string_view stamp) {
    const NameParts parts = split_name(name);
    // The suffix from split_name goes after the parenthesis, so the extension stays last.
    std::string aside(parts.stem);
    aside += " (恢复前 ";
    aside += stamp;
    aside += ')';
    aside += parts.suffix;
    return aside;
}

}  // namespace tamsel::archive
