// The background job both shells run their windows' work on: its hand-back on the UI thread,
// its failures, and a cancel that leaves the shell idle at once.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/background_job.h"

namespace tamsel::testing {
namespace {

class BackgroundJobTest : public ::testing::Test {
protected:
    void poll_until_over() {
        while (job.running()) job.poll();
    }

    std::vector<std::string> heard;
    bool ticking = false;
    BackgroundJob job{[this](bool on) { ticking = on; }, [](std::size_t, std::size_t) {},
                      [this] { heard.push_back("over"); }};
};

TEST_F(BackgroundJobTest, TheFinishOrTheFailureRunsOnThePollingThreadBeforeOnOver) {
    job.start([this] { return [this] { heard.push_back("finished"); }; }, [](const std::string&) {});
    EXPECT_TRUE(ticking);
    poll_until_over();
    job.start([]() -> BackgroundJob::Finish { throw std::runtime_error("读不了"); },
              [this](const std::string& message) { heard.push_back(message); });
    poll_until_over();
    EXPECT_EQ(heard, (std::vector<std::string>{"finished", "over", "读不了", "over"}));
    EXPECT_FALSE(ticking);
}

TEST_F(BackgroundJobTest, CancelStopsWaitsAndDropsTheHandBack) {
    const std::atomic<bool>* stop = job.stop_flag();
    job.start(
        [this, stop] {
            while (!stop->load()) std::this_thread::yield();
            return [this] { heard.push_back("finished"); };
        },
        [](const std::string&) {});
    job.cancel();
    EXPECT_FALSE(job.running());
    EXPECT_FALSE(ticking);
    EXPECT_EQ(heard, std::vector<std::string>{"over"});
    job.poll();
    job.cancel();  // nothing runs: nothing happens
    EXPECT_EQ(heard, std::vector<std::string>{"over"});
}

}  // namespace
}  // namespace tamsel::testing
