// Characters written in UTF-8 and read back one at a time.
#include "runtime/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane::runtime {
namespace {

struct Encoding {
    char32_t codePoint;
    std::string utf8;
};

// The first and last character of each length, and characters the tables and sheets hold.
const Encoding kEncodings[] = {
    {U'\0', std::string(1, '\0')},
    {U'Q', "Q"},
    {0x7F, "\x7F"},
    {0x80, "\xC2\x80"},
    {U'°', "\xC2\xB0"},
    {0x7FF, "\xDF\xBF"},
    {0x800, "\xE0\xA0\x80"},
    {U'坝', "\xE5\x9D\x9D"},
    {0xD7FF, "\xED\x9F\xBF"},  // just below the surrogates
    {0xE000, "\xEE\x80\x80"},  // just above them
    {0x20AC, "\xE2\x82\xAC"},  // the euro sign, GBK's 0x80
    {0xFFFD, "\xEF\xBF\xBD"},
    {0xFFFF, "\xEF\xBF\xBF"},
    {0x10000, "\xF0\x90\x80\x80"},
    {0x20000, "\xF0\xA0\x80\x80"},  // first of the rarer ideographs
    {0x10FFFF, "\xF4\x8F\xBF\xBF"},
};

TEST(AppendUtf8, WritesEachLength) {
    for (const Encoding& e : kEncodings) {
        std::string out = "m";
        appendUtf8(e.codePoint, out);
        EXPECT_EQ(out, "m" + e.utf8) << std::hex << static_cast<unsigned>(e.codePoint);
    }
}

TEST(AppendUtf8, ReadsBackAsTheSameCharacter) {
    for (const Encoding& e : kEncodings) {
        std::string out;
        appendUtf8(e.codePoint, out);
        out += "x";  // what follows is not part of the character
        const Utf8Character read = firstUtf8Character(out);
        EXPECT_EQ(read.codePoint, e.codePoint) << std::hex << static_cast<unsigned>(e.codePoint);
        EXPECT_EQ(read.length, e.utf8.size()) << std::hex << static_cast<unsigned>(e.codePoint);
    }
}

}  // namespace
}  // namespace veltrane::runtime
