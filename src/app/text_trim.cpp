/*
 * Exposes the settings module's white-space trimming under the tamsel namespace.
 */
#include "app/text_trim.h"

#include "settings/white_space_trim.h"

namespace tamsel {

std::string trim_white_space(std::string_view text) { return settings_detail::trim_white_space(text); }

}  // namespace tamsel
