// The cleanup window's actions in the app core: the preview, "立即清理" and its question while
// a mass-change hold stands. The checks and the question come at once; reading and removing
// run on the window's background job, polled here as a shell's timer would.
#include "app_fixture.h"

#include <thread>
#include <variant>

#include "app/background_job.h"
#include "app/cleanup_texts.h"
#include "archive/cleanup_hold.h"
#include "archive/root_reader.h"
#include "engine/run_journal.h"
#include "engine/run_lock.h"
#include "common/value_error.h"

namespace tamsel::testing {
namespace {

namespace fs = std::filesystem;

using Action = std::function<void(BackgroundJob&, CleanupAnswer)>;

class CleanupActionsTest : public AppTest {
protected:
    CleanupActionsTest() {
        make_app();
        // The clock is set to 2024-05-10 04:00. With rules_ only the 2024-01-01 version is due to
        // go, while 2024-05-01 stays.
        rig_.clock.set(std::chrono::sys_days(std::chrono::year(2024) / 5 / 10) + std::chrono::hours(4));
        // The archive holds "old" (3 bytes) and "newer" (5 bytes), 8 bytes in all.
        make_tree(root_, {{"archive/changed/2024-01-01/a.txt", "old"}, {"archive/changed/2024-05-01/a.txt", "newer"}});
        app().dst_var.set(root_.string());
    }
    bool old_there() const { return fs::exists(root_ / "archive/changed/2024-01-01/a.txt"); }

    // The answer once the job is over; `at_once` tells whether it came without a job.
    std::string answer_of(const Action& action, bool* at_once = nullptr) {
        std::optional<std::string> answer;
        action(job_, [&](const std::string& text) { answer = text; });
        // If no job is running right after the call, the answer came at once, without any
        // background work.
        if (at_once != nullptr) *at_once = !job_.running();
        while (job_.running()) {
            job_.poll();
            std::this_thread::yield();
        }
        // This fallback text marks that the action never answered.
        return answer.value_or("（没有回答）");
    }
    std::string preview(const CleanupSettings& settings, bool* at_once = nullptr) {
        return answer_of([&](BackgroundJob& job, CleanupAnswer a) { app().preview_cleanup(job, settings, a); }, at_once);
    }
    std::string clean_now(const CleanupSettings& settings, bool* at_once = nullptr) {
        return answer_of([&](BackgroundJob& job, CleanupAnswer a) { app().clean_archive_now(job, settings, a); },
                         at_once);
    }

