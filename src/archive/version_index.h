#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/backup_layout.h"

namespace tamsel::archive {

// A moment of a backup's history, in UTC epoch milliseconds. `day_only` when only its local
// day is known (copies archived without a journal record): texts then show the date alone.
struct Moment {
    std::int64_t t_ms = 0;
    bool day_only = false;
    bool operator==(const Moment&) const = default;
};

// One backed-up copy of a file.
struct Version {
    std::string location;          // under the backup root, "/"-separated: "archive/changed/2024-05-01/a/b_1.txt"
    Area area = Area::mirror;
    std::int64_t size = 0;         // bytes
    std::int64_t mtime = 0;        // modification time, whole seconds since the epoch
    std::optional<Moment> from;    // when it entered the mirror (or new_only); empty when unknown
    std::optional<Moment> until;   // when it left the mirror; empty while it is a current copy
    bool entry_recorded = false;   // `from` is the time of the journal record that brought it in
    bool operator==(const Version&) const = default;
};

// Every version of every file of a backup root, by the file's relative path ("/"-separated,
// as under mirror/). A file's versions run oldest first: its new_only copy, if any, then its
// archived copies in the order they left the mirror, then its current mirror copy.
class VersionIndex {
public:
    using Files = std::map<std::string, std::vector<Version>, std::less<>>;
    using File = Files::value_type;

    VersionIndex() = default;
    explicit VersionIndex(Files files) : files_(std::move(files)) {}

    const Files& files() const { return files_; }

    // The file `rel` with its versions, matched in any letter case where names ignore it;
    // null when the backup holds no copy of it.
    const File* find(std::string_view rel) const;

    // Whether `rel` names a folder of the backup: a file lies somewhere below it. "" is the
    // whole backup.
    bool is_folder(std::string_view rel) const;

    // Each file at `rel` or below it ("" for all), in path order.
    void for_each_under(std::string_view rel, const std::function<void(const File&)>& visit) const;

private:
    Files files_;
};

}  // namespace tamsel::archive
