#include "app/app.h"

#include "common/value_error.h"
#include "schedule/missed_runs.h"

namespace tamsel {

namespace {
constexpr std::chrono::seconds FALLBACK_CHECK_INTERVAL{3};
}  // namespace

// Once, however many slots were missed: the make-up waits for the delay like a daily time. A
// login launch that runs its task is the start-up's make-up already.
void App::_check_missed_runs() {
    const auto wall = clock_.now();
    const auto awake = clock_.awake();
    std::chrono::seconds check_interval = FALLBACK_CHECK_INTERVAL;
    try {
        check_interval = std::chrono::seconds(std::stoll(_validate_check_interval_text(check_interval_var.get())));
    } catch (const std::exception&) {
    }
    const bool first = !last_check_;
    const bool resumed =
        !first && looks_like_a_resume(wall - last_check_->first, awake - last_check_->second, check_interval);
    last_check_ = std::pair(wall, awake);
    if (!first && !resumed) return;
    if (first && _startup_flags.autostart_launch && _startup_flags.auto_run_on_launch) return;
    if (!make_up_missed_var.get() || !enable_sched_var.get()) return;
    std::optional<std::chrono::system_clock::time_point> last_start;
    if (!run_history.empty()) last_start = std::chrono::system_clock::from_time_t(run_history.back().start);
    if (plan_missed_a_run(plan_form(), last_start, wall)) start_backup_scheduled("makeup");
}

}  // namespace tamsel
