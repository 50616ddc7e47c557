#include "engine/source_facts_reader.h"

#include <system_error>

namespace tamsel {

SourceFactsReader::SourceFactsReader(const SourceList& sources, const std::filesystem::path& source_root,
                                     const std::filesystem::path& target_root, bool with_digests,
                                     const CopyContext* context)
    : sources_(sources), folders_(sources, source_root, target_root), with_digests_(with_digests), context_(context) {}

namespace {

// A small file costs more to look for in the backup than to hash, and when it turns out to
// be new its copy reads it from memory right after; looking for backup copies first would
// take a sixth of this thread's system calls in the unchanged hash rerun of 20,000 small
// files. A bigger file is looked for first, so a first run never reads it twice.
bool is_small(const platform::FileStamp& stamp) { return stamp.size < (256 << 10); }

}  // namespace

bool SourceFactsReader::has_copy(const FolderPair& at, const SourceList::Text& name) {
    std::error_code ec;
    return target_lookup_.look_up(at.target, name, ec).stamp.has_value();
}

SourceFacts SourceFactsReader::operator()(std::size_t file) noexcept {
    try {
        const FolderPair& at = folders_.of(file);
        const SourceList::Text name(sources_.name_of(file));
        std::error_code ec;
        SourceFacts facts;
        facts.found = source_lookup_.look_up(at.source, name, ec);
        if (with_digests_ && facts.found.stamp && (is_small(*facts.found.stamp) || has_copy(at, name))) {
            facts.digest_read = true;
            facts.digest = digest_or_nothing(at.source / name, facts.found.stamp->size, context_);
        }
        return facts;
    } catch (...) {
        return {};
    }
}

}  // namespace tamsel
