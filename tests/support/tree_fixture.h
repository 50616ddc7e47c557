#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tamsel::testing {

// A fresh folder under the system temp folder, removed (permissions restored) when it goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

// Writes each relative path with its content under `root`, creating folders; a key ending
// in "/" makes an empty folder.
void make_tree(const std::filesystem::path& root, const std::map<std::string, std::string>& files);

// Every file under `root` as relative path ("/"-separated) -> content.
std::map<std::string, std::string> read_tree(const std::filesystem::path& root);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& content);

// Sets a file's modification time to `seconds` since the epoch (with fraction).
void set_mtime(const std::filesystem::path& path, double seconds);

// The variable that names the user's home folder, and the UTC+8 zone without daylight
// saving in the form the C runtime reads from TZ.
#ifdef _WIN32
inline constexpr const char* HOME_VARIABLE = "USERPROFILE";
inline constexpr const char* SHANGHAI_ZONE = "CST-8";
#else
inline constexpr const char* HOME_VARIABLE = "HOME";
inline constexpr const char* SHANGHAI_ZONE = "Asia/Shanghai";
#endif

// Sets an environment variable for the scope, restoring the previous value afterwards.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    bool had_old_ = false;
    std::string old_;
};

}  // namespace tamsel::testing
