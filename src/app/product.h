#pragma once

#include <string>

namespace tamsel {

inline constexpr const char* PRODUCT_NAME = "Quorrin增量文件自动备份工具";
// The publisher's web address, set at build time.
extern const char* const PUBLISHER_URL;
extern const char* const PRODUCT_VERSION;

// The text of 帮助 → 关于: the product, its version and where it comes from.
std::string about_text();

}  // namespace tamsel
