/*
 * Windows answers: letter case is ignored, and a name is refused by either Windows name rule or
 * device name.
 */
#include "archive/restore_names.h"
#include "engine/target_name_rules.h"

namespace tamsel::archive {

bool names_ignore_case() { return true; }

bool name_refused_here(std::string_view utf8_name) {
    return windows_refuses_name(utf8_name) || is_windows_device_name(utf8_name);
}

}  // namespace tamsel::archive
