#include <gtest/gtest.h>

#include "schedule/white_space.h"

namespace tamsel {
namespace {

TEST(TrimWhiteSpace, RemovesUnicodeBlanksAndKeepsOtherBytes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {" \t\r\n", ""},
        {"  /a b  ", "/a b"},
        {"\u3000/数据\u3000", "/数据"},
        {"\u00a0x\u2003", "x"},
        {"\xff /a \xfe", "\xff /a \xfe"},  // bytes that are not UTF-8 stay, and stop the trim
        {" \xe3\x80 ", "\xe3\x80"},        // a cut-off sequence is not white space
        {"\xc0\xa0x", "\xc0\xa0x"},        // an overlong blank is not a blank
        {"x\x80 ", "x\x80"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(trim_white_space(text), expected) << text;
}

}  // namespace
}  // namespace tamsel
