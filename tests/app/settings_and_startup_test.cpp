/*
 * Tests how the app loads and saves its settings file and reacts to launch arguments. Each test
 * writes a settings document into the rig, builds the App with make_app, and then checks four
 * things: the bound fields, the text written back, the fake login start's recorded writes, and the
 * timers armed on the fake loop or the requests handed to the fake workers. SettingsAppTest adds
 * helpers that read that state. Several tests rely on the exact text layout of a save, including
 * the comma after a key.
 */
#include "app_fixture.h"

#include <algorithm>

#include "test_names.h"

namespace tamsel::testing {
namespace {

using std::chrono::milliseconds;

class SettingsAppTest : public AppTest {
protected:
    // Writes to the path make_app reads, so it must be called before make_app for the text to
    // count.
    void write_config(const std::string& text) { write_file(rig_.config_path, text); }
    // True when any timer now armed on the fake loop has exactly this delay in milliseconds; the
    // launch tests look for 300 (hide) and 900 (run).
    bool armed(int ms) {
        const auto delays = rig_.loop.armed_delays();
        return std::find(delays.begin(), delays.end(), ms) != delays.end();
    }
    // A plain substring search, so expectations such as `"max_jobs": 3` depend on the saver's
    // spacing and comma placement.
    bool file_has(const std::string& snippet) { return config_text().find(snippet) != std::string::npos; }
    // Sorted so that two listings compare equal whatever order the directory iteration yields;
    // used to show a failed save leaves no extra file behind.
    std::vector<std::string> names_in(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The float 5.0 for check_interval_seconds is where this load stops. Fields read before it keep
// the file's values. The later ones keep their defaults even where the file disagrees: hidden_run
// and tray_notify stay true although the file says false.
TEST_F(SettingsAppTest, LoadStoppedPartWayKeepsEarlierFieldsAndDefaultsAfter) {
    // An available login start with an entry present would turn autostart on after a complete load
    // (see LoginStartLoadTest); here it must not.
    rig_.login_start.is_available = true;
    rig_.login_start.present = true;
    write_config(R"({"src_dir": "S", "backup_root": "D", "mode": "new_only",
        "schedule": {"enabled": true, "days": [1], "check_interval_seconds": 5.0,
                     "hidden_run": false, "tray_notify": false},
        "autostart": true})");
    make_app();
    EXPECT_EQ(app().src_var.get(), "S");
    EXPECT_EQ(app().dst_var.get(), "D");
    EXPECT_EQ(app().mode_var.get(), "new_only");
    EXPECT_TRUE(app().enable_sched_var.get());
    EXPECT_TRUE(app().day_vars[1].get());
    // "3" is the default, so the file's 5.0 was not taken.
    EXPECT_EQ(app().check_interval_var.get(), "3");
    EXPECT_TRUE(app().hidden_run_var.get());
    EXPECT_TRUE(app().tray_notify_var.get());
    EXPECT_FALSE(app().autostart_var.get());  // neither the file nor the login start counts after the failure
    EXPECT_EQ(app().plan_summary_var.get(), "日期：周二");  // the constructor's refresh still runs
}

// Neither text is accepted: the first has three extra bytes before an otherwise valid object, the
// second stops in the middle of a value.
TEST_F(SettingsAppTest, UnreadableDocumentsChangeNoField) {
    for (const std::string& text : {std::string("\xEF\xBB\xBF{\"src_dir\": \"S\"}"), std::string("{\"src_dir\": ")}) {
        // Each text gets its own rig and settings path under home_, so the fixture's app and file
        // stay untouched.
        AppRig rig(home_ / "broken.json");
        rig.login_start.is_available = true;
        rig.login_start.present = true;
        write_file(rig.config_path, text);
        App fresh(rig.ports());
        EXPECT_EQ(fresh.src_var.get(), "");
        // Even with a login start entry present, an unreadable file leaves autostart off.
        EXPECT_FALSE(fresh.autostart_var.get());
    }
}

// With no settings file, construction keeps every default, creates no file and neither writes nor
// consults the login start.
TEST_F(SettingsAppTest, MissingFileKeepsDefaultsAndDoesNotAskTheLoginStart) {
    rig_.login_start.is_available = true;
    rig_.login_start.present = true;
    make_app();
    EXPECT_FALSE(app().autostart_var.get());
    EXPECT_EQ(app().src_var.get(), "");
    EXPECT_EQ(app().check_interval_var.get(), "3");
    EXPECT_EQ(app().time_vars[0].get(), "23:00");
    EXPECT_EQ(app().next_run_var.get(), "未启用自动计划");
    EXPECT_FALSE(std::filesystem::exists(rig_.config_path));
    EXPECT_TRUE(rig_.login_start.writes.empty());
}

// One row of the autostart load table: whether the login start can be managed, whether an entry
// exists, the stored switch, and the expected field value.
struct LoginStartLoadCase {
    bool available;
    bool present;
    bool stored;
    bool expected;
};

class LoginStartLoadTest : public SettingsAppTest, public ::testing::WithParamInterface<LoginStartLoadCase> {};

// Where the login start is available, its presence decides and the stored switch is ignored; where
// it is not, the stored switch decides. Loading never writes the login start.
TEST_P(LoginStartLoadTest, PresenceWinsOverTheStoredSwitchWhereALoginStartExists) {
    rig_.login_start.is_available = GetParam().available;
    rig_.login_start.present = GetParam().present;
    // Builds a one-key document such as {"autostart": true}.
    write_config(std::string(R"({"autostart": )") + (GetParam().stored ? "true" : "false") + "}");
    make_app();
    EXPECT_EQ(app().autostart_var.get(), GetParam().expected);
    EXPECT_TRUE(rig_.login_start.writes.empty());
}

// The first two rows set presence against the stored value; the last two show the stored value
// deciding alone.
INSTANTIATE_TEST_SUITE_P(Cases, LoginStartLoadTest,
                         ::testing::Values(LoginStartLoadCase{true, true, false, true},
                                           LoginStartLoadCase{true, false, true, false},
                                           LoginStartLoadCase{false, true, false, false},
                                           LoginStartLoadCase{false, false, true, true}),
                         [](const auto& info) {
                             // Names such as AvailablePresentStoredOff; the expected value is left
                             // out since the three inputs fix it.
                             const LoginStartLoadCase& c = info.param;
                             return std::string(c.available ? "Available" : "Unavailable") +
                                    (c.present ? "Present" : "Absent") + (c.stored ? "StoredOn" : "StoredOff");
                         });

// A save writes trimmed and normalised values. Only the duration and check-interval fields get the
// normalised text back: " 1:2:3 " becomes "01:02:03" and " 007 " becomes "7". The source path and
// the time slot "9:5" stay as typed even though the file holds "/data/源" and "09:05".
TEST_F(SettingsAppTest, SaveWritesBackTheNormalisedDurationsButNotTheTimeSlots) {
    make_app();
    app().src_var.set("  /data/源  ");
    app().time_vars[0].set("9:5");
    app().interval_var.set(" 1:2:3 ");
    app().delay_var.set("0:0:5");
    app().check_interval_var.set(" 007 ");
    app()._save_config();
    EXPECT_EQ(app().interval_var.get(), "01:02:03");
    EXPECT_EQ(app().delay_var.get(), "00:00:05");
    EXPECT_EQ(app().check_interval_var.get(), "7");
    EXPECT_EQ(app().time_vars[0].get(), "9:5");
    EXPECT_EQ(app().src_var.get(), "  /data/源  ");
    EXPECT_TRUE(file_has(R"("src_dir": "/data/源",)"));
    EXPECT_TRUE(file_has("\"09:05\","));
    EXPECT_TRUE(file_has(R"("interval_text": "01:02:03",)"));
    EXPECT_TRUE(file_has(R"("delay_text": "00:00:05",)"));
    // The check interval is written as a bare number, not a quoted string.
    EXPECT_TRUE(file_has(R"("check_interval_seconds": 7,)"));
}

// The cleanup block loads to {30, 1, 0, 0}: keep_days is read and the negative reserve_bytes does
// not come through as -4. A changed max_archive_bytes then survives a save and reload and reaches
// the worker request.
TEST_F(SettingsAppTest, CleanupSettingsAreLoadedSavedAndGivenToTheRun) {
    write_config(R"({"src_dir": "S", "backup_root": "D", "cleanup": {"keep_days": 30, "reserve_bytes": -4}})");
    make_app();
    EXPECT_EQ(app().cleanup_settings, (CleanupSettings{30, 1, 0, 0}));
    app().cleanup_settings.max_archive_bytes = 1024;
    app()._save_config();
    EXPECT_TRUE(file_has(R"("max_archive_bytes": 1024,)"));
    // Building the app again reads the file just saved, which proves the round trip.
    make_app();
    EXPECT_EQ(app().cleanup_settings, (CleanupSettings{30, 1, 1024, 0}));
    fill_valid_paths();
    app().start_backup_manual();
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(rig_.workers.last().request.cleanup, (CleanupSettings{30, 1, 1024, 0}));
}

// The cap on files worked on at once lives only in the settings file; a save keeps it.
TEST_F(SettingsAppTest, TheJobsCapIsKeptAndGivenToTheRun) {
    // max_jobs has no form field, so the save can only keep it by carrying the loaded value
    // through.
    write_config(R"({"src_dir": "S", "backup_root": "D", "max_jobs": 3})");
    make_app();
    app()._save_config();
    EXPECT_TRUE(file_has(R"("max_jobs": 3)"));
    fill_valid_paths();
    app().start_backup_manual();
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(rig_.workers.last().request.options.max_jobs, 3);
}

// One case for a save that must be refused: a label, an accessor to the field to spoil, and the
// bad text to put in it.
struct RejectedField {
    std::string name;
    std::function<Field<std::string>&(App&)> field;
    std::string bad;
};

// A refused save must leave the file byte-for-byte as the baseline and must not normalise any
// field. The cases show that a disabled time slot, a switched-off interval or delay, and the check
// interval are all still checked.
TEST_F(SettingsAppTest, RejectedFieldWritesNothingAndChangesNoField) {
    make_app();
    // The baseline is the defaults' file; a save that did write would differ from it, because the
    // interval and delay are set to other values below.
    app()._save_config();
    const std::string saved = config_text();
    const std::vector<RejectedField> cases = {
        {"disabled third slot", [](App& a) -> Field<std::string>& { return a.time_vars[2]; }, "24:00"},
        {"interval off but zero", [](App& a) -> Field<std::string>& { return a.interval_var; }, "00:00:00"},
        {"delay off but malformed", [](App& a) -> Field<std::string>& { return a.delay_var; }, "x"},
        {"check interval", [](App& a) -> Field<std::string>& { return a.check_interval_var; }, "0"},
    };
    for (const auto& c : cases) {
        // Valid texts a successful save would normalise; they must come back untouched.
        app().time_vars[2].set("00:00");
        app().interval_var.set(" 1:2:3 ");
        app().delay_var.set(" 0:0:7 ");
        app().check_interval_var.set(" 007 ");
        // Overwrites one of the four valid texts just set with its bad value.
        c.field(app()).set(c.bad);
        // Snapshot taken before the save. A save that normalised some fields and then failed on
        // another would show up as a difference here.
        const std::array<std::string, 3> typed = {app().interval_var.get(), app().delay_var.get(),
                                                  app().check_interval_var.get()};
        app()._save_config();
        EXPECT_EQ(config_text(), saved) << c.name;
        EXPECT_EQ(c.field(app()).get(), c.bad) << c.name;
        const std::array<std::string, 3> after = {app().interval_var.get(), app().delay_var.get(),
                                                  app().check_interval_var.get()};
        EXPECT_EQ(after, typed) << c.name;
    }
}

// make builds an obstacle under the given base folder and returns the settings path that runs into
// it.
struct UnwritablePlace {
    std::string name;
    std::function<std::filesystem::path(const std::filesystem::path&)> make;  // gives the config path
};

// A save that cannot write must not throw or warn, and must leave the base folder's listing
// unchanged. The duration fields are still normalised, since that happens before the write.
TEST_F(SettingsAppTest, SaveIntoAPlaceThatCantBeWrittenFailsSilentlyAndLeavesNoTemporaryFile) {
    const std::vector<UnwritablePlace> places = {
        {"parent is a regular file",
         [](const std::filesystem::path& base) {
             // A regular file sits where the settings file's parent folder should be.
             write_file(base / "blocker", "not a folder");
             return base / "blocker" / "config.json";
         }},
        {"path is a folder",  // the temporary file can be made beside it, the rename can't replace it
         [](const std::filesystem::path& base) {
             // The folder's own file is read back at the end to show the failed rename left it
             // intact.
             make_tree(base / "config.json", {{"inside.txt", "kept"}});
             return base / "config.json";
         }},
    };
    for (const auto& place : places) {
        const auto base = home_ / place.name;
        std::filesystem::create_directories(base);
        AppRig rig(place.make(base));
        App fresh(rig.ports());
        // Listing taken before the save; an identical listing afterwards means no temporary file
        // was left beside the target.
        const auto before = names_in(base);
        fresh.interval_var.set("1:0:0");
        EXPECT_NO_THROW(fresh._save_config(false)) << place.name;
        EXPECT_EQ(fresh.interval_var.get(), "01:00:00") << place.name;  // normalised before the write
        EXPECT_EQ(names_in(base), before) << place.name;
    }
    EXPECT_EQ(read_file(home_ / "path is a folder" / "config.json" / "inside.txt"), "kept");
    EXPECT_TRUE(rig_.shell.warnings.empty());
}

// The file is written first: a login start that can't be changed loses no setting.
TEST_F(SettingsAppTest, FailingLoginStartStillSavesTheFile) {
    rig_.login_start.is_available = true;
    // The fake login start is manageable but every change to it fails.
    rig_.login_start.set_fails = true;
    write_config("{}");
    make_app();
    app().autostart_var.set(true);
    app().interval_var.set("1:2:3");
    // Leading zeros are dropped on save: "09" becomes "9".
    app().check_interval_var.set("09");
    app()._save_config(false);
    EXPECT_TRUE(file_has(R"("interval_text": "01:02:03",)"));
    EXPECT_TRUE(file_has(R"("autostart": true)"));
    EXPECT_EQ(app().interval_var.get(), "01:02:03");
    EXPECT_EQ(app().check_interval_var.get(), "9");
    EXPECT_TRUE(rig_.shell.warnings.empty());
}

// While a login start is available, each save writes it to match autostart, on then off. Once it
// is unavailable, only the file records the switch.
TEST_F(SettingsAppTest, SaveWritesOrRemovesTheLoginStartWhereOneExists) {
    rig_.login_start.is_available = true;
    make_app();
    app().autostart_var.set(true);
    app()._save_config();
    app().autostart_var.set(false);
    app()._save_config();
    EXPECT_EQ(rig_.login_start.writes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(file_has(R"("autostart": false)"));

    // Availability is flipped on the live rig after construction, so this checks that it is read
    // again at save time.
    rig_.login_start.is_available = false;
    app().autostart_var.set(true);
    app()._save_config();
    EXPECT_EQ(rig_.login_start.writes.size(), 2u);
    EXPECT_TRUE(file_has(R"("autostart": true)"));
}

// One launch case: the raw arguments, the flags expected after parsing, and whether the 300 ms
// hide timer and the 900 ms run timer get armed.
struct FlagsCase {
    std::string name;
    std::vector<std::string> args;
    StartupFlags flags;
    bool hides;
    bool runs;
};

class LaunchFlagsTest : public SettingsAppTest, public ::testing::WithParamInterface<FlagsCase> {};

// Flags are parsed once, at construction. Hiding and the run only happen when the login-launch
// flag itself was recognised, so "value appended" parses the other two flags yet arms neither
// timer.
TEST_P(LaunchFlagsTest, ReadOnceAndActOnlyOnALoginLaunch) {
    const FlagsCase& c = GetParam();
    make_app(c.args);
    EXPECT_EQ(app()._startup_flags, c.flags);
    EXPECT_EQ(armed(300), c.hides);
    EXPECT_EQ(armed(900), c.runs);
    // Moves past both timers so that an armed hide has fired; withdraw is then counted once or not
    // at all.
    rig_.loop.advance(milliseconds(1000));
    const auto& calls = rig_.shell.calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "withdraw"), c.hides ? 1 : 0);
}

// The rows show that matching ignores case, surrounding tabs, spaces and the ideographic space,
// and repeats and unknown arguments. It rejects a flag with a value appended and two flags in one
// argument. "--Exit" sets only the fourth flag.
INSTANTIATE_TEST_SUITE_P(
    Args, LaunchFlagsTest,
    ::testing::Values(
        FlagsCase{"none", {}, {}, false, false},
        FlagsCase{"all three", {"--autostart-launch", "--start-hidden", "--auto-run-on-launch"}, {true, true, true},
                  true, true},
        FlagsCase{"case and blanks", {" --AUTOSTART-Launch\t", "\u3000--Start-Hidden "}, {true, true, false}, true,
                  false},
        FlagsCase{"order, repeats, others", {"x", "--auto-run-on-launch", "--autostart-launch", "--autostart-launch"},
                  {true, false, true}, false, true},
        FlagsCase{"value appended", {"--autostart-launch=1", "--start-hidden", "--auto-run-on-launch"},
                  {false, true, true}, false, false},
        FlagsCase{"two flags in one argument", {"--autostart-launch --start-hidden"}, {}, false, false},
        FlagsCase{"launch flag alone", {"--autostart-launch"}, {true, false, false}, false, false},
        FlagsCase{"exit", {"--Exit", "--start-hidden"}, {false, true, false, true}, false, false}),
    [](const auto& info) { return test_name(info.param.name); });

// The hide fires at exactly 300 ms. With a tray it withdraws the window and creates the icon once;
// without one it minimises.
TEST_F(SettingsAppTest, StartHiddenHidesAfter300Milliseconds) {
    for (const bool tray : {true, false}) {
        // No file exists at this path, so defaults are loaded.
        AppRig rig(home_ / "unused.json", {"--autostart-launch", "--start-hidden"});
        rig.tray.loadable = tray;
        App fresh(rig.ports());
        rig.loop.advance(milliseconds(299));
        // At 299 ms the last shell call is still building the interface, so nothing has hidden
        // yet.
        EXPECT_TRUE(rig.shell.calls.back() == "build_ui") << tray;
        rig.loop.advance(milliseconds(1));
        EXPECT_EQ(rig.shell.calls.back(), tray ? "withdraw" : "minimise");
        EXPECT_EQ(rig.tray.icons_created, tray ? 1 : 0);
    }
}

// The full argument set a login start entry launches with: launch marker, hidden start and run.
const std::vector<std::string> LOGIN_LAUNCH = {"--autostart-launch", "--start-hidden", "--auto-run-on-launch"};

// With the plan on, the login run starts at 900 ms under the autostart source and ignores the 5
// minute delay, as the delay rule table also shows for that source. It runs hidden, with a log
// file, and saves nothing.
TEST_F(SettingsAppTest, LoginStartTaskWithThePlanOnRunsSilentlyWithoutTheDelay) {
    make_tree(home_ / "src", {{"a.txt", "a"}});
    // The document is kept as a string so the file can be compared whole afterwards.
    const std::string document = R"({"src_dir": ")" + (home_ / "src").generic_string() + R"(", "backup_root": ")" +
                                 (home_ / "dst").generic_string() +
                                 R"(", "schedule": {"enabled": true, "delay_enabled": true, "delay_text": "00:05:00"}})";
    write_config(document);
    make_app(LOGIN_LAUNCH);
    rig_.loop.advance(milliseconds(899));
    EXPECT_EQ(rig_.workers.count(), 0u);
    rig_.loop.advance(milliseconds(1));
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：开机自启）");
    EXPECT_TRUE(rig_.workers.last().request.log_file.has_value());
    EXPECT_EQ(config_text(), document);  // nothing saved
}

