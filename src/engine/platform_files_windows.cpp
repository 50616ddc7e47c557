#include <windows.h>

#include <cstdint>
#include <system_error>

#include "common/value_error.h"
#include "engine/platform_files.h"
#include "engine/target_name_rules.h"
#include "engine/windows_long_path.h"

namespace tamsel::platform {

namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(static_cast<int>(GetLastError()), std::system_category()));
}

// Closes the handle on every way out of the copy.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (is_open()) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// CopyFileExW keeps the modification time and the attributes; the access time is set
// again by hand so the copy carries both times of the source, as on POSIX.
void copy_access_and_write_times(const WIN32_FILE_ATTRIBUTE_DATA& source, const std::wstring& dst,
                                 const std::filesystem::path& dst_path) {
    const FileHandle out(CreateFileW(dst.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.is_open()) fail("cannot open the copy to set its times", dst_path);
    if (!SetFileTime(out.get(), nullptr, &source.ftLastAccessTime, &source.ftLastWriteTime)) {
        throw ValueError(TIMES_REFUSED_TEXT);
    }
}

// CopyFileExW's report after each chunk: a stop cancels the copy, and the bytes done are
// passed on every 8 MiB.
struct CopyProgress {
    CopyContext* context;
    std::uint64_t reported = 0;
    bool stopped = false;
};

DWORD CALLBACK on_copy_progress(LARGE_INTEGER total, LARGE_INTEGER done, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD,
                                HANDLE, HANDLE, LPVOID data) {
    auto* progress = static_cast<CopyProgress*>(data);
    try {
        const auto done_bytes = static_cast<std::uint64_t>(done.QuadPart);
        const auto size = static_cast<std::uint64_t>(total.QuadPart);
        if (done_bytes < size && done_bytes - progress->reported >= CopyContext::BLOCK_BYTES) {
            progress->reported = done_bytes;
            progress->context->after_block(done_bytes, size);
        } else {
            progress->context->check_stop();
        }
    } catch (const CopyStopped&) {
        progress->stopped = true;
        return PROGRESS_CANCEL;
    }
    return PROGRESS_CONTINUE;
}

}  // namespace

void copy_to_new_file(const std::filesystem::path& src, const std::filesystem::path& dst, CopyContext* context) {
    const std::wstring from = extended_length_path(src);
    const std::wstring to = extended_length_path(dst);
    WIN32_FILE_ATTRIBUTE_DATA source{};
    if (!GetFileAttributesExW(from.c_str(), GetFileExInfoStandard, &source)) {
        fail("cannot read the metadata of the source file", src);
    }
    if (source.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        throw std::filesystem::filesystem_error("cannot copy a folder as a file", src,
                                                std::make_error_code(std::errc::is_a_directory));
    }
    // Fails with ERROR_FILE_EXISTS when `dst` is taken, which the caller retries under another name.
    if (context != nullptr) context->check_stop();
    CopyProgress progress{context};
    const LPPROGRESS_ROUTINE report = context != nullptr ? on_copy_progress : nullptr;
    if (!CopyFileExW(from.c_str(), to.c_str(), report, &progress, nullptr, COPY_FILE_FAIL_IF_EXISTS)) {
        if (progress.stopped) throw CopyStopped();
        fail("cannot copy the file", dst);
    }
    copy_access_and_write_times(source, to, dst);
}

namespace {

bool means_absent(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_NOT_READY:
            return true;
        default:
            return false;
    }
}

// FILETIME counts 100 ns steps from 1601; the change test wants whole seconds from 1970,
// cut toward zero.
std::int64_t whole_seconds_since_epoch(const FILETIME& time) {
    constexpr std::int64_t TICKS_PER_SECOND = 10000000;
    constexpr std::int64_t EPOCH_IN_TICKS = 116444736000000000LL;
    const auto ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                                 time.dwLowDateTime);
    return (ticks - EPOCH_IN_TICKS) / TICKS_PER_SECOND;
}

std::uintmax_t size_of(DWORD high, DWORD low) { return (static_cast<std::uintmax_t>(high) << 32) | low; }

