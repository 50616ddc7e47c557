#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform_files.h"
#include "engine/run_options.h"

namespace tamsel {

// Whether a backup copy's time and size show it unchanged: equal sizes and equal whole seconds,
// or on a target that keeps times in 2-second steps, whole seconds at most 2 apart (such a
// target rounds an odd second up or down, depending on who wrote it).
constexpr bool stamps_match(const platform::FileStamp& source, const platform::FileStamp& copy,
                            bool two_second_times) {
    if (!two_second_times) return source == copy;
    const std::int64_t apart = source.whole_seconds - copy.whole_seconds;
    return source.size == copy.size && apart <= 2 && apart >= -2;
}

// How the change test is made: by digests or by times and sizes, the target's time steps,
// and the context that may stop a digest and hears its bytes.
struct ChangeRule {
    ChangeRule(ChangeTest test, bool two_second_times = false, const CopyContext* context = nullptr)
        : test(test), two_second_times(two_second_times), context(context) {}
    ChangeTest test;
    bool two_second_times;
    const CopyContext* context;
};

// The change test of the copy pass between a source file and its existing backup copy.
// Hash compares SHA-1 digests; Mtime compares modification times and sizes as stamps_match
// does. Never fails: whatever can't be read counts as changed; only a stop ends it early,
// with CopyStopped.
bool compare_changed(const std::filesystem::path& src, const std::filesystem::path& dst, const ChangeRule& rule);

// The file's SHA-1 digest, or nothing when it can't be read; `size` as for sha1_of_file.
// A stop seen through `context` is passed on as CopyStopped.
std::optional<std::string> digest_or_nothing(const std::filesystem::path& path, std::uintmax_t size,
                                             const CopyContext* context = nullptr);

// What the change test needs of a source file, read before the test itself.
struct SourceFacts {
    platform::PathLookup found;
    bool digest_read = false;           // hash mode: `digest` was tried
    std::optional<std::string> digest;  // unset when the file couldn't be read
};

// The same test on facts already read. `paths()` gives the source and the backup copy and
// is asked only when hash mode reads them, so an unchanged file in time mode costs no path
// at all. `source()` gives the source's facts and is asked after the backup copy's digest,
// so a caller reading the source elsewhere waits for it as late as possible.
template <typename Source, typename Paths>
bool compare_changed(Source&& source, const platform::PathLookup& dst_found, Paths&& paths,
                     const ChangeRule& rule) {
    if (!dst_found.stamp) return true;
    const bool hash = rule.test == ChangeTest::Hash;
    std::optional<std::string> dst_digest;
    if (hash) dst_digest = digest_or_nothing(paths().second, dst_found.stamp->size, rule.context);
    const SourceFacts src = source();
    if (!src.found.stamp) return true;
    if (!hash) return !stamps_match(*src.found.stamp, *dst_found.stamp, rule.two_second_times);
    const std::optional<std::string> src_digest =
        src.digest_read ? src.digest : digest_or_nothing(paths().first, src.found.stamp->size, rule.context);
    return !src_digest || !dst_digest || *src_digest != *dst_digest;
}

}  // namespace tamsel
