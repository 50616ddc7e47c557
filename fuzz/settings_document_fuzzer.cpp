// The settings document: any text is read or refused without harm, and whatever a save would make
// of an accepted document reads back to the same document.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "common/value_error.h"
#include "fuzz_check.h"
#include "settings/settings_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tamsel::SettingsForm form;
    try {
        tamsel::read_settings_document(text, form);
    } catch (const std::exception&) {
        return 0;  // the load keeps what it read so far; the form stays usable either way
    }
    tamsel::SettingsForm normalised;
    try {
        normalised = tamsel::normalise_for_save(form);
    } catch (const tamsel::ValueError&) {
        return 0;  // a save that refuses writes nothing
    }
    const std::string written = tamsel::render_settings_document(normalised);
    tamsel::SettingsForm reread;
    tamsel::read_settings_document(written, reread);
    FUZZ_CHECK(tamsel::render_settings_document(tamsel::normalise_for_save(reread)) == written);
    return 0;
}
