/*
 * Checks the make-up of missed plan slots from start-up, from a login launch and from a resume
 * after sleep. Each test writes a config with one daily 08:00 slot and a history entry whose last
 * run ended before that slot on Saturday, so three slots have passed by the rig's Monday morning
 * start. triggers() lists the trigger of every worker started, in start order, and finish_last_run
 * ends the newest run and pumps its "finished" so that a later start is allowed.
 */
#include "app_fixture.h"

namespace tamsel::testing {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

// Every weekday at 08:00; the tests start on Monday 09:00:30, after the last run on Saturday 07:00.
class MissedRunsTest : public AppTest {
protected:
    // make_up switches make_up_missed_runs. delay switches on a one-minute start delay.
    void write_config(bool make_up, bool delay = false) {
        make_tree(home_ / "src", {{"a.txt", "a"}});
        std::filesystem::create_directories(home_ / "dst");
        write_file(rig_.config_path,
                   R"({"src_dir": ")" + (home_ / "src").generic_string() + R"(", "backup_root": ")" + (home_ / "dst").generic_string() +
                       R"(", "schedule": {"enabled": true, "days": [0, 1, 2, 3, 4, 5, 6], "times": ["08:00", "00:00", "00:00"],
                       "enables": [true, false, false], "delay_enabled": )" +
                       (delay ? "true" : "false") + R"(, "delay_text": "00:01:00"}, "make_up_missed_runs": )" +
                       (make_up ? "true" : "false") + "}");
        RunHistoryEntry last;
        last.start = std::chrono::system_clock::to_time_t(local_time(2026, 12, 12, 7, 0));
        last.end = last.start + 60;
        last.trigger = "daily_time";
        last.root = (home_ / "dst").generic_string();
        last.finished = true;
        append_run_history(history_beside(), last);
    }
    std::filesystem::path history_beside() const { return history_path_beside(rig_.config_path); }
    std::vector<std::string> triggers() {
        std::vector<std::string> found;
        for (std::size_t i = 0; i < rig_.workers.count(); ++i) found.push_back(rig_.workers.at(i).request.options.trigger);
        return found;
    }
    void finish_last_run() {
        rig_.workers.last().finish(true, "✅");
        pump();
    }
};

TEST_F(MissedRunsTest, SwitchedOffNothingIsMadeUp) {
    write_config(false);
    make_app();
    rig_.loop.advance(milliseconds(60'000));
    EXPECT_EQ(rig_.workers.count(), 0u);
}

TEST_F(MissedRunsTest, ThreeMissedMorningsMakeOneRunAtStartUp) {
    write_config(true);
    make_app();
    // Three missed slots give one run, started during construction.
    EXPECT_EQ(triggers(), std::vector<std::string>{"makeup"});
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：补做错过的计划）");
    finish_last_run();
    rig_.loop.advance(milliseconds(60'000));
    // After the make-up has finished, a minute of ticks starts nothing more, so the missed slots
    // count as done.
    EXPECT_EQ(rig_.workers.count(), 1u);
}

TEST_F(MissedRunsTest, TheMakeUpWaitsForTheDelayLikeADailyTime) {
    write_config(true, true);
    make_app();
    // The one-minute delay holds the make-up back at start-up. It starts within the next 60 s.
    EXPECT_EQ(rig_.workers.count(), 0u);
    rig_.loop.advance(milliseconds(60'000));
    EXPECT_EQ(triggers(), std::vector<std::string>{"makeup"});
}

TEST_F(MissedRunsTest, ALoginLaunchThatRunsItsTaskIsTheMakeUp) {
    write_config(true);
    make_app({"--autostart-launch", "--auto-run-on-launch"});
    rig_.loop.advance(milliseconds(1'000));
    // The login launch's own run carries the autostart trigger, and no separate make-up follows.
    EXPECT_EQ(triggers(), std::vector<std::string>{"autostart"});
}

TEST_F(MissedRunsTest, AResumeAfterASleepOverASlotMakesUpOnce) {
    write_config(true);
    make_app();
    finish_last_run();  // the start-up's make-up, at Monday 09:00:30
    rig_.clock.sleep(hours(24));  // asleep over Tuesday 08:00
    rig_.loop.advance(milliseconds(3'000));
    EXPECT_EQ(triggers(), (std::vector<std::string>{"makeup", "makeup"}));
    finish_last_run();
    rig_.clock.sleep(milliseconds(60'000));  // a short nap over no slot
    rig_.loop.advance(milliseconds(3'000));
    EXPECT_EQ(rig_.workers.count(), 2u);
}

}  // namespace
}  // namespace tamsel::testing