// Opening a path follows its links, which the attribute read does not.
bool read_through_links(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    const FileHandle handle(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return handle.is_open() && GetFileInformationByHandle(handle.get(), &info);
}

PathLookup lookup_of(DWORD attributes, const FILETIME& written, DWORD size_high, DWORD size_low) {
    PathLookup found{true, std::nullopt};
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        found.stamp = FileStamp{whole_seconds_since_epoch(written), size_of(size_high, size_low)};
    }
    return found;
}

}  // namespace

PathLookup look_up_path(const std::filesystem::path& path, std::error_code& ec) {
    ec.clear();
    const std::wstring extended = extended_length_path(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    DWORD error = ERROR_SUCCESS;
    if (GetFileAttributesExW(extended.c_str(), GetFileExInfoStandard, &data)) {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            return lookup_of(data.dwFileAttributes, data.ftLastWriteTime, data.nFileSizeHigh, data.nFileSizeLow);
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (read_through_links(extended, info)) {
            return lookup_of(info.dwFileAttributes, info.ftLastWriteTime, info.nFileSizeHigh, info.nFileSizeLow);
        }
        error = GetLastError();  // a link whose target is gone counts as absent, as on POSIX
    } else {
        error = GetLastError();
    }
    if (!means_absent(error)) ec.assign(static_cast<int>(error), std::system_category());
    return {};
}

// Each lookup goes by the whole extended-length path; Windows has no lookup relative to
// an open folder handle in its documented API.
struct FolderLookup::OpenFolder {};

FolderLookup::FolderLookup() = default;
FolderLookup::~FolderLookup() = default;

PathLookup FolderLookup::look_up(const std::filesystem::path& folder, const std::filesystem::path::string_type& name,
                                 std::error_code& ec) {
    return look_up_path(folder / name, ec);
}

namespace {

// Closes the search on every way out of the listing.
class FolderSearch {
public:
    FolderSearch(const std::wstring& pattern, WIN32_FIND_DATAW& data)
        : handle_(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH)) {}
    ~FolderSearch() {
        if (is_open()) FindClose(handle_);
    }
    FolderSearch(const FolderSearch&) = delete;
    FolderSearch& operator=(const FolderSearch&) = delete;
    bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

bool is_dot_or_dot_dot(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

EntryKind kind_of(const std::wstring& folder, const WIN32_FIND_DATAW& entry) {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return EntryKind::file;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return EntryKind::folder;
    BY_HANDLE_FILE_INFORMATION target{};
    const bool to_folder = read_through_links(folder + L"\\" + entry.cFileName, target) &&
                           (target.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return to_folder ? EntryKind::link_to_folder : EntryKind::file;
}

}  // namespace

HeldFolder::~HeldFolder() = default;

bool list_folder(const std::filesystem::path& folder, const FolderEntryVisitor& visit, const HeldFolder&,
                 HeldFolder&) {
    return list_folder(folder, visit);
}

// Through the extended-length form, so folders deeper than 260 characters are listed too
// (the C runtime's own folder listing stops there).
bool list_folder(const std::filesystem::path& folder, const FolderEntryVisitor& visit) {
    std::wstring extended = extended_length_path(folder);
    while (extended.size() > 4 && extended.back() == L'\\') extended.pop_back();
    WIN32_FIND_DATAW entry{};
    const FolderSearch search(extended + L"\\*", entry);
    if (!search.is_open()) return false;
    std::wstring name;
    do {
        if (is_dot_or_dot_dot(entry.cFileName)) continue;
        name.assign(entry.cFileName);
        visit(name, kind_of(extended, entry));
    } while (FindNextFileW(search.get(), &entry));
    return true;
}

namespace {

// The root folder may come written as "/" or "\\"; Windows takes both as one separator.
std::wstring with_backslashes(std::wstring text) {
    for (wchar_t& c : text) {
        if (c == L'/') c = L'\\';
    }
    return text;
}

}  // namespace

// Windows has no nameless files; copies go under a temporary name.
bool copy_to_new_file_unnamed_first(const std::filesystem::path&, const std::filesystem::path&, CopyContext*) {
    return false;
}

void mark_hidden(const std::filesystem::path& path) noexcept {
    const std::wstring wide = extended_length_path(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
}

bool same_path_component(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::wstring left = with_backslashes(a.native());
    const std::wstring right = with_backslashes(b.native());
    return CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                                static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace tamsel::platform
