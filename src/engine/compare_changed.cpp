/*
 * Holds the out-of-line parts of the change test: a digest that turns read failures into nothing,
 * and a path overload that feeds the template.
 */
#include "engine/compare_changed.h"

#include <system_error>
#include <utility>

#include "engine/sha1_of_file.h"

namespace fs = std::filesystem;

namespace tamsel {

std::optional<std::string> digest_or_nothing(const fs::path& path, std::uintmax_t size, const CopyContext* context) {
    try {
        return sha1_of_file(path, SHA1_READ_BYTES, size, context);
    } catch (const CopyStopped&) {
        // A stop must end the whole test, so it alone escapes; any other failure means changed.
        throw;
    } catch (...) {
        return std::nullopt;
    }
}

bool compare_changed(const fs::path& src, const fs::path& dst, const ChangeRule& rule) {
    std::error_code ec;
    const platform::PathLookup dst_found = platform::look_up_path(dst, ec);
    const auto source = [&] {
        SourceFacts facts;
        facts.found = platform::look_up_path(src, ec);
        return facts;
    };
    return compare_changed(source, dst_found, [&] { return std::pair(src, dst); }, rule);
}

}  // namespace tamsel
