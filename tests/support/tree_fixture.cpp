/*
 * Builds and inspects file trees on disk for tests: TempDir makes a uniquely named folder and
 * tears it down even after tests strip permissions, make_tree and read_tree turn a map of relative
 * paths to contents into files and back, and set_mtime and ScopedEnv change a file's timestamp or
 * an environment variable through platform calls. Paths given as std::string are read as UTF-8 on
 * every platform, so fixtures with non-ASCII names mean the same thing on Windows and elsewhere.
 */
#include "tree_fixture.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#endif

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace tamsel::testing {

TempDir::TempDir() {
    std::random_device rd;
    // Up to 100 random names are tried; create_directory returns false when the name already
    // exists, so a clash just moves on to the next draw, and the constructor throws only if all
    // 100 clash.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("tamsel-test-" + std::to_string(rd()));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("could not create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may have taken permissions away; give them back so everything can go.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Symlinked folders are left alone so permissions outside the temp folder are not touched.
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void write_file(const fs::path& path, const std::string& content) {
    // Missing parent folders are made first, so a deep path needs no separate setup.
    fs::create_directories(path.parent_path());
    // Binary and truncating, so the file holds exactly `content`, with no newline translation and
    // nothing left of earlier contents.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    out << content;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream buffer;
    // Streams the whole file into the string; an empty file gives an empty string.
    buffer << in.rdbuf();
    return buffer.str();
}

namespace {

// Fixture text is UTF-8; a plain std::string would be read in the Windows code page.
fs::path path_of(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string text_of(const std::u8string& utf8) { return std::string(utf8.begin(), utf8.end()); }

}  // namespace

void make_tree(const fs::path& root, const std::map<std::string, std::string>& files) {
    fs::create_directories(root);
    for (const auto& [rel, content] : files) {
        // A key such as "empty/" makes only the folder and its content is ignored; any other key
        // is a file whose parents write_file creates.
        if (!rel.empty() && rel.back() == '/') {
            fs::create_directories(root / path_of(rel));
        } else {
            write_file(root / path_of(rel), content);
        }
    }
}

std::map<std::string, std::string> read_tree(const fs::path& root) {
    std::map<std::string, std::string> result;
    // A missing root reads as an empty map rather than an error.
    if (!fs::is_directory(root)) return result;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Only regular files are listed, so empty folders made by make_tree do not appear; keys
        // use '/' on every platform through generic_u8string.
        if (entry.is_regular_file()) {
            result[text_of(fs::relative(entry.path(), root).generic_u8string())] = read_file(entry.path());
        }
    }
    return result;
}

#ifdef _WIN32

namespace {

std::wstring wide(const std::string& utf8) { return path_of(utf8).wstring(); }

}  // namespace

// FILETIME counts 100 ns steps from 1601; the library's own setter would drop the fraction.
void set_mtime(const fs::path& path, double seconds) {
    constexpr double TICKS_PER_SECOND = 1e7;
    constexpr unsigned long long EPOCH_IN_TICKS = 116444736000000000ULL;
    // Rounds to the nearest 100 ns tick and adds the epoch offset, so 1.5 seconds becomes the
    // offset plus 15000000 ticks; the sum is then split into the low and high 32 bits.
    const auto ticks = EPOCH_IN_TICKS + static_cast<unsigned long long>(std::llround(seconds * TICKS_PER_SECOND));
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as well as a file.
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // Access and write times are both set while the creation time, passed as null, stays as it is;
    // the handle is closed before any throw.
    const bool set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, &time, &time);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!set) throw std::runtime_error("cannot set the modification time of " + path.string());
}

// The wide environment is the one the programs read; UTF-8 values keep Chinese folder names.
ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const wchar_t* old = _wgetenv(wide(name_).c_str())) {
        had_old_ = true;
        // The old value is kept as UTF-8 so the destructor can restore it through the same wide
        // conversion.
        old_ = text_of(fs::path(old).u8string());
    }
    _wputenv_s(wide(name_).c_str(), wide(value).c_str());
}

// With no earlier value the empty string is written, which for _wputenv_s removes the variable.
ScopedEnv::~ScopedEnv() { _wputenv_s(wide(name_).c_str(), had_old_ ? wide(old_).c_str() : L""); }

#else

void set_mtime(const fs::path& path, double seconds) {
    struct timespec times[2];
    const double whole = std::floor(seconds);
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(whole);
    // The fraction becomes nanoseconds, truncated: 1.5 gives 1 second and 500000000 ns.
    times[0].tv_nsec = times[1].tv_nsec = static_cast<long>((seconds - whole) * 1e9);
    // Flags 0 follows a symbolic link, and both access and modification times take the same value.
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        throw std::runtime_error("cannot set the modification time of " + path.string());
    }
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
        had_old_ = true;
        old_ = old;
    }
    // The last argument 1 overwrites any value already there.
    setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (had_old_) {
        setenv(name_.c_str(), old_.c_str(), 1);
    } else {
        // The variable did not exist before, so it is removed rather than left set to empty.
        unsetenv(name_.c_str());
    }
}

#endif

}  // namespace tamsel::testing
