// The drop-data list: any text splits without harm, and every cleaned item is non-empty and free
// of wrapping braces and quotes at both ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/drop_paths.h"
#include "fuzz_check.h"

namespace {

bool is_wrapper(char c) { return c == '{' || c == '}' || c == '"'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const auto items = tamsel::split_drop_list(raw);
    FUZZ_CHECK(items.size() <= raw.size());
    for (const std::string& item : tamsel::_normalize_drop_paths(raw)) {
        FUZZ_CHECK(!item.empty());
        FUZZ_CHECK(!is_wrapper(item.front()) && !is_wrapper(item.back()));
    }
    return 0;
}
