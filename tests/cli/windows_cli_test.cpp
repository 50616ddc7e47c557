// The Windows program end to end: Chinese folder names on the command line reach the
// engine intact, and the run log it writes has CR LF line ends.
#include <gtest/gtest.h>

#include <windows.h>

#include "common/path_text.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;

namespace {

std::wstring quoted(const fs::path& path) { return L"\"" + path.native() + L"\""; }

// Runs the program with this command line to its end; returns its exit code.
DWORD run_cli(const std::wstring& arguments) {
    std::wstring command_line = quoted(path_from_utf8(TAMSEL_CLI_PATH)) + L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "the program could not be started";
        return 1000;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1000;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

TEST(WindowsCli, BacksUpChineseFoldersNamedOnTheCommandLine) {
    TempDir tmp;
    const fs::path src = tmp.path() / path_from_utf8("源 文件夹");
    const fs::path dst = tmp.path() / path_from_utf8("备份");
    const fs::path log = dst / "logs" / path_from_utf8("日志.log");
    make_tree(src, {{"照片/假期.jpg", "picture"}, {"说明.txt", "readme"}});

    const DWORD code = run_cli(L"--src " + quoted(src) + L" --dst " + quoted(dst) + L" --quiet --log-file " +
                               quoted(log));

    EXPECT_EQ(code, 0u);
    EXPECT_EQ(read_tree(dst / "mirror"), read_tree(src));
    const std::string text = read_file(log);
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a line ends without CR at byte " << at;
    }
    EXPECT_NE(text.find(utf8_from_path(src)), std::string::npos);
}

}  // namespace
