// Login start on Linux and other XDG desktops (built there only).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/path_text.h"
#include "settings/desktop_entry.h"
#include "settings/desktop_icon.h"
#include "settings/login_start.h"
#include "settings/login_start_xdg.h"
#include "tree_fixture.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::ScopedEnv;
using testing::TempDir;

// The switches every login entry appends after the quoted executable; whole Exec values are
// compared against it, so a change to the launch flags must be made here too.
const std::string FLAGS = " --autostart-launch --start-hidden --auto-run-on-launch";

// Round trip: a missing entry reads as off with an empty command; set(true) writes the whole
// desktop file; read returns only the Exec value; set(false) deletes the file; and a second
// removal is quiet.
TEST(XdgLoginStart, WritesReadsAndRemovesTheEntry) {
    TempDir dir;
    const fs::path folder = dir / "config" / "autostart";
    // Only the temporary folder exists, not config/autostart beneath it, so set(true) must create
    // the folders before it writes the entry.
    const auto login_start = make_xdg_login_start(folder, "/opt/tamsel/tamsel-backup");
    EXPECT_TRUE(login_start->available());
    EXPECT_EQ(login_start->read(), std::make_pair(false, std::string()));

    login_start->set(true);
    EXPECT_EQ(read_file(folder / "tamsel-backup-tool.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Quorrin增量文件自动备份工具\n"
              "Exec=\"/opt/tamsel/tamsel-backup\"" + FLAGS + "\n"
              "Icon=tamsel-backup\n"
              "Terminal=false\n");
    // read returns the Exec value as the command, quoted path plus flags, rather than the whole
    // file.
    EXPECT_EQ(login_start->read(), std::make_pair(true, "\"/opt/tamsel/tamsel-backup\"" + FLAGS));

    login_start->set(false);
    EXPECT_FALSE(fs::exists(folder / "tamsel-backup-tool.desktop"));
    // Removing an entry that is already gone must not throw.
    EXPECT_NO_THROW(login_start->set(false));
    EXPECT_EQ(login_start->read(), std::make_pair(false, std::string()));
}

TEST(XdgLoginStart, QuotesAnAwkwardPathForTheExecKey) {
    TempDir dir;
    // The path holds a blank, a double quote and a dollar sign, each of which Exec quoting has to
    // handle.
    const auto login_start = make_xdg_login_start(dir.path(), "/home/a b/x\"y$z/tool");
    login_start->set(true);
    // Exec quoting escapes '"' and '$' with a backslash; the file doubles that backslash again.
    EXPECT_NE(read_file(dir / "tamsel-backup-tool.desktop").find("Exec=\"/home/a b/x\\\\\"y\\\\$z/tool\"" + FLAGS + "\n"),
              std::string::npos);
    // read undoes the file-level escaping once, so the command keeps a single backslash before '"'
    // and '$'. For example, x"y is written as x\\"y and read back as x\"y.
    EXPECT_EQ(login_start->read(), std::make_pair(true, "\"/home/a b/x\\\"y\\$z/tool\"" + FLAGS));
}

// A directory sitting at the entry's file name makes both writing and removing throw
// runtime_error, while read still reports off rather than throwing.
TEST(XdgLoginStart, AFolderInTheWayOfTheEntryFailsToWrite) {
    TempDir dir;
    fs::create_directories(dir / "tamsel-backup-tool.desktop" / "inside");
    const auto login_start = make_xdg_login_start(dir.path(), "/opt/tool");
    EXPECT_THROW(login_start->set(true), std::runtime_error);
    EXPECT_THROW(login_start->set(false), std::runtime_error);
    EXPECT_EQ(login_start->read(), std::make_pair(false, std::string()));
}

// One quoting case: the gtest case name, the raw argument and its expected Exec form.
struct QuoteCase {
    const char* name;
    const char* argument;
    const char* quoted;
};

class ExecQuoting : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(ExecQuoting, QuotesOneArgument) {
    EXPECT_EQ(quote_exec_argument(GetParam().argument), GetParam().quoted);
}

// The cases cover the Exec quoting rules. The argument is always wrapped in double quotes; '"',
// '`', '$' and '\' each get a backslash; '%' is doubled because a single one starts a field code;
// non-ASCII text and single quotes pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ExecQuoting,
                         ::testing::Values(QuoteCase{"Plain", "/usr/bin/tool", R"("/usr/bin/tool")"},
                                           QuoteCase{"Blank", "/a b/c", R"("/a b/c")"},
                                           QuoteCase{"DoubleQuote", R"(/a"b)", R"("/a\"b")"},
                                           QuoteCase{"BacktickAndDollar", "/a`b$c", R"("/a\`b\$c")"},
                                           QuoteCase{"Backslash", R"(/a\b)", R"("/a\\b")"},
                                           QuoteCase{"Percent", "/100%/x", R"("/100%%/x")"},
                                           QuoteCase{"ChineseAndSingleQuotes", "/备份/'单引号'", R"("/备份/'单引号'")"}),
                         [](const auto& info) { return std::string(info.param.name); });

// desktop_icon_value gives the theme name for an installed binary, and also for a build tree whose
// icon has not been drawn yet. Once the png exists under build/share/icons, it gives that file's
// absolute path.
TEST(DesktopIcon, ThemeNameWhenInstalledAndTheDrawnFileInABuildTree) {
    TempDir dir;
    const fs::path icon = dir / "build" / "share" / "icons" / "hicolor" / "64x64" / "apps" / "tamsel-backup.png";
    // The usr tree holds an installed icon, so usr/bin/tamsel-backup resolves to the theme name
    // rather than a file.
    testing::make_tree(dir.path(), {{"build/bin/", ""}, {"usr/bin/", ""}, {"usr/share/icons/hicolor/64x64/apps/tamsel-backup.png", "png"}});
    EXPECT_EQ(desktop_icon_value(dir / "usr" / "bin" / "tamsel-backup"), "tamsel-backup");
    // A build tree before the icon is drawn has nothing better than the theme name.
    testing::make_tree(dir.path(), {{"build/CMakeCache.txt", ""}});
    EXPECT_EQ(desktop_icon_value(dir / "build" / "bin" / "tamsel-backup"), "tamsel-backup");
    testing::make_tree(dir.path(), {{"build/share/icons/hicolor/64x64/apps/tamsel-backup.png", "png"}});
    // The drawn icon is returned as a UTF-8 path, which is the form the Icon key expects.
    EXPECT_EQ(desktop_icon_value(dir / "build" / "bin" / "tamsel-backup"), utf8_from_path(icon));

    // The entry for the build-tree executable carries the drawn icon's path in Icon=, so the entry
    // writer takes its Icon value from desktop_icon_value.
    const auto login_start = make_xdg_login_start(dir / "autostart", utf8_from_path(dir / "build" / "bin" / "tamsel-backup"));
    login_start->set(true);
    EXPECT_NE(read_file(dir / "autostart" / "tamsel-backup-tool.desktop").find("\nIcon=" + utf8_from_path(icon) + "\n"),
              std::string::npos);
}

TEST(DesktopEntry, ReadsExecFromTheMainGroupOnly) {
    const std::string text =
        "# comment\n[Other]\nExec=wrong\n[Desktop Entry]\r\nName=x\r\nExec = \"/a\\\\$b\" --flag\\s\r\n";
    EXPECT_EQ(read_exec_value(text), "\"/a\\$b\" --flag ");
    // A main group with no Exec key yields an empty string.
    EXPECT_EQ(read_exec_value("[Desktop Entry]\nName=x\n"), "");
}

// XDG_CONFIG_HOME/autostart is used when the variable holds an absolute path. An empty or relative
// value falls back to HOME/.config/autostart.
TEST(XdgAutostartFolder, FollowsXdgConfigHomeElseTheHomeConfigFolder) {
    TempDir home;
    // HOME points at a temporary folder so the fallback path is known in advance.
    const ScopedEnv home_env("HOME", home.path().string());
    {
        const ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(xdg_autostart_folder(), fs::path("/xdg/config/autostart"));
    }
    // An empty value and a relative path are both treated as unusable.
    for (const char* unusable : {"", "relative/config"}) {
        const ScopedEnv xdg("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(xdg_autostart_folder(), home.path() / ".config" / "autostart") << unusable;
    }
}

// On an XDG desktop the platform login start writes under XDG_CONFIG_HOME/autostart, and its Exec
// names the running test binary quoted by the same rules.
TEST(PlatformLoginStart, WritesAnEntryThatRunsThisExecutable) {
    TempDir config;
    const ScopedEnv xdg("XDG_CONFIG_HOME", config.path().string());
    const auto login_start = make_platform_login_start();
    ASSERT_TRUE(login_start->available());
    login_start->set(true);
    EXPECT_TRUE(fs::exists(config / "autostart" / "tamsel-backup-tool.desktop"));
    EXPECT_EQ(login_start->read().second, quote_exec_argument(current_executable_path()) + FLAGS);
}

}  // namespace
}  // namespace tamsel
