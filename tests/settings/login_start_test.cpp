// What every platform's login start shares: the null port and the executable it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/login_start.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

TEST(NullLoginStart, IsUnavailableAndAbsent) {
    const auto login_start = make_null_login_start();
    EXPECT_FALSE(login_start->available());
    EXPECT_EQ(login_start->read(), std::make_pair(false, std::string()));
    EXPECT_NO_THROW(login_start->set(true));
}

TEST(CurrentExecutablePath, NamesThisTestProgramAbsolutely) {
    const std::string executable = current_executable_path();
    EXPECT_TRUE(fs::path(executable).is_absolute());
    EXPECT_TRUE(fs::is_regular_file(executable));
}

}  // namespace
}  // namespace tamsel
