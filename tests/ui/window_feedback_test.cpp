/*
 * Tests the Qt main window's visible feedback, plus two pure helpers: the first-placement geometry
 * and line-limited eliding. The first two tests call those helpers directly. The rest use
 * `WindowFeedbackTest` on the real window. They change app fields or click buttons, let Qt's
 * posted layout events settle, and then compare label texts, tooltips, sizes and widget places in
 * window coordinates. `group` and `place` let the checks find the four group boxes by title and
 * compare positions that do not depend on nesting.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "common/path_text.h"
#include "ui/elided_label.h"
#include "ui/window_placement.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

TEST(InitialWindowGeometry, PreferredSizeCutToTheScreenButNeverBelowTheMinimumCentred) {
    const QSize preferred(980, 880);
    const QSize minimum(840, 620);
    // Each row traces the centring. On the large screen, x = (1920 − 980) / 2 = 470 and y = (1040
    // − 880) / 2 = 80. The left panel shifts x to 64 + (1856 − 980) / 2 = 502. The short screen
    // cuts the height to 728 and keeps x = (1366 − 980) / 2 = 193. An 800 × 600 area gets the 840
    // × 620 minimum at its top left rather than at a negative offset.
    const struct {
        const char* name;
        QRect available;
        QRect expected;
    } rows[] = {
        {"large screen", {0, 0, 1920, 1040}, {470, 80, 980, 880}},
        {"screen with a panel on the left", {64, 0, 1856, 1080}, {502, 100, 980, 880}},
        {"short screen", {0, 0, 1366, 728}, {193, 0, 980, 728}},
        {"exactly the preferred size", {0, 0, 980, 880}, {0, 0, 980, 880}},
        {"smaller than the minimum: top left stays on screen", {0, 0, 800, 600}, {0, 0, 840, 620}},
        {"second screen to the right", {1920, 0, 1024, 738}, {1920 + 22, 0, 980, 738}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(initial_window_geometry(row.available, preferred, minimum), row.expected) << row.name;
    }
}

TEST(ElideToLines, KeepsShortTextAndCutsLongTextToItsLines) {
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString short_text = QString::fromUtf8("待机中");
    // 200 px holds the short text on one line, so it comes back unchanged and unflagged.
    const ElidedText kept = elide_to_lines(short_text, font, 200, 2);
    EXPECT_EQ(kept.shown, short_text);
    EXPECT_FALSE(kept.elided);

    const QString long_text = QString::fromUtf8("备份完成，但有 3 个错误｜新建 120｜更新 45｜删除 7｜跳过 10086｜") +
                              QString::fromUtf8("这是一段很长的说明文字").repeated(6);
    // The same long text is cut once to one line and once to two; every check below must hold for
    // both.
    for (const int lines : {1, 2}) {
        const ElidedText cut = elide_to_lines(long_text, font, 150, lines);
        EXPECT_TRUE(cut.elided);
        // The cut lines are joined with '\n', so splitting gives back one string per shown line.
        const QStringList shown = cut.shown.split('\n');
        EXPECT_EQ(shown.size(), lines);
        // Only the last shown line carries U+2026. This is why the two-line case compares its
        // first line whole, while the one-line case drops that last character first.
        EXPECT_TRUE(shown.back().endsWith(QChar(0x2026)));
        for (const QString& line : shown) EXPECT_LE(metrics.horizontalAdvance(line), 150) << line.toStdString();
        // The text's own beginning, the ellipsis aside.
        EXPECT_TRUE(long_text.startsWith(lines == 1 ? shown.front().chopped(1) : shown.front()));
    }
}

// Finds widgets by group title or object name and measures them in the window's own coordinates,
// so nested layouts compare directly.
class WindowFeedbackTest : public WindowTest {
protected:
    QGroupBox* group(const char* title) {
        for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
            if (box->title() == QString::fromUtf8(title)) return box;
        }
        // A non-fatal failure, so the test goes on and reports what else it finds.
        ADD_FAILURE() << "no group " << title;
        return nullptr;
    }
    // A layout request posts further ones; a few rounds let every size settle.
    void settle() {
        for (int round = 0; round < 3; ++round) QApplication::processEvents();
    }
    // A widget's place in the window's own coordinates.
    QRect place(const QWidget* widget) { return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()); }
};

TEST_F(WindowFeedbackTest, StatusLinesKeepTheirHeightsAndShowLongTextsWholeAsTooltips) {
    window.resize(980, 880);
    window.show();
    settle();
    // Each status label, found by object name, paired with the app field that feeds it and the
    // number of lines it must keep.
    const struct {
        const char* name;
        Field<std::string>& field;
        int lines;
    } rows[] = {
        {"status_value", app->status_var, 1},         {"current_step_value", app->current_step_var, 1},
        {"plan_summary_value", app->plan_summary_var, 2}, {"next_run_value", app->next_run_var, 2},
        {"last_result_value", app->last_result_var, 2}, {"skip_reason_value", app->last_skip_reason_var, 2},
    };
    const QRect buttons_before = place(widget<QPushButton>("btn_start"));
    const QRect plan_before = place(group("自动备份计划"));
    const std::string long_text =
        "❌ 未处理异常：OSError: [Errno 28] No space left on device: '/media/备份盘/mirror/照片/2024/一月/很长的文件名.jpg'";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* label = widget<ElidedLabel>(row.name);
        const int height = label->height();
        // The height lies within [lines, lines + 1) line spacings. With a 15 px spacing, a
        // two-line label is 30 to 44 px high.
        EXPECT_GE(height, row.lines * label->fontMetrics().lineSpacing());
        EXPECT_LT(height, (row.lines + 1) * label->fontMetrics().lineSpacing());
        // The long text must neither grow the label nor lose anything: the full text stays in
        // full_text() and the tooltip, and the shown text is cut to exactly the row's lines.
        row.field.set(long_text);
        settle();
        EXPECT_EQ(label->height(), height);
        EXPECT_EQ(label->full_text().toStdString(), long_text);
        EXPECT_EQ(label->toolTip().toStdString(), long_text);
        EXPECT_EQ(label->text().count('\n') + 1, row.lines);
        EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
        // A text that fits is shown whole and clears the tooltip, so a tooltip appears only while
        // text is cut.
        row.field.set("无");
        settle();
        EXPECT_EQ(label->text(), QString::fromUtf8("无"));
        EXPECT_TRUE(label->toolTip().isEmpty());
        // The long text is left in place, so the final checks run with every label full at once.
        row.field.set(long_text);
    }
    settle();
    // Neither the buttons nor the plan group moved, so long status texts cannot push the layout
    // around.
    EXPECT_EQ(place(widget<QPushButton>("btn_start")), buttons_before);
    EXPECT_EQ(place(group("自动备份计划")), plan_before);
}

TEST_F(WindowFeedbackTest, AtTheMinimumSizeTheGroupsScrollInsteadOfOverlapping) {
    window.resize(840, 620);
    window.show();
    settle();
    auto* scroll = widget<QScrollArea>("groups_scroll");
    // At the 840 × 620 minimum, the groups need more height than the window has, so the bar must
    // appear.
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    const char* titles[] = {"备份对象", "备份规则", "自动备份计划", "执行与状态"};
    std::vector<QRect> places;
    for (const char* title : titles) {
        QGroupBox* box = group(title);
        EXPECT_GE(box->width(), box->minimumSizeHint().width()) << title;
        EXPECT_GE(box->height(), box->minimumSizeHint().height()) << title;
        places.push_back(place(box));
    }
    // Each pair is checked once (a < b), which gives six pairs for the four groups.
    for (std::size_t a = 0; a < places.size(); ++a) {
        for (std::size_t b = a + 1; b < places.size(); ++b) {
            EXPECT_FALSE(places[a].intersects(places[b])) << titles[a] << " overlaps " << titles[b];
        }
    }
    // The right-hand group is whole inside the scrolled area, not cut off.
    const QWidget* content = scroll->widget();
    // QRect::right() is left + width − 1, so the last pixel column of the content is width − 1.
    EXPECT_LE(group("自动备份计划")->geometry().right(), content->width() - 1);
}

TEST_F(WindowFeedbackTest, SaveButtonNotesTheSaveOrFocusesTheRefusedField) {
    window.show();
    // QApplication::focusWidget reports focus only in the active window; without this, the focus
    // check below could not pass.
    window.activateWindow();
    settle();
    auto* save = widget<QPushButton>("btn_save");
    save->click();
    // The default settings save, and the note confirming it sits to the right of the hide button.
    EXPECT_TRUE(widget<QLabel>("save_note")->text().startsWith(QString::fromUtf8("设置已保存（")));
    EXPECT_GT(place(widget<QLabel>("save_note")).left(), place(widget<QPushButton>("btn_hide")).right());

    widget<QLineEdit>("delay_entry")->setText("abc");
    save->click();
    // ScriptedWindow joins title and text with "|". The refused interval also clears the note and
    // moves the keyboard to the entry that caused it.
    EXPECT_EQ(window.warnings, std::vector<std::string>{"提示|间隔格式无效：abc，请使用 HH:MM:SS"});
    EXPECT_EQ(QApplication::focusWidget(), widget<QLineEdit>("delay_entry"));
    EXPECT_EQ(widget<QLabel>("save_note")->text(), QString());
}

TEST_F(WindowFeedbackTest, StopShowsItAndLongFilesShowTheirBytes) {
    app->_start_worker("/src", "/dst", "mtime", "mirror", false);
    // Paired with last_run_id, the id the factory just handed the fake worker. 1 << 30 bytes show
    // as 1.0 GB and 3 << 29 as 1.5 GB, so the units step by 1024. The 0.5 GB left at 256 MB/s
    // gives the two seconds shown.
    app->event_queue->put({event::FileBytes{"a.iso", 1 << 30, 3 << 29, 4000, false}, last_run_id});
    app->_poll_events();
    EXPECT_EQ(widget<ElidedLabel>("current_step_value")->full_text().toStdString(),
              "正在复制：a.iso｜1.0 GB / 1.5 GB｜256.0 MB/s｜剩余约 0:02");
    // Stopping replaces the step text at once and disables the button, so it cannot be pressed
    // twice.
    widget<QPushButton>("btn_stop")->click();
    EXPECT_EQ(widget<ElidedLabel>("current_step_value")->full_text().toStdString(), "正在停止…");
    EXPECT_FALSE(widget<QPushButton>("btn_stop")->isEnabled());
}

TEST_F(WindowFeedbackTest, BrowseOpensAtTheFieldsNearestExistingFolder) {
    TempDir work;
    // Neither "gone" nor "deeper" exists, so the picker must start at work itself, the nearest
    // folder that does.
    app->src_var.set(utf8_from_path(work / "gone" / "deeper"));
    widget<QPushButton>("browse_src")->click();
    EXPECT_EQ(window.picker_starts, std::vector<std::string>{utf8_from_path(work.path())});
}

}  // namespace
}  // namespace tamsel::testing
