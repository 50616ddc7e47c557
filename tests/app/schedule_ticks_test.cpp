/*
 * Checks the app's schedule tick: a loop timer that reads the plan at every check interval (3 s by
 * default), fires daily times and the fixed interval, and records skip reasons and the next-run
 * text. Fired daily times are kept in _scheduled_today as date@HH:MM keys, so each fires at most
 * once per day. _last_interval_trigger_ts holds the interval baseline in epoch seconds. The rig
 * clock moves with loop time, so every advance also moves the wall time the app reads.
 */
#include "app_fixture.h"

#include "common/local_time.h"

namespace tamsel::testing {
namespace {

using std::chrono::milliseconds;

// Indices into day_vars, with Monday as 0.
constexpr int MONDAY = 0;
constexpr int TUESDAY = 1;
constexpr int WEDNESDAY = 2;
constexpr int SUNDAY = 6;

// The app starts at Monday 2026-12-14 09:00:30 with the plan on and valid folders; its next
// tick is 3 s of loop time away.
class ScheduleTickTest : public AppTest {
protected:
    void SetUp() override {
        make_app();
        fill_valid_paths();
        app().enable_sched_var.set(true);
    }
    void advance(int ms) { rig_.loop.advance(milliseconds(ms)); }
    // One default check interval; a run started by it is ended at once, so the next trigger can start.
    void tick() {
        advance(3000);
        end_live_run();
    }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) tick();
    }
    // finish only queues the end; the 150 ms advance lets the loop handle it, so the worker is no
    // longer alive when the next trigger comes.
    void end_live_run() {
        if (rig_.workers.count() > 0 && rig_.workers.last().alive) {
            rig_.workers.last().finish(true);
            advance(150);
        }
    }
    void select(std::initializer_list<int> days) {
        for (int day : days) app().day_vars[static_cast<std::size_t>(day)].set(true);
    }
    void enable_slot(std::size_t slot, const std::string& text) {
        app().time_vars[slot].set(text);
        app().time_enable_vars[slot].set(true);
    }
    void enable_interval(const std::string& text) {
        app().enable_interval_var.set(true);
        app().interval_var.set(text);
    }
    std::set<std::string> keys() { return app()._scheduled_today; }
    std::optional<double> baseline() { return app()._last_interval_trigger_ts; }
    // Epoch seconds of the given time on the test's Monday, used to compare the interval baseline.
    static double at(int hour, int minute, int second) {
        return epoch_seconds(local_time(2026, 12, 14, hour, minute, second));
    }
};

// The settings file must exist before the app does, so this one builds the app itself.
class ScheduleStartUpTest : public AppTest {};

// The plan is in the file before make_app, so the first tick runs during construction. "9:0"
// matches 09:00 at 09:00:30 and fires at once.
TEST_F(ScheduleStartUpTest, FirstTickRunsInsideConstruction) {
    make_tree(home_ / "src", {{"a.txt", "a"}});
    write_file(rig_.config_path, R"({"src_dir": ")" + (home_ / "src").generic_string() +
                                     R"(", "backup_root": ")" + (home_ / "dst").generic_string() +
                                     R"(", "schedule": {"enabled": true, "days": [0],
                                     "times": ["9:0"], "enables": [true], "interval_enabled": true}})");
    make_app();
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：固定时刻）");
    EXPECT_EQ(app()._scheduled_today, (std::set<std::string>{"2026-12-14@09:00"}));
    // The interval count starts at start-up, even with a run already going.
    EXPECT_EQ(app()._last_interval_trigger_ts, epoch_seconds(local_time(2026, 12, 14, 9, 0, 30)));
}

// 60 ticks move from 09:00:30 to 09:03:30 and cover the 09:01 minute about twenty times, yet only
// one run starts. That run sent no statistics, hence the no-result text.
TEST_F(ScheduleTickTest, DailyTimeFiresOncePerDayAndMinute) {
    select({MONDAY});
    enable_slot(0, "9:1");
    enable_slot(1, "09:01");  // the same time in another slot shares the key
    ticks(60);                // three minutes
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(keys(), (std::set<std::string>{"2026-12-14@09:01"}));
    EXPECT_EQ(app().last_result_var.get(), "任务结束，但本次没有可汇总结果");
}

