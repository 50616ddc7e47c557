/*
 * Answers lookups over the index's sorted map of paths. find tries an exact match first and, where
 * names ignore case, falls back to a linear scan that compares folded paths. for_each_under walks
 * a range of the map when case matters and does a full folded scan when it doesn't; is_folder
 * builds on it.
 */
#include "archive/version_index.h"

#include "archive/restore_names.h"
#include "engine/case_fold.h"

namespace tamsel::archive {

namespace {

bool at_or_below(std::string_view path, std::string_view folder) {
    // Requires a whole-name boundary, so "ab" is not below "a", while "a" itself and "a/b" are.
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

const VersionIndex::File* VersionIndex::find(std::string_view rel) const {
    if (const auto found = files_.find(rel); found != files_.end()) return &*found;
    if (!names_ignore_case()) return nullptr;
    const std::string folded = fold_case(rel);
    for (const File& file : files_) {
        if (fold_case(file.first) == folded) return &file;
    }
    return nullptr;
}

bool VersionIndex::is_folder(std::string_view rel) const {
    bool found = false;
    // A visited file longer than rel lies strictly below it; a file named exactly rel does not
    // make rel a folder.
    for_each_under(rel, [&](const File& file) { found = found || file.first.size() != rel.size(); });
    return found;
}

void VersionIndex::for_each_under(std::string_view rel, const std::function<void(const File&)>& visit) const {
    if (rel.empty()) {
        for (const File& file : files_) visit(file);
        return;
    }
    if (names_ignore_case()) {
        const std::string folded = fold_case(rel);
        for (const File& file : files_) {
            if (at_or_below(fold_case(file.first), folded)) visit(file);
        }
        return;
    }
    if (const auto same = files_.find(rel); same != files_.end()) visit(*same);
    // Below "a" lies everything from "a/" up to, not including, "a0" ('0' follows '/').
    const std::string first = std::string(rel) + '/';
    const std::string past = std::string(rel) + '0';
    for (auto it = files_.lower_bound(first); it != files_.end() && it->first < past; ++it) visit(*it);
}

}  // namespace tamsel::archive
