#pragma once

#include <string>
#include <string_view>

#include "settings/settings_form.h"

namespace tamsel {

// Reads a settings document into `form`, member by member in the load order.
// On the first failure it throws, leaving the members set so far in `form`
// and the rest as they were.
void read_settings_document(std::string_view text, SettingsForm& form);

// What a save writes: paths trimmed; times, interval, delay and check interval in normal form.
// Throws tamsel::ValueError when a time text, the interval, the delay or the check interval is rejected.
SettingsForm normalise_for_save(const SettingsForm& form);

// The document text of a normalised form, to the byte (two-space indent, platform line ends,
// no line break after the final brace).
std::string render_settings_document(const SettingsForm& normalised);

}  // namespace tamsel