// With the plan off, the login run behaves like the start button: it saves first (normalising
// "1:2:3") and starts a visible run under the manual source, without a log file.
TEST_F(SettingsAppTest, LoginStartTaskWithThePlanOffSavesThenRunsAsTheStartButton) {
    make_tree(home_ / "src", {{"a.txt", "a"}});
    write_config(R"({"src_dir": ")" + (home_ / "src").generic_string() + R"(", "backup_root": ")" +
                 (home_ / "dst").generic_string() +
                 R"(", "schedule": {"interval_text": "1:2:3"}})");
    make_app(LOGIN_LAUNCH);
    rig_.loop.advance(milliseconds(900));
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：手动）");
    EXPECT_FALSE(rig_.workers.last().request.log_file.has_value());
    EXPECT_EQ(app().interval_var.get(), "01:02:03");
    EXPECT_TRUE(file_has(R"("interval_text": "01:02:03",)"));
}

// With the plan off and no folders chosen, the save still happens and the start button's warning
// appears instead of a run.
TEST_F(SettingsAppTest, LoginStartTaskWithThePlanOffAndNoSourceShowsTheWarning) {
    make_app(LOGIN_LAUNCH);
    rig_.loop.advance(milliseconds(900));
    EXPECT_EQ(rig_.workers.count(), 0u);
    ASSERT_EQ(rig_.shell.warnings.size(), 1u);
    EXPECT_EQ(rig_.shell.warnings[0], (std::pair<std::string, std::string>{"提示", "请先选择源目录和备份根目录。"}));
    EXPECT_TRUE(file_has(R"("src_dir": "",)"));  // the task's own save came first
}

}  // namespace
}  // namespace tamsel::testing