// The first tick at 00:00:13 fires Monday's key. Ten ticks from 23:59:50 cross midnight into
// Tuesday, so Tuesday's 00:00 fires under its own date key.
TEST_F(ScheduleTickTest, MidnightFiresOnTwoSelectedDaysInARow) {
    rig_.clock.set(local_time(2026, 12, 14, 0, 0, 10));
    select({MONDAY, TUESDAY});
    enable_slot(1, "00:00");
    tick();
    ASSERT_EQ(rig_.workers.count(), 1u);
    rig_.clock.set(local_time(2026, 12, 14, 23, 59, 50));
    ticks(10);
    EXPECT_EQ(rig_.workers.count(), 2u);
    EXPECT_EQ(keys(), (std::set<std::string>{"2026-12-14@00:00", "2026-12-15@00:00"}));
}

// With a 90 s pause no tick falls inside 09:01, and that slot is never fired later; the 09:02:03
// tick fires 09:02 once.
TEST_F(ScheduleTickTest, MissedMinuteIsNotMadeUp) {
    select({MONDAY});
    enable_slot(0, "09:01");
    enable_slot(2, "09:02");
    app().check_interval_var.set("90");
    advance(3000);    // the tick at 09:00:33 arms the next one for 09:02:03
    advance(600000);  // ten minutes
    EXPECT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(keys(), (std::set<std::string>{"2026-12-14@09:02"}));
}

// Time slots are only read on a selected weekday, so the bad text stays unreported until Monday is
// selected.
TEST_F(ScheduleTickTest, UnselectedWeekdayIgnoresBadTimeTexts) {
    select({TUESDAY});
    enable_slot(0, "25:00");
    tick();
    EXPECT_EQ(app().last_skip_reason_var.get(), "无");
    select({MONDAY});
    tick();
    EXPECT_EQ(app().last_skip_reason_var.get(), "固定时刻配置无效：时间格式无效：25:00，请使用 HH:MM");
}

struct FaultCase {
    std::string name;
    std::function<void(App&)> setup;
    std::string reason;
};

class PlanFaultTest : public ScheduleTickTest, public ::testing::WithParamInterface<FaultCase> {};

