/*
 * Turns a settings form into the text of the saved settings file in two steps. normalise_for_save
 * trims the two folder paths and runs each schedule text through its validator, turning a
 * ValueError into an InvalidField that names the failing field. render_settings_document then
 * builds an ordered JSON object from the normalised form, so the order of the assignments fixes
 * the key order in the file. The cleanup block and the health members are written only when they
 * differ from SettingsForm's defaults, and the dump's layout newlines are finally replaced with
 * the platform line end.
 */
#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "common/text_line_end.h"
#include "common/value_error.h"
#include "schedule/time_texts.h"
#include "settings/settings_document.h"
#include "schedule/white_space.h"

namespace tamsel {

namespace {

using Json = nlohmann::ordered_json;

// The check interval goes into the file as a number; a normal form too long for one is refused.
std::uint64_t check_interval_number(const std::string& text) {
    std::uint64_t number = 0;
    // For an unsigned target, from_chars takes plain decimal digits only, with no sign or leading
    // blanks; a value past the uint64 range gives result_out_of_range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Comparing end also refuses trailing text, so "3s" fails here, and an empty text fails as
    // invalid_argument.
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw ValueError("检查间隔无效：" + text + "，请填写正整数秒数。");
    }
    return number;
}

template <typename T, std::size_t N>
Json json_array(const std::array<T, N>& values) {
    Json array = Json::array();
    for (const T& value : values) array.push_back(value);
    return array;
}

// Writes the indices of the set days rather than seven booleans, so
// {false,true,false,true,false,false,false} becomes [1,3] and no set day gives [].
Json selected_days(const std::array<bool, 7>& days) {
    Json array = Json::array();
    for (std::size_t day = 0; day < days.size(); ++day) {
        if (days[day]) array.push_back(day);
    }
    return array;
}

Json schedule_member(const SettingsForm& form) {
    Json schedule = Json::object();
    schedule["enabled"] = form.plan.enabled;
    schedule["days"] = selected_days(form.plan.days);
    schedule["times"] = json_array(form.plan.times);
    schedule["enables"] = json_array(form.plan.time_enables);
    schedule["interval_enabled"] = form.plan.interval_enabled;
    schedule["interval_text"] = form.plan.interval_text;
    schedule["delay_enabled"] = form.plan.delay_enabled;
    schedule["delay_text"] = form.plan.delay_text;
    // This is the only schedule member stored as a number, so an interval text that isn't plain
    // digits throws here even while rendering.
    schedule["check_interval_seconds"] = check_interval_number(form.check_interval);
    schedule["hidden_run"] = form.hidden_run;
    schedule["tray_notify"] = form.tray_notify;
    return schedule;
}

// Members newer than the first layout go in only when they differ from their defaults, so an
// untouched file keeps its exact layout.
void add_health_members(Json& doc, const SettingsForm& form) {
    // A default-constructed form supplies the defaults, so changing a member initialiser in
    // SettingsForm also changes what gets written.
    const SettingsForm defaults;
    if (form.make_up_missed_runs != defaults.make_up_missed_runs) doc["make_up_missed_runs"] = form.make_up_missed_runs;
    if (form.stale_days != defaults.stale_days) doc["stale_days"] = form.stale_days;
    if (form.max_jobs != defaults.max_jobs) doc["max_jobs"] = form.max_jobs;
}

// Other exceptions pass through unchanged; only a ValueError gains the field, so the caller can
// tell which entry failed.
std::string validated(FieldId field, std::string (*validate)(std::string_view), const std::string& text) {
    try {
        return validate(text);
    } catch (const ValueError& error) {
        throw InvalidField(field, error.what());
    }
}

std::string with_platform_line_ends(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') {
            result += TEXT_LINE_END;
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace

// Works on a copy, so the caller's form is untouched; the first failing field throws, and the
// fields after it are not checked.
SettingsForm normalise_for_save(const SettingsForm& form) {
    SettingsForm normalised = form;
    normalised.src_dir = trim_white_space(form.src_dir);
    normalised.backup_root = trim_white_space(form.backup_root);
    // Indexed by the same slot as plan.times, so this table needs an entry for each element of
    // that array.
    constexpr FieldId TIME_FIELDS[] = {FieldId::Time1, FieldId::Time2, FieldId::Time3};
    for (std::size_t slot = 0; slot < normalised.plan.times.size(); ++slot) {
        normalised.plan.times[slot] = validated(TIME_FIELDS[slot], validate_time_text, form.plan.times[slot]);
    }
    normalised.plan.interval_text = validated(FieldId::Interval, validate_interval_text, form.plan.interval_text);
    normalised.plan.delay_text = validated(FieldId::Delay, validate_delay_text, form.plan.delay_text);
    normalised.check_interval = validated(FieldId::CheckInterval, validate_check_interval_text, form.check_interval);
    return normalised;
}

// Expects a form that has already been through normalise_for_save, since nothing here trims or
// validates.
std::string render_settings_document(const SettingsForm& normalised) {
    Json doc = Json::object();
    doc["src_dir"] = normalised.src_dir;
    doc["backup_root"] = normalised.backup_root;
    doc["compare_mode"] = normalised.compare_mode;
    doc["mode"] = normalised.mode;
    // Derived from mode: "mirror" writes "B" and any other mode writes "A-lite".
    doc["plan"] = normalised.mode == "mirror" ? "B" : "A-lite";
    doc["schedule"] = schedule_member(normalised);
    doc["autostart"] = normalised.autostart;
    // Written only when set, so a file that never had it keeps its layout.
    if (normalised.cleanup != CleanupSettings{}) {
        const CleanupSettings& cleanup = normalised.cleanup;
        doc["cleanup"] = Json{{"keep_days", cleanup.keep_days},
                              {"keep_versions", cleanup.keep_versions},
                              {"max_archive_bytes", cleanup.max_archive_bytes},
                              {"reserve_bytes", cleanup.reserve_bytes}};
    }
    // Goes after the cleanup block, so the newer keys always follow the older ones in the file.
    add_health_members(doc, normalised);
    // Raw newlines can only be layout here: inside strings the writer escapes them.
    return with_platform_line_ends(doc.dump(2, ' ', false));
}

}  // namespace tamsel
