#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/source_list.h"
#include "engine/target_traits.h"

namespace tamsel {

// What a run won't write onto its backup root because the file system can't hold it, checked
// before each copy where the traits tell, and the texts of the target's own refusals.
class TargetChecks {
public:
    TargetChecks(const TargetTraits& traits, std::filesystem::path backup_root);

    // Settles the case clashes of the scanned source, for a target that ignores letter case.
    void settle_clashes(const SourceList& sources);

    // Throw tamsel::ValueError with the finished text when the file can't be backed up.
    void refuse_unholdable_name(const SourceList& sources, std::size_t file) const;
    void refuse_unholdable_size(const std::filesystem::path& source) const;

    // What a failed copy shows: a refusal of the name or size by the target in words, else
    // the failure's own message.
    std::string failure_text(const std::exception& failure) const;

    const TargetTraits& traits() const { return traits_; }

private:
    TargetTraits traits_;
    std::filesystem::path backup_root_;
    std::unordered_map<std::size_t, std::string> clashes_;
};

}  // namespace tamsel
