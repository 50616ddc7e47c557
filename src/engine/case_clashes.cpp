#include "engine/case_clashes.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "common/path_text.h"
#include "engine/case_fold.h"

namespace tamsel {

namespace {

using Text = SourceList::Text;
constexpr auto SEPARATOR = std::filesystem::path::preferred_separator;

Text joined(const Text& folder, const Text& name) { return folder.empty() ? name : folder + SEPARATOR + name; }

// Every folder's entries, by the folder's relative text: its files and the first component
// of each folder below it.
std::map<Text, std::set<Text>> entries_by_folder(const SourceList& sources) {
    std::map<Text, std::set<Text>> entries;
    for (std::size_t file = 0; file < sources.size(); ++file) {
        const Text& folder = sources.folder_rel(sources.folder_of(file));
        entries[folder].insert(Text(sources.name_of(file)));
        for (std::size_t end = folder.size(); end != Text::npos && end > 0;) {
            const std::size_t cut = folder.rfind(SEPARATOR, end - 1);
            const Text parent = cut == Text::npos ? Text() : folder.substr(0, cut);
            const Text name = folder.substr(cut == Text::npos ? 0 : cut + 1, end - (cut == Text::npos ? 0 : cut + 1));
            if (!entries[parent].insert(name).second) break;  // its own parents are in already
            end = cut;
        }
    }
    return entries;
}

// Each entry that loses a clash, by its relative text, with the relative text of the winner.
// Entries are sets ordered by their native text: UTF-8 bytes on POSIX, UTF-16 units elsewhere.
std::map<Text, Text> losing_entries(const std::map<Text, std::set<Text>>& entries) {
    std::map<Text, Text> losers;
    for (const auto& [folder, names] : entries) {
        std::map<std::string, Text> first_by_fold;
        for (const Text& name : names) {
            const auto [winner, first] = first_by_fold.emplace(fold_case(utf8_from_native(name)), name);
            if (!first) losers.emplace(joined(folder, name), joined(folder, winner->second));
        }
    }
    return losers;
}

}  // namespace

std::unordered_map<std::size_t, std::string> case_clashes(const SourceList& sources) {
    std::unordered_map<std::size_t, std::string> left_out;
    const std::map<Text, Text> losers = losing_entries(entries_by_folder(sources));
    if (losers.empty()) return left_out;
    for (std::size_t file = 0; file < sources.size(); ++file) {
        const Text rel = sources.rel_of(file);
        // The topmost losing entry on the file's path decides.
        for (std::size_t end = rel.find(SEPARATOR);; end = rel.find(SEPARATOR, end + 1)) {
            const auto loser = losers.find(rel.substr(0, end));
            if (loser != losers.end()) {
                left_out.emplace(file, utf8_from_native(loser->second));
                break;
            }
            if (end == Text::npos) break;
        }
    }
    return left_out;
}

}  // namespace tamsel
