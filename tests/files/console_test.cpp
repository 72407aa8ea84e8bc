// Text for a Windows console reaches it as UTF-16 through the wide-character interface, here
// captured where the program calls WriteConsoleW: whole characters, whatever the encoding they
// came in and however the writes cut them.

#include "files/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrane::files {
namespace {

class Console : public ::testing::Test {
protected:
    ConsoleSink sink{[this](std::wstring_view text) {
                         calls.emplace_back(text);
                         return accepts;
                     },
                     "标准错误"};
    std::vector<std::wstring> calls;
    bool accepts = true;

    std::wstring shown() const {
        std::wstring all;
        for (const std::wstring& call : calls) all += call;
        return all;
    }
};

TEST_F(Console, ShowsUtf8TextAsWideCharacters) {
    ASSERT_TRUE(sink.write("veltrane-batch: 找不到输入文件 工况.csv\n").ok());
    EXPECT_EQ(calls, std::vector<std::wstring>{L"veltrane-batch: 找不到输入文件 工况.csv\n"});
}

// The table's own text, GBK from a Chinese spreadsheet, reads right on the console too.
TEST_F(Console, ShowsGbkTextWhenToldSo) {
    sink.textEncoding(TextEncoding::Gbk);
    ASSERT_TRUE(sink.write("\xCD\xC1\xCA\xAF\xB0\xD3\xBC\xD7,11 \xB3\xFD\xCA\xFD\xCE\xAA\xC1\xE3\r\n").ok());
    EXPECT_EQ(shown(), L"土石坝甲,11 除数为零\r\n");
}

// A character cut by the end of one write is shown whole with the next one: no piece handed
// to the console holds half a character.
TEST_F(Console, KeepsACharacterCutBetweenWritesWhole) {
    const std::vector<std::pair<TextEncoding, std::string>> texts = {
        {TextEncoding::Utf8, "坝𝑄\n"},                    // three and four bytes
        {TextEncoding::Gbk, "\xB0\xD3\xD2\xD2\x41\r\n"},  // 坝乙A
    };
    const std::vector<std::wstring> expected = {L"坝𝑄\n", L"坝乙A\r\n"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        calls.clear();
        sink.textEncoding(texts[i].first);
        for (char byte : texts[i].second) ASSERT_TRUE(sink.write(std::string(1, byte)).ok());
        EXPECT_EQ(shown(), expected[i]);
        for (const std::wstring& call : calls) EXPECT_EQ(call.find(L'\uFFFD'), std::wstring::npos);
    }
}

// A flush shows what is left of a cut character as a replacement, and nothing is held after it.
TEST_F(Console, FlushShowsACutCharacterAsItIs) {
    ASSERT_TRUE(sink.write("Q \xE5\x9D").ok());
    EXPECT_EQ(shown(), L"Q ");
    ASSERT_TRUE(sink.flush().ok());
    EXPECT_EQ(shown(), L"Q \uFFFD");
    ASSERT_TRUE(sink.write("\n").ok());
    EXPECT_EQ(shown(), L"Q \uFFFD\n");
}

// A long text goes in pieces a console of any age takes, never splitting a character that
// needs two UTF-16 units.
TEST_F(Console, HandsALongTextOverInPiecesOfWholeCharacters) {
    std::string text(8191, 'x');
    text += "𝑄";  // its two units straddle the 8192nd place
    for (int i = 0; i < 3000; ++i) text += "坝";
    ASSERT_TRUE(sink.write(text).ok());
    ASSERT_GE(calls.size(), 2u);
    std::wstring expected(8191, L'x');
    expected += L"𝑄";
    expected += std::wstring(3000, L'坝');
    EXPECT_EQ(shown(), expected);
    for (const std::wstring& call : calls) {
        EXPECT_LE(call.size(), 8192u);
        EXPECT_FALSE(call.back() >= 0xD800 && call.back() <= 0xDBFF) << "a character cut in two";
    }
}

TEST_F(Console, ReportsAConsoleThatTakesNothing) {
    accepts = false;
    const Status written = sink.write("计算\n");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().failure, FileFailure::streamWriteFailed);
    EXPECT_EQ(written.error().name, "标准错误");
}

}  // namespace
}  // namespace veltrane::files