    fs::path root_ = home_ / "backup";
    const CleanupSettings rules_{30, 1, 0, 0};
    // Its callbacks do nothing; answer_of polls it by hand, as a shell's timer would.
    BackgroundJob job_{[](bool) {}, [](std::size_t, std::size_t) {}, [] {}};
};

TEST_F(CleanupActionsTest, PreviewSaysWhatWouldGoAndChangesNothing) {
    bool at_once = true;
    EXPECT_EQ(preview(rules_, &at_once),
              "将删除 1 个旧版本，释放 3 字节（归档日期 2024-01-01 至 2024-01-01）\narchive/changed/2024-01-01/a.txt");
    EXPECT_FALSE(at_once);
    EXPECT_TRUE(old_there());
    // Default settings pick nothing to remove.
    EXPECT_EQ(preview({}), "按当前规则，没有需要删除的旧版本。");
}

TEST_F(CleanupActionsTest, TheDiskLineIsMeasuredAgainAfterACleanup) {
    rig_.loop.advance(std::chrono::milliseconds(1000));  // the root typed in the form is measured
    // 3 + 5 = 8 bytes before the cleanup; afterwards 5 bytes remain and the oldest date moves to
    // 2024-05-01.
    EXPECT_NE(disk_line_showing("归档 8 字节").find("归档 8 字节（最早 2024-01-01）"), std::string::npos);
    clean_now(rules_);
    EXPECT_NE(disk_line_showing("归档 5 字节").find("归档 5 字节（最早 2024-05-01）"), std::string::npos);
}

TEST_F(CleanupActionsTest, WhatTheJobCannotReadIsItsAnswer) {
    app().dst_var.set((home_ / "missing").string());
    // Both actions give the job's failure to read the root as their answer.
    EXPECT_EQ(preview(rules_), archive::unreadable_root_text(home_ / "missing"));
    EXPECT_EQ(clean_now(rules_), archive::unreadable_root_text(home_ / "missing"));
}

TEST_F(CleanupActionsTest, CleanNowAsksWhileAHoldStandsAndAYesLiftsIt) {
    // A hold is written into the root's journal, recording that 60% of the files were replaced or
    // deleted.
    RunJournal(root_, [this] { return rig_.clock.now(); }).hold_cleanup(60);
    EXPECT_EQ(app().cleanup_hold_text(), "归档清理已暂停：上次运行替换或删除了 60% 的文件");
    rig_.shell.next_answer = false;
    bool at_once = false;
    // A no from the shell answers with the hold's text at once: no job starts, and the old file
    // stays.
    EXPECT_EQ(clean_now(rules_, &at_once), "归档清理已暂停：上次运行替换或删除了 60% 的文件");
    EXPECT_TRUE(at_once);
    EXPECT_TRUE(old_there());
    ASSERT_EQ(rig_.shell.questions.size(), 1u);

    rig_.shell.next_answer = true;
    // A yes runs the job, which removes the old version and lifts the hold.
    EXPECT_EQ(clean_now(rules_, &at_once), "🧹 归档清理：删除 1 个旧版本，释放 3 字节");
    EXPECT_FALSE(at_once);
    EXPECT_FALSE(old_there());
    EXPECT_EQ(archive::standing_hold(root_), std::nullopt);
    EXPECT_EQ(app().cleanup_hold_text(), std::nullopt);
}

TEST_F(CleanupActionsTest, CleanNowRefusesAtOnceWithoutARootOrWhileARunHoldsTheLock) {
    bool at_once = false;
    // A root of blanks alone counts as no root.
    app().dst_var.set("  ");
    EXPECT_EQ(clean_now(rules_, &at_once), "请先选择备份根目录。");
    EXPECT_TRUE(at_once);
    EXPECT_EQ(preview(rules_, &at_once), "请先选择备份根目录。");
    EXPECT_TRUE(at_once);
    app().dst_var.set(root_.string());
    // While the test holds the run lock, clean_now refuses at once without starting a job.
    const std::optional<RunLock> run = RunLock::try_take(root_);
    at_once = false;
    EXPECT_EQ(clean_now(rules_, &at_once), "备份正在进行，备份根目录已被锁定；请等备份结束后再清理。");
    EXPECT_TRUE(at_once);
    EXPECT_TRUE(old_there());
}

// The lock is the job's until its thread is done: a run asking meanwhile is refused.
TEST_F(CleanupActionsTest, TheJobHoldsTheRunLockUntilItIsOver) {
    std::optional<std::string> answer;
    app().clean_archive_now(job_, rules_, [&](const std::string& text) { answer = text; });
    ASSERT_TRUE(job_.running());
    // While the job is still running, nobody else can take the lock.
    EXPECT_FALSE(RunLock::try_take(root_).has_value());
    while (job_.running()) job_.poll();
    EXPECT_EQ(answer, "🧹 归档清理：删除 1 个旧版本，释放 3 字节");
    EXPECT_TRUE(RunLock::try_take(root_).has_value());
}

struct FormCase {
    const char* max_archive;
    const char* reserve;
    // Either the settings expected, or a part of the refusal's message that names the field.
    std::variant<CleanupSettings, const char*> read;  // the settings, or the refusal
};

TEST(CleanupFormTest, TheWindowsFormReadsBlankSizesAsNoneAndRefusesWhatItCannotRead) {
    const FormCase cases[] = {
        {"", " ", CleanupSettings{7, 2, 0, 0}},
        {" 200G ", "512m", CleanupSettings{7, 2, std::int64_t{200} << 30, std::int64_t{512} << 20}},
        {"1.5G", "", "archive 大小上限"},
        {"", "很多", "预留空间"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(std::string(c.max_archive) + "|" + c.reserve);
        if (const auto* settings = std::get_if<CleanupSettings>(&c.read)) {
            EXPECT_EQ(cleanup_settings_of(7, 2, c.max_archive, c.reserve), *settings);
            continue;
        }
        try {
            cleanup_settings_of(7, 2, c.max_archive, c.reserve);
            ADD_FAILURE() << "accepted";
        } catch (const ValueError& e) {
            EXPECT_NE(std::string(e.what()).find(std::get<const char*>(c.read)), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace tamsel::testing
