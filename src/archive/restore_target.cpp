/*
 * Checks relative paths read from a backup before they become paths on disk, and builds the chain
 * of folders a restored file goes into. checked_components splits a "/"-separated path and refuses
 * the whole path on any rooted or escaping name before it checks a single name against what this
 * system can hold. make_folders_inside then creates those names one level at a time under a base,
 * refusing anything already there that is not a real folder.
 */
#include "archive/restore_target.h"

#include <system_error>

#include "archive/restore_names.h"
#include "common/path_text.h"
#include "common/value_error.h"

namespace fs = std::filesystem;

namespace tamsel::archive {

namespace {

bool is_drive_letter(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return name.size() >= 2 && letter(name[0]) && name[1] == ':';
}

std::vector<std::string_view> split_rel(std::string_view rel) {
    std::vector<std::string_view> names;
    // The loop runs while start is at most the size, so "a/" yields "a" and an empty name, and ""
    // yields one empty name; the check below refuses both.
    for (std::size_t start = 0; start <= rel.size();) {
        const std::size_t end = std::min(rel.find('/', start), rel.size());
        names.push_back(rel.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace

std::vector<std::string> checked_components(std::string_view rel) {
    const std::vector<std::string_view> names = split_rel(rel);
    const bool rooted = rel.starts_with('/') || rel.starts_with('\\') || is_drive_letter(rel);
    for (const std::string_view name : names) {
        if (rooted || name.empty() || name == "." || name == "..") {
            throw ValueError("路径越出了所在的文件夹（含 ..、绝对路径或盘符），已拒绝：" + std::string(rel));
        }
    }
    for (const std::string_view name : names) {
        if (name_refused_here(name)) {
            throw ValueError("这个系统不能使用名称“" + std::string(name) + "”，未恢复：" + std::string(rel));
        }
    }
    return {names.begin(), names.end()};
}

fs::path make_folders_inside(const fs::path& base, const std::vector<std::string>& folders) {
    fs::create_directories(base);
    fs::path folder = base;
    for (const std::string& name : folders) {
        folder /= path_from_utf8(name);
        std::error_code ec;
        // symlink_status does not follow a link, so a link to a folder reads as a symlink and is
        // refused rather than walked through.
        const fs::file_type type = fs::symlink_status(folder, ec).type();
        if (type == fs::file_type::not_found) {
            fs::create_directory(folder);
        } else if (type != fs::file_type::directory) {
            throw ValueError("恢复目标中的“" + utf8_from_path(folder) + "”不是文件夹（或是链接），未写入");
        }
    }
    return folder;
}

}  // namespace tamsel::archive
