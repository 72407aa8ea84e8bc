#include "files/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrane::files {
namespace {

using namespace std::string_literals;

struct Lengths {
    const char* what;
    std::string text;
    std::size_t utf8;
    std::size_t gbk;
};

TEST(TextEncoding, MeasuresWellFormedText) {
    const std::vector<Lengths> cases = {
        {"ASCII", "H1,x\t\r\n", 7, 7},
        {"empty", "", 0, 0},
        {"a zero byte", "ab\0c"s, 2, 2},
        {"UTF-8 坝", "x\xE5\x9D\x9D", 4, 3},  // the last byte alone: a GBK lead without its trail
        {"GBK 坝", "x\xB0\xD3", 1, 3},
        {"GBK euro sign", "\x80", 0, 1},
        {"0xFF", "a\xFF", 1, 1},
        {"GBK lead before a comma", "\xB0,", 0, 0},
        {"GBK lead before 0x7F", "\xB0\x7F", 0, 0},
        {"UTF-8 overlong slash", "\xC0\xAF", 0, 2},
        {"UTF-8 surrogate", "\xED\xA0\x80", 0, 3},
        {"UTF-8 beyond U+10FFFF", "\xF4\x90\x80\x80", 0, 4},
        {"UTF-8 four bytes", "\xF0\x9F\x98\x80", 4, 4},
        {"UTF-8 cut short", "a\xE5\x9D", 1, 3},
        {"UTF-8 continuation alone", "\x80", 0, 1},
    };
    for (const Lengths& c : cases) {
        EXPECT_EQ(utf8Length(c.text), c.utf8) << c.what;
        EXPECT_EQ(gbkLength(c.text), c.gbk) << c.what;
    }
}

TEST(TextEncoding, GuessesFromTheFirstBytes) {
    const std::vector<std::pair<std::string, TextEncoding>> cases = {
        {"H1,H2\n", TextEncoding::Utf8},
        {"", TextEncoding::Utf8},
        {"土石坝,1\n", TextEncoding::Utf8},  // also well-formed GBK, as UTF-8 Chinese mostly is
        {"\xCD\xC1\xCA\xAF\xB0\xD3,1\n", TextEncoding::Gbk},
        // Neither: the one that reads further, so that the reader names the line where it stops.
        {"\xCD\xC1\xCA\xAF\xB0\xD3\n\xE2\x82\xAC\n", TextEncoding::Gbk},
        {"\xE2\x82\xAC\n\xCD\xC1\xCA\xAF\xB0\xD3\n", TextEncoding::Utf8},
        {"caf\xE9,1\n", TextEncoding::Utf8},
    };
    for (const auto& [text, encoding] : cases) EXPECT_EQ(guessEncoding(text), encoding) << text;
}

// The conversion is the platform's own (iconv, or code page 936 on Windows); both must give
// these bytes for every text the program writes into a table.
TEST(TextEncoding, WritesTheProgramsTextsInGbk) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"11 除数为零", "11 \xB3\xFD\xCA\xFD\xCE\xAA\xC1\xE3"},
        {"6 溢出", "6 \xD2\xE7\xB3\xF6"},
        {"5 无效的过程调用或参数",
         "5 \xCE\xDE\xD0\xA7\xB5\xC4\xB9\xFD\xB3\xCC\xB5\xF7\xD3\xC3\xBB\xF2\xB2\xCE\xCA\xFD"},
        {"m1 列不是数字", "m1 \xC1\xD0\xB2\xBB\xCA\xC7\xCA\xFD\xD7\xD6"},
        {"k 列为空", "k \xC1\xD0\xCE\xAA\xBF\xD5"},
        {"k 列：6 溢出",
         "k \xC1\xD0\xA3\xBA"
         "6 \xD2\xE7\xB3\xF6"},
        {"€", "\x80"},
        {"", ""},
    };
    for (const auto& [utf8, gbk] : cases) {
        EXPECT_EQ(gbkFromUtf8(utf8), gbk) << utf8;
        EXPECT_EQ(utf8FromGbk(gbk), utf8) << utf8;
    }
    // Outside GBK: refused, not written as a question mark.
    for (const char* utf8 : {"\xF0\x9F\x98\x80", "\xE5\x9D", "\xC3\xBF"})
        EXPECT_EQ(gbkFromUtf8(utf8), std::nullopt) << utf8;
}

TEST(TextEncoding, ReadsGbkWholeWithOneReplacementForEachCharacterItLacks) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // The euro sign takes three bytes for one: a label of them is three times as long.
        {"\xB0\xD3\x80\x80\x80\x80\x80", "坝€€€€€"},
        {"\xB0\xD3\xB0,\xB0\xD3", "坝\uFFFD,坝"},
        {"\xB0,", "\uFFFD,"},  // a lead byte without its trail
        {"\xB0", "\uFFFD"},
    };
    for (const auto& [gbk, utf8] : cases) EXPECT_EQ(utf8FromGbk(gbk), utf8) << gbk;
#ifndef _WIN32
    // iconv leaves A2A0 unassigned; Windows' own table gives every pair a character, this
    // one a private-use one.
    EXPECT_EQ(utf8FromGbk("\xB0\xD3\xA2\xA0\xB0\xD3"), "坝\uFFFD坝");
#endif
}

}  // namespace
}  // namespace veltrane::files
