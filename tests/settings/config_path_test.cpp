/*
 * Checks that home_folder follows the home variable on each call while CONFIG_PATH keeps the path
 * worked out at its first call, in this process.
 */
#include <gtest/gtest.h>

#include "settings/config_path.h"
#include "tree_fixture.h"

namespace tamsel {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

TEST(ConfigPath, IsTheFileInTheHomeFolderWorkedOutOnce) {
    TempDir home;
    TempDir later_home;
    {
        const ScopedEnv env(testing::HOME_VARIABLE, home.path().string());
        EXPECT_EQ(home_folder(), home.path());
        EXPECT_EQ(CONFIG_PATH(), home.path() / ".tamsel_backup_config.json");
    }
    const ScopedEnv env(testing::HOME_VARIABLE, later_home.path().string());
    EXPECT_EQ(home_folder(), later_home.path());
    // Still the first home's path, although home_folder now reports the later one.
    EXPECT_EQ(CONFIG_PATH(), home.path() / ".tamsel_backup_config.json");
}

}  // namespace
}  // namespace tamsel
