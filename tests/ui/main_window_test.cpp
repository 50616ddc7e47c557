/*
 * Checks the main window as built: each named button's text and starting state, the default field
 * and status texts, the title, size and group layout, two-way binding between widgets and the
 * app's variables, how the running state switches start and stop, how extra space is shared on
 * resize, and the menu bar's items. Widgets are found by object name through the fixture's widget
 * helper, and the app's variables are set or read directly so both directions of each binding are
 * seen.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "app/product.h"
#include "ui/elided_label.h"
#include "ui/window_placement.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

using MainWindowTest = WindowTest;

// One expected button: its object name, its text, and whether it starts checked and enabled.
struct ButtonCase {
    const char* name;
    const char* text;
    bool checked;
    bool enabled;
};

TEST_F(MainWindowTest, ButtonsShowTheirTextsAndOpeningStates) {
    const ButtonCase cases[] = {
        {"browse_src", "浏览…", false, true},
        {"browse_dst", "浏览…", false, true},
        {"mode_mirror", "镜像 + 回收档（新增 / 修改 / 删除）【推荐】", true, true},
        {"mode_new_only", "仅新增（只复制新增文件，不覆盖，不删除）", false, true},
        {"compare_mtime", "修改时间 + 大小（推荐）", true, true},
        {"compare_hash", "哈希校验（更严格，较慢）", false, true},
        {"enable_sched", "启用自动备份计划", false, true},
        {"day_0", "周一", false, true},
        {"day_6", "周日", false, true},
        {"time_enable_0", "时间1", false, true},
        {"time_enable_2", "时间3", false, true},
        {"enable_interval", "每隔", false, true},
        {"enable_delay", "触发后延迟", false, true},
        {"hidden_run", "定时触发时隐藏运行（仅托盘/日志提示）", true, true},
        {"tray_notify", "托盘气泡提示完成/错误", true, true},
        {"autostart", "开机自动运行（开机后自动托盘运行，并自动进入执行状态）", false, true},
        {"btn_start", "开始备份", false, true},
        {"btn_stop", "停止当前任务", false, false},
        {"btn_save", "保存设置", false, true},
        {"btn_hide", "最小化到托盘", false, true},
    };
    // SCOPED_TRACE tags each failure with the button's name; the ASSERT stops the whole test at
    // the first missing button.
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = widget<QAbstractButton>(c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), c.text);
        EXPECT_EQ(button->isChecked(), c.checked);
        EXPECT_EQ(button->isEnabled(), c.enabled);
    }
}

TEST_F(MainWindowTest, EntriesAndStatusLinesShowTheDefaults) {
    const std::pair<const char*, const char*> entries[] = {
        {"src_entry", ""},          {"dst_entry", ""},           {"time_entry_0", "23:00"},
        {"time_entry_1", "00:00"},  {"time_entry_2", "00:00"},   {"interval_entry", "00:30:00"},
        {"delay_entry", "00:00:10"}, {"check_interval_entry", "3"},
    };
    // Default times, interval and check interval as the fields first show them.
    for (const auto& [name, text] : entries) EXPECT_EQ(widget<QLineEdit>(name)->text().toStdString(), text) << name;

    const std::pair<const char*, const char*> status_lines[] = {
        {"status_value", "待机中"},         {"current_step_value", "暂无任务"},
        {"plan_summary_value", "未启用自动计划"}, {"next_run_value", "未启用自动计划"},
        {"last_result_value", "暂无"},      {"skip_reason_value", "无"},
    };
    for (const auto& [name, text] : status_lines) {
        // full_text is compared rather than the drawn text, since an ElidedLabel may shorten what
        // it draws.
        EXPECT_EQ(widget<ElidedLabel>(name)->full_text().toStdString(), text) << name;
    }
    EXPECT_EQ(widget<QLabel>("progress_detail")->text().toStdString(), "已处理 0 / 0");
    EXPECT_EQ(widget<QLabel>("save_note")->text().toStdString(), "");

    auto* bar = widget<QProgressBar>("progress");
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(MainWindowTest, WindowHasItsTitleSizeAndGroups) {
    EXPECT_EQ(window.windowTitle().toStdString(), APP_TITLE);
    // The offscreen screen is smaller than the preferred 980 × 880.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The expected size comes from the same placement function with the same preferred and minimum
    // sizes, so the check holds on any offscreen screen size.
    EXPECT_EQ(window.size(), initial_window_geometry(available, {980, 880}, {840, 620}).size());
    EXPECT_EQ(window.minimumSize(), QSize(840, 620));
    QStringList titles;
    for (const QGroupBox* group : window.findChildren<QGroupBox*>()) titles << group->title();
    // findChildren lists groups in creation order, so this also fixes their order.
    EXPECT_EQ(titles, QStringList({"备份对象", "备份规则", "运行状态概览", "自动备份计划", "执行与状态"}));
    QStringList captions;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // Captions are picked out by their trailing full-width colon.
        if (label->text().endsWith("：")) captions << label->text();
    }
    EXPECT_EQ(captions, QStringList({"源目录：", "备份根目录：", "当前状态：", "当前步骤：", "计划摘要：", "下一次执行：",
                                     "最近结果：", "未执行原因：", "备份盘：", "执行日期："}));
}

TEST_F(MainWindowTest, TypingWritesTheFieldWithoutMovingTheCursor) {
    app->src_var.set("/ab");
    auto* entry = widget<QLineEdit>("src_entry");
    EXPECT_EQ(entry->text(), "/ab");
    // Cursor between 'a' and 'b': typing X gives "/aXb" and the cursor stays just after X at 3,
    // showing the write-back from the variable does not reset it.
    entry->setCursorPosition(2);
    QTest::keyClicks(entry, "X");
    EXPECT_EQ(app->src_var.get(), "/aXb");
    EXPECT_EQ(entry->cursorPosition(), 3);

    // The cursor starts at the end, so typing 0 after the default 3 gives 30.
    QTest::keyClicks(widget<QLineEdit>("check_interval_entry"), "0");
    EXPECT_EQ(app->check_interval_var.get(), "30");
    // Setting a variable updates its field the other way too.
    app->time_vars[2].set("07:45");
    EXPECT_EQ(widget<QLineEdit>("time_entry_2")->text(), "07:45");
}

TEST_F(MainWindowTest, CheckBoxesAndFieldsFollowEachOther) {
    widget<QCheckBox>("day_6")->click();
    EXPECT_TRUE(app->day_vars[6].get());
    // Only the clicked day changes; hidden_run starts checked, so one click clears it.
    EXPECT_FALSE(app->day_vars[0].get());
    widget<QCheckBox>("hidden_run")->click();
    EXPECT_FALSE(app->hidden_run_var.get());

    app->time_enable_vars[1].set(true);
    EXPECT_TRUE(widget<QCheckBox>("time_enable_1")->isChecked());
    app->autostart_var.set(true);
    EXPECT_TRUE(widget<QCheckBox>("autostart")->isChecked());
}

TEST_F(MainWindowTest, RadioButtonsWriteTheirValuesPerGroup) {
    widget<QRadioButton>("compare_hash")->click();
    EXPECT_EQ(app->compare_mode_var.get(), "hash");
    // The two rule groups are separate choices.
    EXPECT_EQ(app->mode_var.get(), "mirror");
    EXPECT_TRUE(widget<QRadioButton>("mode_mirror")->isChecked());

    widget<QRadioButton>("mode_new_only")->click();
    EXPECT_EQ(app->mode_var.get(), "new_only");
    EXPECT_EQ(app->compare_mode_var.get(), "hash");

    app->mode_var.set("mirror");
    EXPECT_TRUE(widget<QRadioButton>("mode_mirror")->isChecked());
    EXPECT_FALSE(widget<QRadioButton>("mode_new_only")->isChecked());
}

TEST_F(MainWindowTest, StartAndStopFollowTheRunningState) {
    auto* start = widget<QPushButton>("btn_start");
    auto* stop = widget<QPushButton>("btn_stop");
    // Starting a worker turns start off and stop on before any event arrives.
    app->_start_worker("/src", "/dst", "mtime", "mirror", false);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_EQ(widget<QLabel>("current_step_value")->text(), "正在准备任务");

    *worker_alive = false;
    // Events carry last_run_id so they count as this run's; one _poll_events drains both in order.
    app->event_queue->put({event::Progress{1, 3, "a.txt"}, last_run_id});
    app->event_queue->put({event::Finished{true, "✅ 备份完成。"}, last_run_id});
    app->_poll_events();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    // 1 of 3 files shows as 33 percent, and the detail line names the current file.
    EXPECT_EQ(widget<QProgressBar>("progress")->value(), 33);
    EXPECT_EQ(widget<QLabel>("progress_detail")->text().toStdString(), "已处理 1 / 3｜当前文件：a.txt");
}

TEST_F(MainWindowTest, ExtraWidthIsSharedEquallyAndExtraHeightStaysBelow) {
    const auto group = [this](const char* title) {
        for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
            if (box->title() == QString::fromUtf8(title)) return box;
        }
        return static_cast<QGroupBox*>(nullptr);
    };
    window.resize(1400, 900);
    window.show();
    // Lets the layout settle at the first size before widths are read.
    QApplication::processEvents();
    const int rules_before = group("备份规则")->width();
    const int plan_before = group("自动备份计划")->width();
    const QRect actions_before = group("执行与状态")->geometry();
    const int entry_before = widget<QLineEdit>("src_entry")->width();

    window.resize(1600, 1000);
    QApplication::processEvents();
    // 200 more pixels of width split between two side-by-side groups: each gains 100, within one
    // pixel for rounding.
    EXPECT_NEAR(group("备份规则")->width() - rules_before, 100, 1);
    EXPECT_NEAR(group("自动备份计划")->width() - plan_before, 100, 1);
    // The source entry spans the full width and takes all 200.
    EXPECT_EQ(widget<QLineEdit>("src_entry")->width() - entry_before, 200);
    // The bottom group widens by 200 but keeps its top and height, so the 100 extra pixels of
    // height go below it.
    EXPECT_EQ(group("执行与状态")->geometry(), actions_before.adjusted(0, 0, 200, 0));
}

TEST_F(MainWindowTest, MenuBarSitsAboveTheGroupsAndItsItemsReachTheApp) {
    auto* bar = widget<QMenuBar>("menu_bar");
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (QAction* menu : bar->actions()) titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"工具", "帮助"}));
    QStringList tools;
    for (QAction* item : bar->actions().front()->menu()->actions()) tools << item->text();
    EXPECT_EQ(tools, (QStringList{"版本与恢复…", "归档清理…", "运行记录…"}));

    // The first item of the first menu opens the Restore tool; the first item of the last menu
    // shows the about text, which the test window records as title and text joined with '|'.
    bar->actions().front()->menu()->actions().front()->trigger();
    EXPECT_EQ(window.opened, std::vector<MenuCommand>{MenuCommand::Restore});
    bar->actions().back()->menu()->actions().front()->trigger();
    EXPECT_EQ(window.infos, std::vector<std::string>{"关于|" + about_text()});
    // The about text includes the product version.
    EXPECT_NE(about_text().find(PRODUCT_VERSION), std::string::npos);
}

}  // namespace
}  // namespace tamsel::testing
