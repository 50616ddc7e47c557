/*
 * Tests the main window that the WindowTest fixture opens: its opening and least sizes under DPI
 * scaling, every text and first state of its controls, its fonts, how controls and the app's Field
 * values follow each other, where the groups sit and how extra width is shared, and the folder
 * picker and menu bar. Sizes are written at 96 DPI and passed through scaled(), so the same
 * numbers hold when the run sets another scale. The fixture's helpers find controls by name and
 * drive them by sending messages, so each check runs inside the test and needs no real input.
 */
#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/product.h"
#include "common/path_text.h"
#include "ui_win32/utf16.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

using MainWindowTest = WindowTest;

// MulDiv multiplies first and rounds to the nearest whole pixel. At 144 DPI, 980 becomes 1470; at
// 120 DPI, 14 becomes 17.5 and is rounded to 18.
int scaled(const win32::MainWindow& window, int v96) {
    return MulDiv(v96, static_cast<int>(GetDpiForWindow(window.handle())), 96);
}

TEST_F(MainWindowTest, OpensWithTitleSizeAndLeastSize) {
    // A run at another scale names it, so the sizes below are known to have been scaled.
    if (const char* dpi = std::getenv("TAMSEL_TEST_DPI")) {
        // std::atoi gives 0 for text that is not a number, so a malformed setting fails here and
        // does not pass silently.
        EXPECT_EQ(GetDpiForWindow(window.handle()), static_cast<UINT>(std::atoi(dpi)));
    }
    EXPECT_EQ(text_of(window.handle()), APP_TITLE);
    EXPECT_TRUE(IsWindowVisible(window.handle()));
    EXPECT_EQ(GetFocus(), control("src_entry")) << "the keyboard starts in the first entry";
    const RECT client = client_rect(window.handle());
    // The client area, not the outer frame, opens at 980 by 880 logical pixels.
    EXPECT_EQ(width_of(client), scaled(window, 980));
    EXPECT_EQ(height_of(client), scaled(window, 880));

    // 200 by 200 is far below the least size, so the window's clamped size is what the checks
    // below measure.
    SetWindowPos(window.handle(), nullptr, 0, 0, 200, 200, SWP_NOZORDER | SWP_NOMOVE);
    const RECT shrunk = client_rect(window.handle());
    // The groups no longer fit in the height, so the scroll bar takes its width from the 840.
    ASSERT_TRUE(GetWindowLongW(window.handle(), GWL_STYLE) & WS_VSCROLL);
    // The vertical scroll bar is cut out of the client width, so adding its DPI-scaled width back
    // gives the full least width.
    EXPECT_EQ(width_of(shrunk) + GetSystemMetricsForDpi(SM_CXVSCROLL, GetDpiForWindow(window.handle())),
              scaled(window, 840));
    EXPECT_EQ(height_of(shrunk), scaled(window, 620));
}

// Every caption, heading, choice and button of the window, and the status lines' first texts.
TEST_F(MainWindowTest, ShowsEveryTextOfTheWindow) {
    // The two browse buttons and the two "未启用自动计划" labels appear twice, and "格式 HH:MM" three
    // times. Comparing sorted vectors counts them, so a missing or extra copy fails.
    std::vector<std::string> expected = {
        "备份对象", "源目录：", "浏览…", "备份根目录：", "浏览…",
        "备份规则", "备份模式", "镜像 + 回收档（新增 / 修改 / 删除）【推荐】", "仅新增（只复制新增文件，不覆盖，不删除）",
        "变化判断", "修改时间 + 大小（推荐）", "哈希校验（更严格，较慢）",
        "运行状态概览", "当前状态：", "待机中", "当前步骤：", "暂无任务", "计划摘要：", "未启用自动计划",
        "下一次执行：", "未启用自动计划", "最近结果：", "暂无", "未执行原因：", "无", "备份盘：", "未选择备份根目录",
        "自动备份计划", "启用自动备份计划", "执行日期：", "周一", "周二", "周三", "周四", "周五", "周六", "周日",
        "固定时刻", "时间1", "格式 HH:MM", "时间2", "格式 HH:MM", "时间3", "格式 HH:MM",
        "固定间隔", "每隔", "备份一次（格式 HH:MM:SS，例如 00:30:00）",
        "触发后延迟", "后再执行（格式 HH:MM:SS，例如 00:00:10）", "检查间隔（秒）",
        "超过", "天没有完成的备份时在托盘提醒", "错过的计划时刻在开机或唤醒后补做一次",
        "定时触发时隐藏运行（仅托盘/日志提示）", "托盘气泡提示完成/错误",
        "开机自动运行（开机后自动托盘运行，并自动进入执行状态）",
        "执行与状态", "开始备份", "停止当前任务", "保存设置", "最小化到托盘", "已处理 0 / 0",
    };
    std::vector<std::string> shown;
    for (const ChildControl& child : child_controls(window.handle())) {
        // Edit text is what the user types, and its first contents are checked in the next test.
        // Controls with no text, such as the progress bar, have nothing to compare.
        if (child.window_class != L"Edit" && !child.text.empty()) shown.push_back(child.text);
    }
    // Sorting makes the order in which children are listed irrelevant but keeps duplicates.
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);
}

