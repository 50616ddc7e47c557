#include "engine/safe_copy.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/fixed_name_form.h"
#include "engine/platform_files.h"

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

void copy_file_safely(const fs::path& src, const fs::path& target, CopyContext* context) {
    if (platform::copy_to_new_file_unnamed_first(src, target, context)) return;
    with_partial_copy(target, [&](const fs::path& partial) {
        platform::copy_to_new_file(src, partial, context);
        fs::rename(partial, target);
    });
}

void replace_file_safely(const fs::path& src, const fs::path& target, const fs::path& archive_path,
                         CopyContext* context) {
    with_partial_copy(target, [&](const fs::path& partial) {
        platform::copy_to_new_file(src, partial, context);
        move_file(target, archive_path);
        fs::rename(partial, target);
    });
}

void move_file(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec == std::errc::cross_device_link) {
        copy_file_safely(from, to);
        fs::remove(from);
    } else if (ec) {
        throw fs::filesystem_error("cannot move the file", from, to, ec);
    }
}

}  // namespace tamsel
