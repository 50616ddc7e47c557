#include <gtest/gtest.h>

#include "cli/progress_bar.h"

using namespace tamsel;
using namespace tamsel::cli;

TEST(ProgressLine, ShowsBarPercentCountsRateAndFile) {
    EXPECT_EQ(progress_line({5, 10, "sub/a.txt"}, 12.34, 200),
              "[##########----------]  50.0%  5/10  12.3 个/秒  sub/a.txt");
    EXPECT_EQ(progress_line({0, 0, ""}, 0, 200), "[--------------------]   0.0%  0/0  0.0 个/秒  ");
}

TEST(ProgressLine, ShortensTheFileFromTheLeftToFitTheWidth) {
    // The head takes 48 columns ("个" and "秒" take two each), the ellipsis one.
    EXPECT_EQ(progress_line({10, 10, "very/long/folder/name/file.txt"}, 1, 63),
              "[####################] 100.0%  10/10  1.0 个/秒  …name/file.txt");
}

TEST(ProgressLine, NeverCutsAWideCharacterInHalf) {
    // 47 columns of head leave 10: the ellipsis and "文件.txt" take 9, "告" would need 2 more.
    EXPECT_EQ(progress_line({1, 2, "文件夹/报告文件.txt"}, 1, 57),
              "[##########----------]  50.0%  1/2  1.0 个/秒  …文件.txt");
}
