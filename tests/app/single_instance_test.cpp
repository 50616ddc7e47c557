/*
 * Tests the single-instance plumbing and how a running app answers a second launch. A hash of the
 * settings path keys the Linux socket name and the Windows mutex name. The hand-over message
 * carries the second launch's arguments, and any damaged message reads back as an empty list. The
 * App tests drive on_second_launch and watch the fake shell and loop.
 */
#include "app_fixture.h"

#include "app/single_instance.h"

namespace tamsel::testing {
namespace {

// The hash is 16 characters long and treats "./" inside the path as the same path, while a
// different folder gives a different hash.
TEST(SingleInstanceKey, TheHashFollowsTheSettingsPathOnly) {
    const std::string hash = settings_path_hash("/home/a/.tamsel_backup_config.json");
    EXPECT_EQ(hash.size(), 16u);
    EXPECT_EQ(hash, settings_path_hash("/home/a/./.tamsel_backup_config.json"));
    EXPECT_NE(hash, settings_path_hash("/home/b/.tamsel_backup_config.json"));
}

// The runtime folder is used when given and non-empty; otherwise the socket goes in /tmp with the
// numeric user id in its name.
TEST(SingleInstanceKey, NamesTheSocketInTheRuntimeFolderOrByUserInTmp) {
    EXPECT_EQ(linux_instance_socket("0123abcd", std::string("/run/user/1000"), 1000),
              "/run/user/1000/tamsel-backup-0123abcd");
    EXPECT_EQ(linux_instance_socket("0123abcd", std::nullopt, 1000), "/tmp/tamsel-backup-1000-0123abcd");
    EXPECT_EQ(linux_instance_socket("0123abcd", std::string(), 7), "/tmp/tamsel-backup-7-0123abcd");
    EXPECT_EQ(windows_instance_mutex("0123abcd"), "Local\\TamselBackup-0123abcd");
}

// Arguments survive whole, including an empty one, spaces, full-width colons and one that itself
// looks like "12:x". Each damaged text gives an empty list, not part of one, so it cannot be told
// apart from a launch with no arguments.
TEST(SingleInstanceHandover, ArgumentsCrossWholeAndADamagedMessageReadsAsNone) {
    const std::vector<std::string> args{"--start-hidden", "", "带：冒号 与 空格", "12:x"};
    EXPECT_EQ(read_handover(handover_message(args)), args);
    EXPECT_TRUE(read_handover(handover_message({})).empty());
    for (const char* damaged : {"5:abc", "x:abc", ":abc", "3abc", "1234567890:a"}) {
        EXPECT_TRUE(read_handover(damaged).empty()) << damaged;
    }
}

// Login-start flags sent by a second launch neither show the window nor start a run. A bare second
// launch brings the window up once.
TEST_F(AppTest, ASecondLaunchShowsTheWindowUnlessItAsksToStartHidden) {
    make_app();
    app().on_second_launch({"--autostart-launch", "--start-hidden", "--auto-run-on-launch"});
    rig_.loop.advance(std::chrono::milliseconds(2'000));
    EXPECT_EQ(std::count(rig_.shell.calls.begin(), rig_.shell.calls.end(), "show_normal"), 0);
    EXPECT_EQ(rig_.workers.count(), 0u);  // login-start flags start nothing in the running instance
    app().on_second_launch({});
    EXPECT_EQ(std::count(rig_.shell.calls.begin(), rig_.shell.calls.end(), "show_normal"), 1);
}

// What an installer sends before it replaces the program.
TEST_F(AppTest, ASecondLaunchAskingToExitQuitsAsTheTrayExitDoes) {
    // Without a tray, exit during a run has to ask before destroying.
    rig_.tray.loadable = false;
    make_app();
    fill_valid_paths();
    app().start_backup_manual();
    // The first answer is No, so the window must survive.
    rig_.shell.next_answer = false;
    app().on_second_launch({"--exit"});
    EXPECT_TRUE(rig_.shell.questions.empty()) << "nothing is asked while the hand-over waits for its answer";
    rig_.loop.advance(std::chrono::milliseconds(0));
    ASSERT_EQ(rig_.shell.questions.size(), 1u);
    EXPECT_EQ(rig_.shell.questions[0].second, "当前有备份在执行，确定要退出吗？");
    EXPECT_EQ(std::count(rig_.shell.calls.begin(), rig_.shell.calls.end(), "destroy"), 0);

    rig_.shell.next_answer = true;
    // Case and surrounding blanks are ignored here too. A Yes destroys the window without ever
    // showing it.
    app().on_second_launch({" --EXIT "});
    rig_.loop.advance(std::chrono::milliseconds(0));
    EXPECT_EQ(std::count(rig_.shell.calls.begin(), rig_.shell.calls.end(), "destroy"), 1);
    EXPECT_EQ(std::count(rig_.shell.calls.begin(), rig_.shell.calls.end(), "show_normal"), 0);
}

}  // namespace
}  // namespace tamsel::testing
