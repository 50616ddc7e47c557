#include "engine/safe_copy.h"

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/platform_files.h"

namespace fs = std::filesystem;

namespace tamsel {

namespace {

constexpr std::string_view PARTIAL_PREFIX = ".tamsel-partial-";
constexpr std::string_view PARTIAL_SUFFIX = ".tmp";

fs::path partial_copy_path(const fs::path& target) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string name(PARTIAL_PREFIX);
    std::uint64_t bits = generator();
    for (int i = 0; i < 16; ++i, bits >>= 4) name.push_back(digits[bits & 0x0f]);
    name += PARTIAL_SUFFIX;
    return target.parent_path() / name;
}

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

// Compared on the native text, which holds the ASCII prefix and suffix unit for unit on
// every platform: the scan asks this of every file, and a UTF-8 copy per name would be a
// measurable share of it.
bool is_partial_copy_name(const fs::path& file_name) {
    const fs::path::string_type& name = file_name.native();
    return name.size() > PARTIAL_PREFIX.size() + PARTIAL_SUFFIX.size() &&
           std::equal(PARTIAL_PREFIX.begin(), PARTIAL_PREFIX.end(), name.begin()) &&
           std::equal(PARTIAL_SUFFIX.rbegin(), PARTIAL_SUFFIX.rend(), name.rbegin());
}

void copy_file_safely(const fs::path& src, const fs::path& target) {
    if (platform::copy_to_new_file_unnamed_first(src, target)) return;
    with_partial_copy(target, [&](const fs::path& partial) {
        platform::copy_to_new_file(src, partial);
        fs::rename(partial, target);
    });
}

void replace_file_safely(const fs::path& src, const fs::path& target, const fs::path& archive_path) {
    with_partial_copy(target, [&](const fs::path& partial) {
        platform::copy_to_new_file(src, partial);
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
