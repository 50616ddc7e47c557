/*
 * Replaces a file in one step. Content goes into a freshly created temporary beside the target, is
 * flushed, synced to disk and closed, and only then is renamed over the target. Any failure along
 * the way removes the temporary and throws a runtime_error naming the target path.
 */
#include "settings/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "common/path_text.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tamsel {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const fs::path& path) {
    throw std::runtime_error("无法写入文件：" + utf8_from_path(path));
}

// The x in wbx makes opening fail when the name already exists, and errno then reports EEXIST.
std::FILE* open_new(const fs::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

bool sync_to_disk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// A fresh file beside `path` under a name of its own, opened exclusively so a
// leftover from an earlier crash is never reused.
std::pair<fs::path, std::FILE*> open_temporary_beside(const fs::path& path) {
    std::random_device random;
    // Up to 16 random names are tried; only a clash with an existing name is retried, and any
    // other open failure gives up at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path candidate = path;
        candidate += ".tmp-" + std::to_string(random());
        if (std::FILE* file = open_new(candidate)) return {candidate, file};
        if (errno != EEXIST) break;
    }
    fail(path);
}

bool write_and_close(std::FILE* file, std::string_view content) {
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // The sync is skipped when the write fell short, but the file is still closed in every case.
    const bool synced = written && sync_to_disk(file);
    const bool closed = std::fclose(file) == 0;
    return written && synced && closed;
}

}  // namespace

void write_file_atomically(const fs::path& path, std::string_view content) {
    const auto [temporary, file] = open_temporary_beside(path);
    std::error_code error;
    const bool written = write_and_close(file, content);
    if (written) fs::rename(temporary, path, error);
    if (!written || error) {
        std::error_code ignored;
        // Removal errors are ignored, so the thrown error always reports the target rather than
        // the cleanup.
        fs::remove(temporary, ignored);
        fail(path);
    }
}

}  // namespace tamsel
