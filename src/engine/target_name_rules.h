#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tamsel {

// What a target that follows the Windows name rules can't hold: a component with \ : * ? " < > |
// or a control character, one that ends in a dot or a blank, or one over 255 UTF-16 units.
bool windows_refuses_name(std::string_view utf8_component);
bool windows_refuses_path(const std::filesystem::path& rel);

// FAT32 holds files up to 4 GiB - 1 byte.
inline constexpr std::uintmax_t FAT32_LARGEST_FILE = 0xFFFFFFFFull;

// The finished texts for what the target can't hold.
inline constexpr const char* NAME_REFUSED_TEXT =
    "备份盘的文件系统不能保存这个文件名（含 \\ : * ? \" < > | 或控制字符、以点或空格结尾，或过长）";
inline constexpr const char* FAT32_SIZE_TEXT = "备份盘是 FAT32，不能保存 4 GB 及以上的文件";
inline constexpr const char* TIMES_REFUSED_TEXT = "备份盘不能设置文件的修改时间";

// The finished text for a target's own refusal of a name or a size, or nothing for any other failure.
const char* text_of_target_refusal(const std::error_code& code);

}  // namespace tamsel