// The control's name together with the check state and enabled state it must open with.
struct ButtonCase {
    const char* name;
    bool checked;
    bool enabled;
};

TEST_F(MainWindowTest, ChoicesAndButtonsOpenInTheirFirstStates) {
    // Only btn_stop opens disabled. day_0 and time_enable_0 stand for the first of their rows.
    const ButtonCase cases[] = {
        {"mode_mirror", true, true},   {"mode_new_only", false, true}, {"compare_mtime", true, true},
        {"compare_hash", false, true}, {"enable_sched", false, true},  {"day_0", false, true},
        {"time_enable_0", false, true}, {"make_up_missed", false, true}, {"hidden_run", true, true},
        {"tray_notify", true, true},
        {"autostart", false, true},    {"btn_start", false, true},     {"btn_stop", false, false},
        {"btn_save", false, true},     {"btn_hide", false, true},
    };
    for (const ButtonCase& c : cases) {
        // Names the control in any failure inside the loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_checked(control(c.name)), c.checked);
        // IsWindowEnabled returns a BOOL, so it is turned into a bool before being compared with
        // the expected value.
        EXPECT_EQ(IsWindowEnabled(control(c.name)) != FALSE, c.enabled);
    }
    // The path entries open empty. The first time entry holds 23:00, and the other two hold 00:00.
    const std::pair<const char*, const char*> entries[] = {
        {"src_entry", ""},          {"dst_entry", ""},           {"time_entry_0", "23:00"},
        {"time_entry_1", "00:00"},  {"time_entry_2", "00:00"},   {"interval_entry", "00:30:00"},
        {"delay_entry", "00:00:10"}, {"check_interval_entry", "3"}, {"stale_days_entry", "3"},
    };
    for (const auto& [name, text] : entries) EXPECT_EQ(text_of(control(name)), text) << name;
    EXPECT_EQ(progress_of(control("progress")), 0);
}