// The reason is reset before each tick, so each round proves that the tick wrote the reason again.
TEST_P(PlanFaultTest, SetsItsSkipReasonAtEveryTick) {
    GetParam().setup(app());
    for (int round = 0; round < 3; ++round) {
        app().last_skip_reason_var.set("无");
        tick();
        EXPECT_EQ(app().last_skip_reason_var.get(), GetParam().reason) << "round " << round;
    }
    EXPECT_EQ(rig_.workers.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PlanFaultTest,
    ::testing::Values(FaultCase{"daily",
                                [](App& a) {
                                    a.day_vars[MONDAY].set(true);
                                    a.time_vars[1].set("9:61");
                                    a.time_enable_vars[1].set(true);
                                },
                                "固定时刻配置无效：时间格式无效：9:61，请使用 HH:MM"},
                      FaultCase{"interval",
                                [](App& a) {
                                    a.enable_interval_var.set(true);
                                    a.interval_var.set("00:61:00");
                                },
                                "固定间隔配置无效：间隔格式无效：00:61:00，请使用 HH:MM:SS"}),
    [](const auto& info) { return info.param.name; });

// Once the interval text turns bad, the baseline stays where it was and the next-run text names
// the fault instead of a time.
TEST_F(ScheduleTickTest, InvalidIntervalLeavesTheBaselineAlone) {
    enable_interval("00:00:06");
    tick();
    const auto start = baseline();
    ASSERT_TRUE(start.has_value());
    app().interval_var.set("x");
    ticks(5);
    EXPECT_EQ(baseline(), start);
    EXPECT_EQ(app().next_run_var.get(), "固定间隔配置无效");
}

// A bad daily slot does not block the interval: the count starts at 09:00:33 and is due at
// 09:00:39. The triggered run is still refused, because _collect_config checks every slot.
TEST_F(ScheduleTickTest, BadDailyTimeStillLetsTheIntervalRun) {
    select({MONDAY});
    enable_slot(0, "abc");
    enable_interval("00:00:06");
    tick();
    EXPECT_EQ(baseline(), at(9, 0, 33));
    EXPECT_EQ(app().last_skip_reason_var.get(), "固定时刻配置无效：时间格式无效：abc，请使用 HH:MM");
    ticks(2);  // the interval trigger comes, and its run is refused for the same slot
    EXPECT_EQ(baseline(), at(9, 0, 39));
    EXPECT_EQ(app().last_skip_reason_var.get(), "自动备份读取配置失败：时间格式无效：abc，请使用 HH:MM");
}

// A zero interval starts no count. After the fix, the tick at 09:00:36 sets the baseline, so the
// next run is 09:00:45. At 09:00:42 nothing fires; at 09:00:45 the run starts and the baseline
// moves to it.
TEST_F(ScheduleTickTest, IntervalFirstCheckOnlyStartsTheCount) {
    enable_interval("00:00:00");
    tick();
    EXPECT_FALSE(baseline().has_value());
    // A zero interval would never fire: it is named as the fault it is, and gives way once corrected.
    EXPECT_EQ(app().last_skip_reason_var.get(), "固定间隔配置无效：备份间隔必须大于 00:00:00。");
    EXPECT_EQ(app().next_run_var.get(), "固定间隔配置无效");

    app().interval_var.set("00:00:09");
    tick();  // 09:00:36
    EXPECT_EQ(baseline(), at(9, 0, 36));
    EXPECT_EQ(app().last_skip_reason_var.get(), "无");
    EXPECT_EQ(app().next_run_var.get(), "2026-12-14 09:00:45（固定间隔）");
    advance(6000);
    EXPECT_EQ(rig_.workers.count(), 0u);
    advance(3000);  // 09:00:45: exactly the interval
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：固定间隔）");
    EXPECT_EQ(baseline(), at(9, 0, 45));
}

// Ticks from 09:00:36 to 09:01:03 pass while the worker is alive. The overdue interval neither
// fires nor moves the baseline, and it fires at the first tick after the end is handled, at
// 09:01:06.
TEST_F(ScheduleTickTest, LiveWorkerPostponesTheIntervalUntilTheFirstTickAfterItsEnd) {
    enable_interval("00:00:06");
    advance(3000);  // 09:00:33: the count starts
    app().start_backup_manual();
    advance(30000);
    EXPECT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(baseline(), at(9, 0, 33));
    EXPECT_EQ(app().next_run_var.get(), "2026-12-14 09:00:39（固定间隔）");  // overdue, still shown

    rig_.workers.last().finish(true);
    advance(2999);
    EXPECT_EQ(rig_.workers.count(), 1u);
    advance(1);  // 09:01:06, the first tick after the end
    ASSERT_EQ(rig_.workers.count(), 2u);
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：固定间隔）");
    EXPECT_EQ(baseline(), at(9, 1, 6));
}

struct SkippedTriggerCase {
    std::string name;
    std::function<void(App&)> setup;
    std::string reason;
};

class SkippedIntervalTest : public ScheduleTickTest, public ::testing::WithParamInterface<SkippedTriggerCase> {};

// The tick at 09:00:39 is due (09:00:33 + 6 s). The baseline moves there even though no worker
// starts, so a skipped trigger waits a full interval again.
TEST_P(SkippedIntervalTest, BaselineMovesAtTheTriggerEvenWhenItsRunIsSkipped) {
    enable_interval("00:00:06");
    tick();  // 09:00:33
    GetParam().setup(app());
    ticks(2);  // 09:00:39: due
    EXPECT_EQ(baseline(), at(9, 0, 39));
    EXPECT_EQ(app().last_skip_reason_var.get(), GetParam().reason);
    EXPECT_EQ(rig_.workers.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Skips, SkippedIntervalTest,
                         ::testing::Values(SkippedTriggerCase{"pending",
                                                              [](App& a) {
                                                                  // With a ten-minute delay, tray_now leaves a pending
                                                                  // delayed task instead of a worker, and the interval
                                                                  // trigger is then skipped for it.
                                                                  a.enable_delay_var.set(true);
                                                                  a.delay_var.set("00:10:00");
                                                                  a.start_backup_scheduled("tray_now");
                                                              },
                                                              "已有一个待执行的延迟任务，新的触发已跳过"},
                                           SkippedTriggerCase{"rejected", [](App& a) { a.src_var.set(""); },
                                                              "自动备份读取配置失败：请先选择源目录和备份根目录。"}),
                         [](const auto& info) { return info.param.name; });

// The manual start still makes its worker at once. The 09:01:03 tick skips the 09:01 slot, but its
// key is stored anyway, so twenty more ticks after the end do not fire it.
TEST_F(ScheduleTickTest, DailyTimeSkippedForALiveWorkerIsUsedForTheDay) {
    select({MONDAY});
    enable_slot(0, "09:01");
    app().enable_delay_var.set(true);
    app().start_backup_manual();
    advance(33000);  // 09:01:03
    EXPECT_EQ(app().last_skip_reason_var.get(), "当前已有任务在执行，新的定时触发已跳过");
    EXPECT_EQ(keys(), (std::set<std::string>{"2026-12-14@09:01"}));
    rig_.workers.last().finish(true);
    ticks(20);
    EXPECT_EQ(rig_.workers.count(), 1u);
}

struct PauseCase {
    std::string name;
    std::string check_interval;
    int pause_ms;
};

class TickPauseTest : public AppTest, public ::testing::WithParamInterface<PauseCase> {};

// The check interval text read at one tick sets the pause before the next. Texts that are not
// positive whole numbers fall back to 3000 ms, without a skip reason. With the plan off, each tick
// writes the plan-off summary.
TEST_P(TickPauseTest, CheckIntervalTextSetsThePauseBeforeTheNextTick) {
    make_app();
    app().check_interval_var.set(GetParam().check_interval);
    rig_.loop.advance(milliseconds(3000));  // this tick arms the next one with the new pause
    app().plan_summary_var.set("x");          // every tick rewrites it
    // One millisecond before the pause ends the marker is still there; the last millisecond brings
    // the tick.
    rig_.loop.advance(milliseconds(GetParam().pause_ms - 1));
    EXPECT_EQ(app().plan_summary_var.get(), "x");
    rig_.loop.advance(milliseconds(1));
    EXPECT_EQ(app().plan_summary_var.get(), "未启用自动计划");
    EXPECT_EQ(app().last_skip_reason_var.get(), "无");  // a rejected check interval is not reported
}

INSTANTIATE_TEST_SUITE_P(Texts, TickPauseTest,
                         ::testing::Values(PauseCase{"FiveSeconds", "5", 5000},
                                           PauseCase{"PaddedSevenSeconds", " 007 ", 7000},
                                           PauseCase{"OneSecond", "1", 1000}, PauseCase{"ZeroFallsBack", "0", 3000},
                                           PauseCase{"NegativeFallsBack", "-4", 3000},
                                           PauseCase{"FractionFallsBack", "2.5", 3000},
                                           PauseCase{"WordFallsBack", "abc", 3000},
                                           PauseCase{"EmptyFallsBack", "", 3000}),
                         [](const auto& info) { return info.param.name; });

// Switching the plan off freezes the fired keys and the baseline. When it is switched back on
// within the same 09:00 minute, the overdue interval fires, and the kept key stops the daily time
// from firing again.
TEST_F(ScheduleTickTest, PlanOffKeepsFiredKeysAndBaseline) {
    select({MONDAY});
    enable_slot(0, "09:00");
    enable_interval("00:00:06");
    tick();  // 09:00:33: the daily time fires and the count starts
    const auto fired = keys();
    ASSERT_EQ(fired.size(), 1u);
    ASSERT_EQ(baseline(), at(9, 0, 33));

    app().enable_sched_var.set(false);
    app().next_run_var.set("x");
    tick();
    EXPECT_EQ(app().next_run_var.get(), "未启用自动计划");
    ticks(3);
    EXPECT_EQ(keys(), fired);
    EXPECT_EQ(baseline(), at(9, 0, 33));
    EXPECT_EQ(rig_.workers.count(), 1u);

    // Still 09:00, with the interval long overdue: had the key gone, the daily time would take this tick.
    app().enable_sched_var.set(true);
    advance(3000);
    ASSERT_EQ(rig_.workers.count(), 2u);
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：固定间隔）");
    EXPECT_EQ(keys(), fired);
}

TEST_F(ScheduleTickTest, AWeekOfTicksAtThreeSeconds) {
    select({MONDAY, WEDNESDAY, SUNDAY});
    enable_slot(0, "09:05");
    enable_slot(1, "21:00");
    // 7 × 24 × 3600 / 3 = 201 600 ticks of 3 s cover one week.
    constexpr int week_of_ticks = 7 * 24 * 60 * 60 / 3;
    int ticks_seen = 0;
    for (int i = 0; i < week_of_ticks; ++i) {
        app().next_run_var.set("x");  // every tick rewrites it
        advance(3000);
        if (app().next_run_var.get() != "x") ++ticks_seen;
        if (rig_.workers.count() > 0 && rig_.workers.last().alive) {
            rig_.workers.last().finish(true);  // the pump ends the run on the next step
        }  // the pump ends it on the next step
    }
    EXPECT_EQ(ticks_seen, week_of_ticks);
    // Monday the 14th, Wednesday the 16th and Sunday the 20th each fire both slots once, six runs
    // in all. The next run is then the following Monday at 09:05.
    EXPECT_EQ(keys(), (std::set<std::string>{"2026-12-14@09:05", "2026-12-14@21:00", "2026-12-16@09:05",
                                             "2026-12-16@21:00", "2026-12-20@09:05", "2026-12-20@21:00"}));
    EXPECT_EQ(rig_.workers.count(), 6u);
    EXPECT_EQ(app().next_run_var.get(), "2026-12-21 09:05（固定时刻）");
}

}  // namespace
}  // namespace tamsel::testing
