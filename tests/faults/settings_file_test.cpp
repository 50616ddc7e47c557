// A settings file that is truncated, binary, huge or nested without end. Invariants: the program
// starts (with the defaults, or with what was loaded before the fault), and the next save writes a
// file that reads back whole.
#include <fstream>
#include <functional>
#include <random>

#include "app_fakes.h"
#include "fault_fixture.h"
#include "settings/settings_document.h"

namespace fs = std::filesystem;

namespace tamsel::testing {
namespace {

// A well-formed document; the truncated case cuts it at half its length, which leaves an unclosed
// object.
const std::string VALID = R"({"src_dir": "/data", "backup_root": "/backup", "schedule": {"enabled": true}})";

// Writes 100 chunks of 1 MiB inside one string value, with src_dir before the padding and
// backup_root after it, so the file is over 100 MiB and the table still expects /data from it.
void write_huge(const fs::path& path) {
    constexpr std::size_t HUNDRED_MB = 100u << 20;
    std::ofstream out(path, std::ios::binary);
    out << R"({"src_dir": "/data", "padding": ")";
    const std::string chunk(1 << 20, 'x');
    for (std::size_t written = 0; written < HUNDRED_MB; written += chunk.size()) out << chunk;
    out << R"(", "backup_root": "/backup"})";
}

// Wraps inner in depth copies of open and close: depth 3 with "[", "", "]" gives "[[[]]]".
std::string nested(std::size_t depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

std::string random_bytes(std::size_t size) {
    // A fixed seed, so the binary case writes the same bytes on every run.
    std::mt19937 random(8);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

struct BrokenFile {
    const char* label;
    std::function<void(const fs::path&)> write;
    std::string src_after_load;  // "" is the default
};

class BrokenSettingsFile : public ::testing::TestWithParam<BrokenFile> {
protected:
    // Runs after the members are built, so tzset picks up the TZ=UTC that tz_env_ has already set.
    BrokenSettingsFile() { tzset(); }

    TempDir home_;
    ScopedEnv home_env_{"HOME", home_.path().string()};
    ScopedEnv tz_env_{"TZ", "UTC"};
    // The config path lies under the temporary home that home_env_ puts in HOME.
    AppRig rig_{home_ / ".tamsel_backup_config.json"};
};

TEST_P(BrokenSettingsFile, ProgramStartsAndTheNextSaveWritesAValidFile) {
    GetParam().write(rig_.config_path);
    App app(rig_.ports());
    // src_dir is "" where nothing could be used, or "/data" where the reader got it before the
    // fault.
    EXPECT_EQ(app.src_var.get(), GetParam().src_after_load);
    // None of these files sets the check interval, so "3" is expected in every case.
    EXPECT_EQ(app.check_interval_var.get(), "3");

    app.dst_var.set("/saved");
    app._save_config(false);
    // The save must not carry over the padding or the nesting: under 4096 bytes even after the 100
    // MiB case.
    ASSERT_LT(fs::file_size(rig_.config_path), 4096u);
    SettingsForm form;
    ASSERT_NO_THROW(read_settings_document(read_file(rig_.config_path), form));
    EXPECT_EQ(form.src_dir, GetParam().src_after_load);
    EXPECT_EQ(form.backup_root, "/saved");
}

void write_text(const fs::path& path, const std::string& text) { write_file(path, text); }

// Each case is named by its label in the test output.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenSettingsFile,
    ::testing::Values(
        BrokenFile{"truncated", [](const fs::path& p) { write_text(p, VALID.substr(0, VALID.size() / 2)); }, ""},
        BrokenFile{"cut_after_a_member", [](const fs::path& p) { write_text(p, R"({"src_dir": "/data",)"); }, ""},
        BrokenFile{"binary", [](const fs::path& p) { write_text(p, random_bytes(64 * 1024)); }, ""},
        BrokenFile{"nul_bytes", [](const fs::path& p) { write_text(p, std::string(4096, '\0')); }, ""},
        BrokenFile{"huge_100_mb", write_huge, "/data"},
        BrokenFile{"nested_arrays",
                   [](const fs::path& p) {
                       write_text(p, R"({"src_dir": "/data", "schedule": )" + nested(1'000'000, "[", "", "]") + "}");
                   },
                   ""},
        BrokenFile{"nested_objects",
                   [](const fs::path& p) {
                       write_text(p, R"({"src_dir": "/data", "x": )" + nested(200'000, R"({"a":)", "null", "}") + "}");
                   },
                   ""},
        BrokenFile{"wrong_type_part_way",
                   [](const fs::path& p) { write_text(p, R"({"src_dir": "/data", "backup_root": 5})"); }, "/data"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tamsel::testing
