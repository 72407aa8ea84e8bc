// The program on a Windows console: its help, its messages, its progress bar and rows shown
// there arrive as the right wide text, captured where WriteConsoleW would take them; the
// result file keeps the table's encoding all the same.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/program.h"
#include "files/console.h"
#include "files/memory_streams.h"
#include "tests/batch/program_fixture.h"

namespace veltrane::batch {
namespace {

// A GBK table as a Chinese spreadsheet saves it: one dam that computes, one that fails.
const std::string kGbkTable =
    "\xB9\xA4\xBF\xF6,H1,H2,Hd,m1,m2,h,m,b,k,L\r\n"                       // 工况
    "\xCD\xC1\xCA\xAF\xB0\xD3\xBC\xD7,30,5,33,3,2.5,8,1.5,2,100,200\r\n"  // 土石坝甲
    "\xB0\xD3\xD2\xD2,30,5,33,-0.5,2.5,8,1.5,2,100,200\r\n";              // 坝乙
const std::wstring kSummary = L"veltrane-batch: 共 2 个工况，算出 1 个，出错 1 个（原因见 error 列）\n";

class OnAConsole : public testing::ProgramFixture {
protected:
    // Both standard streams on consoles, as in a command prompt.
    int runOnConsoles(const std::vector<std::string>& arguments, bool errorIsConsole, bool outputIsConsole) {
        files::MemorySource input("");
        shownOutput.clear();
        shownError.clear();
        files::ConsoleSink outputConsole(capture(shownOutput), "标准输出");
        files::ConsoleSink errorConsole(capture(shownError), "标准错误");
        files::ByteSink& out = outputIsConsole ? static_cast<files::ByteSink&>(outputConsole) : output;
        files::ByteSink& err = errorIsConsole ? static_cast<files::ByteSink&>(errorConsole) : error;
        return runProgram(arguments, {input, out, err, errorIsConsole, outputIsConsole});
    }

    static files::ConsoleSink::WideWriter capture(std::wstring& into) {
        return [&into](std::wstring_view text) {
            into += text;
            return true;
        };
    }

    std::wstring shownOutput;
    std::wstring shownError;
};

TEST_F(OnAConsole, HelpReadsInChinese) {
    ASSERT_EQ(runOnConsoles({"--help"}, true, true), kAllRowsComputed);
    EXPECT_TRUE(shownOutput.starts_with(L"用法：veltrane-batch [输入文件] [-o 输出文件]")) << shownOutput.substr(0, 40);
    EXPECT_NE(shownOutput.find(L"OUTPUT 是设备（如 NUL）时直接写进去。"), std::wstring::npos);
    EXPECT_NE(shownOutput.find(L"    b   坝顶宽度（m）"), std::wstring::npos);
    EXPECT_EQ(shownOutput.find(L'\uFFFD'), std::wstring::npos);
    EXPECT_EQ(shownError, L"");
}

// The rows of a GBK table shown on the console read as the table does in the spreadsheet;
// the summary follows on the console of standard error.
TEST_F(OnAConsole, ShowsTheRowsOfAGbkTableAndTheSummary) {
    const std::string table = kGbkTable;
    ASSERT_EQ(runOnConsoles({file("工况.csv", &table)}, true, true), kSomeRowsFailed);
    EXPECT_NE(shownOutput.find(L"工况,H1,H2,Hd,m1,m2,h,m,b,k,L,Lb,dL,Le,a0,Q,error\r\n"), std::wstring::npos);
    EXPECT_NE(shownOutput.find(L"土石坝甲,30,5,33,3,2.5,8,1.5,2,100,200,69,"), std::wstring::npos);
    EXPECT_NE(shownOutput.find(L"坝乙,30,5,33,-0.5,2.5,8,1.5,2,100,200,,,,,,11 除数为零\r\n"), std::wstring::npos);
    EXPECT_EQ(shownError, kSummary);
}

// Rows to a file: the bar and the summary on the console, the file in the table's own GBK.
TEST_F(OnAConsole, DrawsTheBarThereAndKeepsTheFileInTheTablesEncoding) {
    const std::string table = kGbkTable;
    const std::string result = file("结果.csv");
    ASSERT_EQ(runOnConsoles({file("工况.csv", &table), "-o", result}, true, false), kSomeRowsFailed);
    EXPECT_NE(shownError.find(L"] 100%  2 行  "), std::wstring::npos) << shownError.size();
    EXPECT_NE(shownError.find(L" 行/秒 \n"), std::wstring::npos);
    EXPECT_TRUE(shownError.ends_with(kSummary));
    const std::string written = contents(result);
    EXPECT_TRUE(written.starts_with("\xB9\xA4\xBF\xF6,H1,")) << written.substr(0, 20);
    EXPECT_TRUE(written.ends_with(",,,,,,11 \xB3\xFD\xCA\xFD\xCE\xAA\xC1\xE3\r\n"));
    EXPECT_EQ(shownOutput, L"");
}

// Messages of a run that stops read as Chinese too.
TEST_F(OnAConsole, SaysWhyARunStopped) {
    EXPECT_EQ(runOnConsoles({"--encoding", "big5"}, true, true), kRunFailed);
    EXPECT_EQ(shownError, L"veltrane-batch: --encoding 只认 utf-8 或 gbk，而不是 “big5”（用 --help 查看用法）\n");
}

}  // namespace
}  // namespace veltrane::batch
