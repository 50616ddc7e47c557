#include "engine/safe_copy.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/fixed_name_form.h"
#include "engine/path_helpers.h"

namespace fs = std::filesystem;

namespace tamsel {

namespace {

constexpr std::string_view PARTIAL_PREFIX = ".tamsel-partial-";

fs::path partial_copy_path(const fs::path& target) { return target.parent_path() / fixed_form_name(PARTIAL_PREFIX); }

bool names_taken_partial(const fs::filesystem_error& e, const fs::path& partial) {
    return e.code() == std::errc::file_exists && e.path1() == partial;
}

// Runs `steps` with a fresh temporary name beside `target`; the temporary file
// goes again when any step fails. A name that is already taken (a leftover, or a
// process that forked with the same generator state) is skipped for another one.
template <typename Steps>
void with_partial_copy(const fs::path& target, Steps&& steps) {
    constexpr int ATTEMPTS = 8;
    for (int attempt = 1;; ++attempt) {
        const fs::path partial = partial_copy_path(target);
        try {
            steps(partial);
            return;
        } catch (const fs::filesystem_error& e) {
            if (names_taken_partial(e, partial)) {
                if (attempt < ATTEMPTS) continue;
                throw;  // the file under that name is not ours to remove
            }
            std::error_code ignored;
            fs::remove(partial, ignored);
            throw;
        } catch (...) {
            std::error_code ignored;
            fs::remove(partial, ignored);
            throw;
        }
    }
}

}  // namespace

// Compared on the native text, which holds the ASCII form unit for unit on every platform:
// the scan asks this of every file, and a UTF-8 copy per name would be a measurable share of it.
bool is_partial_copy_name(const fs::path& file_name) {
    const fs::path::string_type& name = file_name.native();
    return has_fixed_name_form(std::basic_string_view<fs::path::value_type>(name), PARTIAL_PREFIX);
}

void copy_file_safely(const fs::path& src, const fs::path& target, platform::TargetFolders& folders,
                      CopyContext* context) {
    if (folders.copy_to_new_file_unnamed_first(src, target, context)) return;
    with_partial_copy(target, [&](const fs::path& partial) {
        folders.copy_to_new_file(src, partial, context);
        folders.rename(partial, target);
    });
}

fs::path replace_file_safely(const fs::path& src, const fs::path& target, const fs::path& archive_path,
                             platform::TargetFolders& folders, CopyContext* context) {
    fs::path archived_at;
    with_partial_copy(target, [&](const fs::path& partial) {
        folders.copy_to_new_file(src, partial, context);
        archived_at = move_to_free_name(target, archive_path, folders);
        folders.rename(partial, target);
    });
    return archived_at;
}

// The rename itself tells whether a name is free, so a free name costs no lookup of its own.
fs::path move_to_free_name(const fs::path& from, const fs::path& to, platform::TargetFolders& folders) {
    try {
        for (unsigned long long i = 0;; ++i) {
            const fs::path candidate = i == 0 ? to : numbered_path(to, i);
            if (folders.rename_if_free(from, candidate)) return candidate;
        }
    } catch (const fs::filesystem_error& e) {
        if (e.code() != std::errc::cross_device_link) throw;
    }
    const fs::path free = ensure_unique_path(to);
    copy_file_safely(from, free, folders);
    fs::remove(from);
    return free;
}

}  // namespace tamsel
