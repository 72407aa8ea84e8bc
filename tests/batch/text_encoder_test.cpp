#include "batch/text_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/run_error.h"

namespace veltrane::batch {
namespace {

// The program's texts in a GBK table come out in GBK, converted once and then remembered; in
// a UTF-8 table as they are. A text GBK cannot hold stops the run rather than come out wrong.
TEST(TextEncoder, WritesTheProgramsTextsInTheTablesEncoding) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"11 除数为零", "11 \xB3\xFD\xCA\xFD\xCE\xAA\xC1\xE3"},
        {"k 列为空", "k \xC1\xD0\xCE\xAA\xBF\xD5"},
        {"6 overflow", "6 overflow"},
        {"", ""},
    };
    for (const auto& [utf8, gbk] : cases) {
        TextEncoder encoder(TextEncoding::Gbk);
        EXPECT_EQ(encoder(utf8), gbk) << utf8;
        EXPECT_EQ(encoder(utf8), gbk) << utf8 << ", the second time";
        EXPECT_EQ(TextEncoder(TextEncoding::Utf8)(utf8), utf8);
    }
    TextEncoder encoder(TextEncoding::Gbk);
    try {
        encoder("\xF0\x9F\x98\x80");
        ADD_FAILURE() << "no RunError";
    } catch (const RunError& error) {
        EXPECT_STREQ(error.what(), "无法把 “\xF0\x9F\x98\x80” 写成 GBK 编码");
    }
}

}  // namespace
}  // namespace veltrane::batch
