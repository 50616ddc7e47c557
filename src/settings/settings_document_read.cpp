#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/value_error.h"
#include "schedule/time_texts.h"
#include "settings/json_nesting.h"
#include "settings/settings_document.h"

namespace tamsel {

namespace {

using Json = nlohmann::ordered_json;

// The parser itself keeps its own stack, but copying, comparing and printing a value recurse;
// a settings document never nests deeper than two levels, so a hostile file is refused early.
constexpr std::size_t MAX_NESTING = 64;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

[[noreturn]] void refuse_member(const std::string& key) {
    throw ValueError("设置文件中的 " + key + " 无效。");
}

Json parse_document(std::string_view text) {
    // The parser would skip a byte-order mark without a word; the file must not carry one.
    if (text.starts_with(BYTE_ORDER_MARK) || json_nesting_depth(text) > MAX_NESTING) {
        throw ValueError("设置文件不是有效的 JSON。");
    }
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw ValueError("设置文件不是有效的 JSON。");
    if (!doc.is_object()) throw ValueError("设置文件的内容不是一个对象。");
    return doc;
}

const Json* find_member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string read_text(const Json& object, const char* key, const std::string& fallback) {
    const Json* value = find_member(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_string()) refuse_member(key);
    return value->get<std::string>();
}

bool read_switch(const Json& object, const char* key, bool fallback) {
    const Json* value = find_member(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) refuse_member(key);
    return value->get<bool>();
}

const Json& read_list(const Json& object, const char* key) {
    static const Json empty = Json::array();
    const Json* value = find_member(object, key);
    if (value == nullptr) return empty;
    if (!value->is_array()) refuse_member(key);
    return *value;
}

const Json& read_schedule(const Json& doc) {
    static const Json empty = Json::object();
    const Json* value = find_member(doc, "schedule");
    if (value == nullptr) return empty;
    if (!value->is_object()) refuse_member("schedule");
    return *value;
}

// A weekday is selected when the list holds a number equal to its index.
bool lists_weekday(const Json& days, int index) {
    for (const Json& element : days) {
        if (element.is_number() && element.get<double>() == index) return true;
    }
    return false;
}

void read_slots(const Json& schedule, SettingsForm& form) {
    const Json& times = read_list(schedule, "times");
    for (std::size_t slot = 0; slot < form.plan.times.size(); ++slot) {
        if (slot < times.size()) {
            if (!times[slot].is_string()) refuse_member("times");
            form.plan.times[slot] = times[slot].get<std::string>();
        }
        // Looked at only now: slot 1's time is taken before a broken switch list stops the load.
        const Json& enables = read_list(schedule, "enables");
        if (slot < enables.size() && !enables[slot].is_boolean()) refuse_member("enables");
        form.plan.time_enables[slot] = slot < enables.size() && enables[slot].get<bool>();
    }
}

// The check interval as text: a string as it is, anything else as JSON writes it,
// so 5.0, true and null reach the validator in a form it refuses.
std::string check_interval_text(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

void read_plan(const Json& schedule, SettingsForm& form) {
    const SettingsForm defaults;
    form.plan.enabled = read_switch(schedule, "enabled", defaults.plan.enabled);
    const Json& days = read_list(schedule, "days");
    for (std::size_t day = 0; day < form.plan.days.size(); ++day) {
        form.plan.days[day] = lists_weekday(days, static_cast<int>(day));
    }
    read_slots(schedule, form);
    form.plan.interval_enabled = read_switch(schedule, "interval_enabled", defaults.plan.interval_enabled);
    form.plan.interval_text = read_text(schedule, "interval_text", defaults.plan.interval_text);
    form.plan.delay_enabled = read_switch(schedule, "delay_enabled", defaults.plan.delay_enabled);
    form.plan.delay_text = read_text(schedule, "delay_text", defaults.plan.delay_text);
    const Json* check_interval = find_member(schedule, "check_interval_seconds");
    form.check_interval =
        check_interval == nullptr ? defaults.check_interval : validate_check_interval_text(check_interval_text(*check_interval));
    form.hidden_run = read_switch(schedule, "hidden_run", defaults.hidden_run);
    form.tray_notify = read_switch(schedule, "tray_notify", defaults.tray_notify);
}

// A count or size of the cleanup member: a whole number of 0 or more, or else the default,
// so a bad value never costs the rest of the settings.
std::int64_t read_amount(const Json& cleanup, const char* key, std::int64_t fallback) {
    const Json* value = find_member(cleanup, key);
    if (value == nullptr || !value->is_number_integer()) return fallback;
    if (value->is_number_unsigned()) {
        const auto amount = value->get<std::uint64_t>();
        return amount <= static_cast<std::uint64_t>(INT64_MAX) ? static_cast<std::int64_t>(amount) : fallback;
    }
    const auto amount = value->get<std::int64_t>();
    return amount >= 0 ? amount : fallback;
}

void read_cleanup(const Json& doc, CleanupSettings& cleanup) {
    const CleanupSettings defaults;
    cleanup = defaults;
    const Json* member = find_member(doc, "cleanup");
    if (member == nullptr || !member->is_object()) return;
    cleanup.keep_days = read_amount(*member, "keep_days", defaults.keep_days);
    cleanup.keep_versions = read_amount(*member, "keep_versions", defaults.keep_versions);
    cleanup.max_archive_bytes = read_amount(*member, "max_archive_bytes", defaults.max_archive_bytes);
    cleanup.reserve_bytes = read_amount(*member, "reserve_bytes", defaults.reserve_bytes);
}

// A whole number from `least` to `most`, or `fallback` when the member is missing.
int read_bounded(const Json& doc, const char* key, int least, int most, int fallback) {
    const Json* member = find_member(doc, key);
    if (member == nullptr) return fallback;
    if (!member->is_number_integer() || member->get<std::int64_t>() < least || member->get<std::int64_t>() > most) {
        refuse_member(key);
    }
    return member->get<int>();
}

void read_health_members(const Json& doc, SettingsForm& form) {
    const SettingsForm defaults;
    form.make_up_missed_runs = read_switch(doc, "make_up_missed_runs", defaults.make_up_missed_runs);
    form.stale_days = read_bounded(doc, "stale_days", MIN_STALE_DAYS, MAX_STALE_DAYS, defaults.stale_days);
}

}  // namespace

void read_settings_document(std::string_view text, SettingsForm& form) {
    const Json doc = parse_document(text);
    const SettingsForm defaults;
    form.src_dir = read_text(doc, "src_dir", defaults.src_dir);
    form.backup_root = read_text(doc, "backup_root", defaults.backup_root);
    form.mode = read_text(doc, "mode", defaults.mode);
    form.compare_mode = read_text(doc, "compare_mode", defaults.compare_mode);
    read_plan(read_schedule(doc), form);
    form.autostart = read_switch(doc, "autostart", defaults.autostart);
    read_cleanup(doc, form.cleanup);
    read_health_members(doc, form);
    form.max_jobs = read_bounded(doc, "max_jobs", 1, MAX_JOBS_CAP, defaults.max_jobs);
}

}  // namespace tamsel