// Reads the LOGFONTW of the font the control was given with WM_SETFONT. The structure starts
// zeroed.
LOGFONTW font_of(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

TEST_F(MainWindowTest, TextsAreTenPointsAndHeadingsBold) {
    // A negative LOGFONT height is the character height in pixels. At 96 DPI that is -MulDiv(10,
    // 96, 72) = -13; at 144 DPI it is -20.
    const LONG ten_points = -MulDiv(10, static_cast<int>(GetDpiForWindow(window.handle())), 72);
    for (const ChildControl& child : child_controls(window.handle())) {
        // Edit controls are checked even when empty, because typed text takes their font.
        if (child.text.empty() && child.window_class != L"Edit") continue;  // the bar and the line show no text
        SCOPED_TRACE(child.text);
        const LOGFONTW font = font_of(child.handle);
        EXPECT_EQ(font.lfHeight, ten_points);
        // Only these four sub-headings inside the groups are bold. Group captions such as "备份规则"
        // stay at normal weight.
        const bool heading = child.text == "备份模式" || child.text == "变化判断" || child.text == "固定时刻" ||
                             child.text == "固定间隔";
        EXPECT_EQ(font.lfWeight, heading ? FW_BOLD : FW_NORMAL);
    }
}

TEST_F(MainWindowTest, ControlsAndFieldsFollowEachOther) {
    // Typing updates the field, and setting a field updates the control, so the binding is checked
    // both ways.
    type_into(control("src_entry"), "C:\\数据");
    EXPECT_EQ(app->src_var.get(), "C:\\数据");
    app->time_vars[2].set("07:45");
    EXPECT_EQ(text_of(control("time_entry_2")), "07:45");

    // day_6 is 周日. Clicking it sets that day only, and day 0 stays off.
    click(control("day_6"));
    EXPECT_TRUE(app->day_vars[6].get());
    EXPECT_FALSE(app->day_vars[0].get());
    click(control("hidden_run"));
    EXPECT_FALSE(app->hidden_run_var.get());
    app->autostart_var.set(true);
    EXPECT_TRUE(is_checked(control("autostart")));

    // The compare radio pair writes "hash" to the field and clears its partner.
    click(control("compare_hash"));
    EXPECT_EQ(app->compare_mode_var.get(), "hash");
    EXPECT_FALSE(is_checked(control("compare_mtime")));
    app->mode_var.set("new_only");
    EXPECT_TRUE(is_checked(control("mode_new_only")));
    EXPECT_FALSE(is_checked(control("mode_mirror")));
    // A mode that matches no radio button leaves the whole pair unchecked rather than keeping the
    // last choice.
    app->mode_var.set("unknown");
    EXPECT_FALSE(is_checked(control("mode_new_only")) || is_checked(control("mode_mirror")));

    app->status_var.set("正在执行备份（来源：手动）");
    EXPECT_EQ(text_of(control("status_value")), "正在执行备份（来源：手动）");
    app->progress_var.set(66);
    EXPECT_EQ(progress_of(control("progress")), 66);
    app->stop_enabled.set(true);
    EXPECT_TRUE(IsWindowEnabled(control("btn_stop")));
}

// The stepping entry keeps the last whole number of days it was given from 1 to 365.
TEST_F(MainWindowTest, HealthControlsAndTheirFieldsFollowEachOther) {
    const HWND days = control("stale_days_entry");
    // A number inside 1 to 365 is taken while it is typed, without waiting for the focus to leave.
    type_into(days, "14");
    EXPECT_EQ(app->stale_days_var.get(), 14);
    // Each step adds one, so 14 becomes 15.
    SendMessageW(days, WM_KEYDOWN, VK_UP, 0);  // the arrow key steps, as the arrow buttons do
    EXPECT_EQ(app->stale_days_var.get(), 15);
    // The refused inputs are out of range at both ends, empty, and trailing garbage. Each one
    // leaves the field at 15.
    for (const char* refused : {"0", "366", "", "1x"}) {
        type_into(days, refused);
        EXPECT_EQ(app->stale_days_var.get(), 15) << refused;
    }
    // Imitates the notification the entry sends its parent when focus leaves: the control ID is in
    // the low word and EN_KILLFOCUS in the high word. This turns the shown "1x" back into the
    // value in force.
    SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(days), EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(days));
    EXPECT_EQ(text_of(days), "15") << "leaving the entry shows the days in force";
    app->stale_days_var.set(365);
    EXPECT_EQ(text_of(days), "365");
    // At the upper bound, a step is refused rather than wrapping round to 1.
    SendMessageW(days, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(app->stale_days_var.get(), 365) << "no step past the last day";

    click(control("make_up_missed"));
    EXPECT_TRUE(app->make_up_missed_var.get());
    app->make_up_missed_var.set(false);
    EXPECT_FALSE(is_checked(control("make_up_missed")));
}

// Group boxes are of the Button class, so matching both the class and the caption keeps it from
// matching a plain label. When no group matches, it records a non-fatal failure and returns
// nullptr.
HWND group_titled(HWND window, const std::string& title) {
    for (const ChildControl& child : child_controls(window)) {
        if (child.window_class == L"Button" && child.text == title) return child.handle;
    }
    ADD_FAILURE() << "no group " << title;
    return nullptr;
}

TEST_F(MainWindowTest, GroupsStackWithTheMiddleTwoSideBySide) {
    const RECT paths = rect_in_parent(group_titled(window.handle(), "备份对象"));
    const RECT rules = rect_in_parent(group_titled(window.handle(), "备份规则"));
    const RECT plan = rect_in_parent(group_titled(window.handle(), "自动备份计划"));
    const RECT actions = rect_in_parent(group_titled(window.handle(), "执行与状态"));
    // The layout rules are a 14-pixel left margin, a 12-pixel top margin, 10 pixels between rows
    // and 16 between the two middle groups, all at 96 DPI. The plan group's right edge lines up
    // with the paths group.
    EXPECT_EQ(paths.left, scaled(window, 14));
    EXPECT_EQ(paths.top, scaled(window, 12));
    EXPECT_EQ(rules.top, paths.bottom + scaled(window, 10));
    EXPECT_EQ(plan.top, rules.top);
    EXPECT_EQ(plan.bottom, rules.bottom) << "the two middle groups share the row's height";
    EXPECT_EQ(plan.left, rules.right + scaled(window, 16));
    EXPECT_EQ(plan.right, paths.right);
    EXPECT_EQ(actions.top, rules.bottom + scaled(window, 10));
    // At the opening size, the last group ends inside the client area, which is why no scroll bar
    // is shown then.
    EXPECT_LT(actions.bottom, height_of(client_rect(window.handle())));
}

TEST_F(MainWindowTest, ExtraWidthGoesToTheEntriesAndEquallyToTheMiddleGroups) {
    const HWND rules = group_titled(window.handle(), "备份规则");
    const HWND plan = group_titled(window.handle(), "自动备份计划");
    // The first three values are widths, and the last is btn_start's top edge, which shows whether
    // extra height moved anything.
    const auto widths = [&] {
        return std::vector<int>{width_of(rect_in_parent(control("src_entry"))), width_of(rect_in_parent(rules)),
                                width_of(rect_in_parent(plan)), rect_in_parent(control("btn_start")).top};
    };
    const std::vector<int> before = widths();
    RECT frame{};
    GetWindowRect(window.handle(), &frame);
    // Frame borders keep their size, so the client area grows by the same 200 and 100 pixels.
    SetWindowPos(window.handle(), nullptr, 0, 0, width_of(frame) + 200, height_of(frame) + 100,
                 SWP_NOZORDER | SWP_NOMOVE);
    const std::vector<int> after = widths();
    // All of the extra width goes to the source entry.
    EXPECT_EQ(after[0], before[0] + 200);
    EXPECT_EQ(after[1] + after[2], before[1] + before[2] + 200);
    // The two middle groups split the 200 pixels, for example 100 and 100. A difference of one
    // pixel is allowed for rounding.
    EXPECT_LE(std::abs((after[1] - before[1]) - (after[2] - before[2])), 1);
    EXPECT_EQ(after[3], before[3]) << "extra height stays empty below the last group";
}

// Each child's rectangle in its parent's coordinates, in child_controls order, so comparing two
// results checks every control against its own earlier place.
std::vector<std::array<LONG, 4>> all_places(HWND window) {
    std::vector<std::array<LONG, 4>> places;
    for (const ChildControl& child : child_controls(window)) {
        const RECT r = rect_in_parent(child.handle);
        places.push_back({r.left, r.top, r.right, r.bottom});
    }
    return places;
}

TEST_F(MainWindowTest, TextsThatChangeDuringARunMoveNothing) {
    const auto before = all_places(window.handle());
    // Long enough to overflow any status label, with a path containing wide characters.
    const std::string long_text = "❌ 未处理异常：OSError: [Errno 28] No space left on device: 'E:\\备份盘\\mirror\\照片\\" +
                                  std::string(200, 'x') + ".jpg'";
    app->status_var.set("正在执行备份（来源：托盘立即执行）");
    app->current_step_var.set("正在复制：" + std::string(200, 'x'));
    app->progress_detail_var.set("已处理 12345 / 67890｜当前文件：" + std::string(300, 'y') + "\\报告.docx");
    app->progress_var.set(18);
    for (Field<std::string>* field : {&app->plan_summary_var, &app->next_run_var, &app->last_result_var,
                                      &app->last_skip_reason_var, &app->save_note_var}) {
        field->set(long_text);
    }
    // Lets any queued repaint or relayout run before positions are read again.
    pump_messages();
    EXPECT_EQ(all_places(window.handle()), before);
}

// Measures with the control's own font selected into a DC. The old object is put back before the
// DC is released.
int line_height(HWND control) {
    const HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return metrics.tmHeight;
}

TEST_F(MainWindowTest, StatusLinesHoldOneOrTwoLinesAndTheWholeText) {
    // lines is the number of text lines the label must hold: one for status and step, two for the
    // rest.
    const struct {
        const char* name;
        Field<std::string>& field;
        int lines;
    } rows[] = {
        {"status_value", app->status_var, 1},         {"current_step_value", app->current_step_var, 1},
        {"plan_summary_value", app->plan_summary_var, 2}, {"next_run_value", app->next_run_var, 2},
        {"last_result_value", app->last_result_var, 2}, {"skip_reason_value", app->last_skip_reason_var, 2},
    };
    const std::string long_text = "备份完成，但有 12 个错误｜新建 123456｜更新 234567｜删除 345678｜跳过 456789｜" +
                                  std::string(80, 'x');
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const HWND label = control(row.name);
        const int height = height_of(rect_in_parent(label));
        // The label's height must be at least lines × line height but less than one line more.
        // With a 17-pixel line and two lines, that is 34 to 50 pixels.
        EXPECT_GE(height, row.lines * line_height(label));
        EXPECT_LT(height, (row.lines + 1) * line_height(label));
        row.field.set(long_text);
        pump_messages();
        // A long text keeps the label's height, and the whole text stays stored in the control
        // even when it does not all show.
        EXPECT_EQ(height_of(rect_in_parent(label)), height);
        EXPECT_EQ(text_of(label), long_text);
    }
}

