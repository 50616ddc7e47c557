/*
 * Stores the scan's files compactly: names are appended to one text with name_end_ marking where
 * each one ends, folder_of_ gives each file's folder number, and an open-addressed set of file
 * numbers with linear probing answers whether a folder and name pair was scanned. Folders are
 * numbered in the order add_folder is called. Each add_file grows the set first, so it is never
 * more than half full.
 */
#include "engine/source_list.h"

#include <algorithm>
#include <functional>

#include "engine/walk_files.h"

namespace tamsel {

namespace {

std::size_t key_hash(std::size_t folder, SourceList::TextView name) {
    // The folder number, multiplied by a fixed constant, is mixed into the name's hash, so equal
    // names in different folders tend to fall in different slots.
    return std::hash<SourceList::TextView>{}(name) ^ (folder * 0x9e3779b97f4a7c15ULL);
}

}  // namespace

std::size_t SourceList::add_folder(Text rel_folder) {
    // emplace keeps the first number for a repeated text, while the folder list still gives the
    // repeat a new number.
    folder_numbers_.emplace(rel_folder, static_cast<std::uint32_t>(folders_.size()));
    folders_.push_back(std::move(rel_folder));
    return folders_.size() - 1;
}

void SourceList::add_file(std::size_t folder, TextView name) {
    // Growing before adding always leaves a free slot, which the probe in slot_of needs in order
    // to stop; the first file makes 64 slots, and with 64 slots the 33rd file grows the set to
    // 128.
    if (2 * (size() + 1) > slots_.size()) grow_set();
    names_.append(name);
    folder_of_.push_back(static_cast<std::uint32_t>(folder));
    name_end_.push_back(names_.size());
    const std::size_t slot = slot_of(folder, name);
    // A duplicate folder and name keeps the slot of its first file; size() already counts the new
    // file here, so it equals its number plus one.
    if (slots_[slot] == 0) slots_[slot] = static_cast<std::uint32_t>(size());
}

SourceList::TextView SourceList::name_of(std::size_t file) const {
    // File 0 starts at offset 0, and every other file starts where the previous name ended.
    const std::size_t begin = file == 0 ? 0 : name_end_[file - 1];
    return TextView(names_).substr(begin, name_end_[file] - begin);
}

SourceList::Text SourceList::rel_of(std::size_t file) const {
    return rel_path_text(folders_[folder_of_[file]], name_of(file));
}

std::optional<std::size_t> SourceList::find_folder(const Text& rel_folder) const {
    const auto found = folder_numbers_.find(rel_folder);
    if (found == folder_numbers_.end()) return std::nullopt;
    return found->second;
}

bool SourceList::contains(std::size_t folder, TextView name) const {
    // Before the first file there are no slots, and slot_of must not run on an empty table.
    return !slots_.empty() && slots_[slot_of(folder, name)] != 0;
}

// The slot holding this file, or the free slot where it would go.
std::size_t SourceList::slot_of(std::size_t folder, TextView name) const {
    const std::size_t mask = slots_.size() - 1;
    // The slot count is a power of two, so the mask wraps the probe around.
    for (std::size_t slot = key_hash(folder, name) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = slots_[slot];
        if (entry == 0) return slot;
        if (folder_of_[entry - 1] == folder && name_of(entry - 1) == name) return slot;
    }
}

void SourceList::grow_set() {
    slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
    for (std::size_t file = 0; file < size(); ++file) {
        const std::size_t slot = slot_of(folder_of_[file], name_of(file));
        if (slots_[slot] == 0) slots_[slot] = static_cast<std::uint32_t>(file + 1);
    }
}

}  // namespace tamsel
