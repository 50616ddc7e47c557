/*
 * Learns how the backup root's file system keeps modification times and letter case by writing one
 * probe file, then merges that with what the platform names the file system. Probes left by killed
 * runs are removed first. probe_file then writes, times, reads back and removes a new probe. A
 * trait ends up set when either source sets it, and any exception leaves every trait unset.
 */
#include "engine/target_traits.h"

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <system_error>

#include "engine/fixed_name_form.h"
#include "engine/platform_files.h"

namespace fs = std::filesystem;

namespace tamsel {

namespace {

std::int64_t whole_seconds(fs::file_time_type time) {
    // Floor rather than truncation, so times before the epoch round down too: -1.5 s gives -2.
    return std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
}

// An odd second with a fraction: a file system that keeps 2-second steps can hold neither.
fs::file_time_type odd_second_with_fraction() {
    using namespace std::chrono;
    auto second = floor<seconds>(fs::file_time_type::clock::now().time_since_epoch());
    // At second 1001 the second is kept, and at 1000 it drops to 999. Taking 60 seconds off and
    // adding 500 ms turns 1001 into 941.5, which is still an odd second with a fraction.
    if (second.count() % 2 == 0) second -= seconds(1);
    return fs::file_time_type(duration_cast<fs::file_time_type::duration>(second - seconds(60) + milliseconds(500)));
}

void remove_leftover_probes(const fs::path& root) {
    platform::list_folder(root, [&](const fs::path::string_type& name, platform::EntryKind kind) {
        std::error_code ignored;
        if (kind == platform::EntryKind::file && is_probe_file_name(name)) fs::remove(root / name, ignored);
    });
}

std::string upper_ascii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

// Times and letter case as the file system keeps them, from one small file.
TargetTraits probe_file(const fs::path& root) {
    TargetTraits traits;
    const std::string name = fixed_form_name(PROBE_PREFIX);
    const fs::path probe = root / name;
    // A root that can't take a new file leaves both traits unset.
    if (!std::ofstream(probe, std::ios::binary)) return traits;
    std::error_code ec;
    const fs::file_time_type written = odd_second_with_fraction();
    fs::last_write_time(probe, written, ec);
    if (!ec) {
        const fs::file_time_type kept = fs::last_write_time(probe, ec);
        const std::int64_t kept_seconds = whole_seconds(kept);
        // Set only when the written time changed, landed on an even second and stayed within 2
        // seconds of what was written, so 941.5 kept as 940 or 942 counts.
        traits.two_second_times = !ec && kept != written && kept_seconds % 2 == 0 &&
                                  std::abs(kept_seconds - whole_seconds(written)) <= 2;
    }
    // The upper-case spelling finds the probe only when the file system compares names without
    // regard to case.
    traits.case_insensitive = fs::exists(root / upper_ascii(name), ec);
    fs::remove(probe, ec);
    return traits;
}

}  // namespace

bool is_probe_file_name(const fs::path& file_name) {
    const fs::path::string_type& name = file_name.native();
    return has_fixed_name_form(std::basic_string_view<fs::path::value_type>(name), PROBE_PREFIX);
}

TargetTraits probe_target_traits(const fs::path& root) {
    try {
        remove_leftover_probes(root);
        const TargetTraits probed = probe_file(root);
        TargetTraits named = platform::named_file_system_traits(root);
        // Either source can set a trait, and neither can clear one the other set.
        named.two_second_times = named.two_second_times || probed.two_second_times;
        named.case_insensitive = named.case_insensitive || probed.case_insensitive;
        return named;
    } catch (...) {
        return {};
    }
}

}  // namespace tamsel
