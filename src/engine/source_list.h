#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tamsel {

// The scan's result: every source file in walk order as its folder (relative to the
// source, by number) and its name, with a set of their relative paths. Names share one
// block of text and the set holds file numbers only, about 40 bytes a file; whole paths
// and a set of strings would take several hundred.
class SourceList {
public:
    using Text = std::filesystem::path::string_type;
    using TextView = std::basic_string_view<std::filesystem::path::value_type>;

    // `rel_folder` is empty for the source folder itself; returns the folder's number.
    std::size_t add_folder(Text rel_folder);
    void add_file(std::size_t folder, TextView name);

    std::size_t size() const { return folder_of_.size(); }
    std::size_t folder_of(std::size_t file) const { return folder_of_[file]; }
    const Text& folder_rel(std::size_t folder) const { return folders_[folder]; }
    TextView name_of(std::size_t file) const;
    // The folder's relative text and the name, joined by the platform's separator.
    Text rel_of(std::size_t file) const;

    // The number of the folder with this relative text, or none when no file lies in it.
    std::optional<std::size_t> find_folder(const Text& rel_folder) const;
    bool contains(std::size_t folder, TextView name) const;

private:
    std::size_t slot_of(std::size_t folder, TextView name) const;
    void grow_set();

    std::vector<Text> folders_;
    std::unordered_map<Text, std::uint32_t> folder_numbers_;
    Text names_;
    std::vector<std::uint32_t> folder_of_;
    std::vector<std::uint64_t> name_end_;
    // Open addressing: file number + 1 per slot, 0 for a free slot; at most half full.
    std::vector<std::uint32_t> slots_;
};

}  // namespace tamsel
