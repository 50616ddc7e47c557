/*
 * Tests what the main window shows after user actions: a save note placed beside the buttons, a
 * warning with the refused field focused and selected, and the current-step line for a large file
 * copy and then a stop.
 */
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

using WindowFeedbackTest = WindowTest;

TEST_F(WindowFeedbackTest, SaveNotesTheSaveBesideTheButtonsOrSelectsTheRefusedField) {
    click(control("btn_save"));
    // rfind from position 0 is a starts-with check; the note carries more text after the opening.
    EXPECT_EQ(text_of(control("save_note")).rfind("设置已保存（", 0), 0U) << text_of(control("save_note"));
    EXPECT_GT(rect_in_parent(control("save_note")).left, rect_in_parent(control("btn_hide")).right);

    type_into(control("delay_entry"), "abc");
    click(control("btn_save"));
    EXPECT_EQ(window.warnings, std::vector<std::string>{"提示|间隔格式无效：abc，请使用 HH:MM:SS"});
    EXPECT_EQ(GetFocus(), control("delay_entry"));
    // The values start inverted, so the checks only pass if EM_GETSEL wrote both.
    DWORD first = 1;
    DWORD last = 0;
    SendMessageW(control("delay_entry"), EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    EXPECT_EQ(first, 0U);
    EXPECT_EQ(last, 3U) << "the refused text is selected, ready to be typed over";
    // A refused save also clears the earlier note.
    EXPECT_EQ(text_of(control("save_note")), "");
}

TEST_F(WindowFeedbackTest, ALongFileShowsItsBytesAndStopShowsTheStop) {
    app->_start_worker("C:\\src", "C:\\dst", "mtime", "mirror", false);
    // 1<<30 bytes shows as 1.0 GB and 3<<29 as 1.5 GB. Given the expected text, 1 GB in 4000 gives
    // 256.0 MB/s, and the 0.5 GB left at that rate takes 2 seconds, 0:02.
    workers.last().send(event::FileBytes{"a.iso", 1 << 30, 3 << 29, 4000, false});
    app->_poll_events();
    // _poll_events hands the event to the window, and the pump lets the update reach the control.
    pump_messages();
    EXPECT_EQ(text_of(control("current_step_value")), "正在复制：a.iso｜1.0 GB / 1.5 GB｜256.0 MB/s｜剩余约 0:02");

    click(control("btn_stop"));
    EXPECT_TRUE(workers.last().stop_requested);
    EXPECT_EQ(text_of(control("current_step_value")), "正在停止…");
    EXPECT_FALSE(IsWindowEnabled(control("btn_stop")));
}

}  // namespace
}  // namespace tamsel::testing
