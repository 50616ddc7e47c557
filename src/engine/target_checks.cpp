/*
 * Decides before a copy whether the backup root can hold a file, using its traits: case clashes
 * among scanned names on a case-insensitive target, names Windows refuses, and sizes over the
 * FAT32 limit, each refused by a ValueError with the text to show. settle_clashes must run on the
 * scanned list before refuse_unholdable_name, which otherwise finds no clashes. After a copy
 * fails, failure_text turns an error on a path under the backup root into the target's refusal
 * text.
 */
#include "engine/target_checks.h"

#include <system_error>
#include <utility>

#include "common/value_error.h"
#include "engine/case_clashes.h"
#include "engine/target_name_rules.h"

namespace fs = std::filesystem;

namespace tamsel {

TargetChecks::TargetChecks(const TargetTraits& traits, fs::path backup_root)
    : traits_(traits), backup_root_(std::move(backup_root)) {}

void TargetChecks::settle_clashes(const SourceList& sources) {
    // On a case-sensitive target the map stays empty, so no file is refused for its case.
    if (traits_.case_insensitive) clashes_ = case_clashes(sources);
}

void TargetChecks::refuse_unholdable_name(const SourceList& sources, std::size_t file) const {
    if (const auto clash = clashes_.find(file); clash != clashes_.end()) {
        throw ValueError("备份盘不区分大小写，与 " + clash->second + " 只差大小写，未备份");
    }
    if (traits_.windows_names && windows_refuses_path(sources.rel_of(file))) throw ValueError(NAME_REFUSED_TEXT);
}

void TargetChecks::refuse_unholdable_size(const fs::path& source) const {
    if (!traits_.fat32) return;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(source, ec);
    // A size that can't be read is not refused here.
    if (!ec && size > FAT32_LARGEST_FILE) throw ValueError(FAT32_SIZE_TEXT);
}

// A failure counts as the target's refusal only when it names a path in the backup root: a
// source that can't be read keeps its own message.
std::string TargetChecks::failure_text(const std::exception& failure) const {
    const auto* error = dynamic_cast<const fs::filesystem_error*>(&failure);
    if (error == nullptr) return failure.what();
    const auto& root = backup_root_.native();
    const bool on_target = error->path1().native().compare(0, root.size(), root) == 0;
    const char* refusal = on_target ? text_of_target_refusal(error->code()) : nullptr;
    return refusal != nullptr ? refusal : failure.what();
}

}  // namespace tamsel
