/*
 * Checks what a save tells the user. _save_config(true) is the button path: it notes the save
 * time, warns about the first invalid field in save order and focuses that field, and warns when
 * the write or the login-start change fails. _save_config(false) stays silent. The clock is set to
 * 09:05:07 before the app exists, so the note text is known.
 */
#include "app_fixture.h"

namespace tamsel::testing {
namespace {

class SaveAnswerTest : public AppTest {
protected:
    void SetUp() override {
        // The clock must be set before make_app for the first note to read 09:05:07.
        rig_.clock.set(local_time(2026, 12, 14, 9, 5, 7));
        make_app();
    }
    using Warnings = std::vector<std::pair<std::string, std::string>>;
};

TEST_F(SaveAnswerTest, TheButtonNotesTheSaveUntilTheNextSaveOrRun) {
    app()._save_config(true);
    EXPECT_EQ(app().save_note_var.get(), "设置已保存（09:05:07）");
    EXPECT_TRUE(rig_.shell.warnings.empty());

    rig_.clock.set(local_time(2026, 12, 14, 13, 0, 0));
    app()._save_config(true);
    EXPECT_EQ(app().save_note_var.get(), "设置已保存（13:00:00）");

    // A run start clears the save note.
    fill_valid_paths();
    app().start_backup_manual();
    EXPECT_EQ(app().save_note_var.get(), "");
}

TEST_F(SaveAnswerTest, OtherSavesStaySilent) {
    // A silent save with a bad time neither warns nor focuses a field.
    app().time_vars[0].set("25:00");
    app()._save_config(false);
    app().time_vars[0].set("23:00");
    app()._save_config(false);
    EXPECT_EQ(app().save_note_var.get(), "");
    EXPECT_TRUE(rig_.shell.warnings.empty());
    EXPECT_TRUE(rig_.shell.focused.empty());
}

struct InvalidCase {
    std::string name;
    std::function<void(App&)> spoil;
    std::string message;
    FieldId focused;
};

class InvalidFieldTest : public SaveAnswerTest, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidFieldTest, WarnsWithTheFirstFaultInSaveOrderThenFocusesIt) {
    // The first save leaves a note, so the test can show that the failed save clears it.
    app()._save_config(true);
    GetParam().spoil(app());
    app()._save_config(true);
    EXPECT_EQ(rig_.shell.warnings, (Warnings{{"提示", GetParam().message}}));
    EXPECT_EQ(rig_.shell.focused, std::vector<FieldId>{GetParam().focused});
    EXPECT_EQ(app().save_note_var.get(), "");  // the earlier note would claim a save that did not happen
}

INSTANTIATE_TEST_SUITE_P(
    Faults, InvalidFieldTest,
    ::testing::Values(
        InvalidCase{"FirstTime",
                    [](App& a) {
                        // The bad first slot wins over the bad check interval, which is checked
                        // later in save order.
                        a.time_vars[0].set("7");
                        a.check_interval_var.set("0");
                    },
                    "时间格式无效：7，请使用 HH:MM", FieldId::Time1},
        InvalidCase{"ThirdTimeEvenSwitchedOff", [](App& a) { a.time_vars[2].set("24:00"); },
                    "时间格式无效：24:00，请使用 HH:MM", FieldId::Time3},
        InvalidCase{"IntervalBeforeDelay",
                    [](App& a) {
                        // The zero interval wins over the bad delay that follows it.
                        a.interval_var.set("00:00:00");
                        a.delay_var.set("x");
                    },
                    "备份间隔必须大于 00:00:00。", FieldId::Interval},
        InvalidCase{"Delay", [](App& a) { a.delay_var.set(" x "); }, "间隔格式无效：x，请使用 HH:MM:SS", FieldId::Delay},
        InvalidCase{"CheckInterval", [](App& a) { a.check_interval_var.set("2.5"); },
                    "检查间隔无效：2.5，请填写正整数秒数。", FieldId::CheckInterval}),
    [](const auto& info) { return info.param.name; });

TEST(SaveAnswerFailures, AFailedWriteIsShownAndNotNotedAsSaved) {
    TempDir home;
    // A plain file sits where the settings folder should be, so the write fails.
    write_file(home / "blocker", "not a folder");
    AppRig rig(home / "blocker" / "config.json");
    App app(rig.ports());
    app._save_config(true);
    ASSERT_EQ(rig.shell.warnings.size(), 1u);
    EXPECT_EQ(rig.shell.warnings[0].first, "提示");
    EXPECT_EQ(rig.shell.warnings[0].second, "设置保存失败：无法写入文件：" + (home / "blocker" / "config.json").string());
    EXPECT_EQ(app.save_note_var.get(), "");
}

TEST_F(SaveAnswerTest, AFailedLoginStartChangeIsShownAndTheFileIsStillSaved) {
    // Login start is reported as available but fails when set, so the warning carries the rig's
    // failure text.
    rig_.login_start.is_available = true;
    rig_.login_start.set_fails = true;
    app().autostart_var.set(true);
    app()._save_config(true);
    EXPECT_EQ(rig_.shell.warnings, (Warnings{{"提示", "开机自启设置失败：login start can't be written"}}));
    EXPECT_NE(config_text().find(R"("autostart": true)"), std::string::npos);
    EXPECT_EQ(app().save_note_var.get(), "设置已保存（09:05:07）");
}

}  // namespace
}  // namespace tamsel::testing