TEST_F(MainWindowTest, BrowseStartsAtTheFieldsNearestFolderAndCancelKeepsTheField) {
    TempDir work;
    // Neither folder exists, so the picker must start at the nearest existing ancestor, work
    // itself.
    app->dst_var.set(utf8_from_path(work / "gone" / "deeper"));
    // picked_folder scripts what the fixture's picker returns, and folder_titles and folder_starts
    // record each call.
    window.picked_folder = "D:\\备份";
    click(control("browse_dst"));
    EXPECT_EQ(app->dst_var.get(), "D:\\备份");
    ASSERT_EQ(window.folder_titles.size(), 1U);
    EXPECT_EQ(window.folder_titles[0], "选择备份根目录（将自动创建 mirror / archive / logs 三个文件夹）");
    EXPECT_EQ(window.folder_starts[0], utf8_from_path(work.path()));

    // An empty pick acts as a cancel. The source picker starts at "" because src_var is empty, and
    // the field stays empty.
    window.picked_folder.clear();
    click(control("browse_src"));
    EXPECT_EQ(window.folder_titles.back(), "选择源目录");
    EXPECT_EQ(window.folder_starts.back(), "");
    EXPECT_EQ(app->src_var.get(), "");
}

// Each item's text by position. The 64-character buffer cuts any longer text.
std::vector<std::string> menu_texts(HMENU menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64]{};
        GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        texts.push_back(win32::utf8(text));
    }
    return texts;
}

TEST_F(MainWindowTest, MenuBarOffersEveryToolWindowAndAboutReachesTheApp) {
    const HMENU bar = GetMenu(window.handle());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(menu_texts(bar), (std::vector<std::string>{"工具", "帮助"}));
    EXPECT_EQ(menu_texts(GetSubMenu(bar, 0)), (std::vector<std::string>{"版本与恢复…", "归档清理…", "运行记录…"}));
    const HMENU help = GetSubMenu(bar, 1);
    EXPECT_EQ(menu_texts(help), std::vector<std::string>{"关于"});

    // A high word of 0 marks the command as coming from a menu. window.infos records each message
    // shown as "title|text".
    SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(help, 0), 0), 0);
    EXPECT_EQ(window.infos, std::vector<std::string>{"关于|" + about_text()});
    EXPECT_NE(about_text().find(PRODUCT_VERSION), std::string::npos);
}

}  // namespace
}  // namespace tamsel::testing
