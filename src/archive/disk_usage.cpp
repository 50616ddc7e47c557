/*
 * Sums the bytes of a backup root's versions by area and finds its oldest archive day, then adds
 * the free space of its disk when the system reports it.
 */
#include "archive/disk_usage.h"

#include <system_error>

#include "archive/backup_layout.h"
#include "archive/root_reader.h"

namespace tamsel::archive {

namespace {

void tally(DiskUsage& usage, const Version& version) {
    // Mirror and new-only versions return early; both archive areas fall through to the archive
    // total.
    switch (version.area) {
        case Area::mirror: usage.mirror_bytes += version.size; return;
        case Area::new_only: usage.new_only_bytes += version.size; return;
        case Area::changed:
        case Area::deleted: break;
    }
    usage.archive_bytes += version.size;
    const std::optional<ArchivedPlace> place = archived_place(version.location);
    // Compared as "YYYY-MM-DD" text. A version whose location does not parse still adds its bytes
    // but no day.
    if (place && (usage.earliest_day.empty() || place->day < usage.earliest_day)) {
        usage.earliest_day = std::string(place->day);
    }
}

}  // namespace

DiskUsage usage_of(const VersionIndex& index) {
    DiskUsage usage;
    for (const auto& [path, versions] : index.files()) {
        for (const Version& version : versions) tally(usage, version);
    }
    return usage;
}

DiskUsage measure_disk_usage(const std::filesystem::path& root, const std::atomic<bool>* stop) {
    DiskUsage usage = usage_of(index_backup_root(root, stop));
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(root, error);
    // On error free_bytes stays empty instead of throwing.
    if (!error) usage.free_bytes = static_cast<std::int64_t>(space.available);
    return usage;
}

}  // namespace tamsel::archive
