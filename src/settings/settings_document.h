#pragma once

#include <string>
#include <string_view>

#include "common/value_error.h"
#include "settings/settings_form.h"

namespace tamsel {

// Reads a settings document into `form`, member by member in the load order.
// On the first failure it throws, leaving the members set so far in `form`
// and the rest as they were.
void read_settings_document(std::string_view text, SettingsForm& form);

// A save's refusal: the first rejected field, with its validator's message.
class InvalidField : public ValueError {
public:
    InvalidField(FieldId field, const std::string& message) : ValueError(message), field(field) {}
    FieldId field;
};

// What a save writes: paths trimmed; times, interval, delay and check interval in normal form.
// Throws InvalidField for the first rejected one of the time texts, the interval, the delay and the
// check interval, in that order.
SettingsForm normalise_for_save(const SettingsForm& form);

// The document text of a normalised form, to the byte (two-space indent, platform line ends,
// no line break after the final brace).
std::string render_settings_document(const SettingsForm& normalised);

}  // namespace tamsel
