// The time texts: every validator either refuses with a ValueError or returns a normal form that
// it accepts again unchanged; a duration's seconds survive the trip through their normal form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/value_error.h"
#include "fuzz_check.h"
#include "schedule/time_texts.h"

namespace {

using Validator = std::string (*)(std::string_view);

void check_normal_form_is_stable(Validator validate, std::string_view text) {
    std::string normal;
    try {
        normal = validate(text);
    } catch (const tamsel::ValueError&) {
        return;
    }
    FUZZ_CHECK(validate(normal) == normal);
}

void check_duration(std::string_view text) {
    std::int64_t seconds = 0;
    try {
        seconds = tamsel::hhmmss_to_seconds(text);
    } catch (const tamsel::ValueError&) {
        return;
    }
    FUZZ_CHECK(seconds >= 0);
    // Beyond 2^53 the double argument of seconds_to_hhmmss can't hold every whole second.
    if (seconds < (std::int64_t{1} << 53)) {
        FUZZ_CHECK(tamsel::hhmmss_to_seconds(tamsel::seconds_to_hhmmss(static_cast<double>(seconds))) == seconds);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_duration(text);
    check_normal_form_is_stable(tamsel::validate_time_text, text);
    check_normal_form_is_stable(tamsel::validate_interval_text, text);
    check_normal_form_is_stable(tamsel::validate_delay_text, text);
    check_normal_form_is_stable(tamsel::validate_check_interval_text, text);
    return 0;
}
