// veltrane-batch in a console window of its own, as Explorer opens one for a table dropped
// onto the program: the results go beside the table, the window says how it went and waits
// for a key, asking first before it replaces anything. The keys come from a script here.

#include "batch/own_console.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "batch/table_beside.h"
#include "files/memory_streams.h"
#include "tests/batch/program_fixture.h"

namespace veltrane::batch {
namespace {

using testing::kResult;
using testing::kTable;

class OwnConsole : public testing::ProgramFixture {
protected:
    int runWithKeys(const std::vector<std::string>& arguments, std::deque<char> keys) {
        files::MemorySource input("");
        output.text.clear();
        error.text.clear();
        keysLeft = keys.size();
        const int status = runInOwnConsole(arguments, {input, output, error, true, true}, [&] {
            if (keys.empty()) {
                ADD_FAILURE() << "a key more than the script has";
                return 'n';
            }
            const char key = keys.front();
            keys.pop_front();
            keysLeft = keys.size();
            return key;
        });
        return status;
    }
    std::size_t keysLeft = 0;
};

constexpr std::string_view kPressAKey = "\n按任意键关闭窗口…";

TEST_F(OwnConsole, WritesTheResultsBesideADroppedTableAndWaitsForAKey) {
    const std::string table = kTable;
    const std::string input = file("工况.csv", &table);
    EXPECT_EQ(runWithKeys({input}, {' '}), kAllRowsComputed);
    EXPECT_EQ(keysLeft, 0u);
    EXPECT_EQ(contents(file("工况-结果.csv")), kResult);
    EXPECT_EQ(folderListing(), (std::vector<std::string>{"工况-结果.csv", "工况-计算书.html", "工况.csv"}));
    EXPECT_EQ(output.text, "") << "no rows poured onto the screen";
    EXPECT_NE(error.text.find("全部 1 个工况均已计算。"), std::string::npos) << error.text;
    EXPECT_NE(error.text.find("结果表：" + filesBeside(input).results), std::string::npos) << error.text;
    EXPECT_NE(error.text.find("正在计算… 100%\n"), std::string::npos) << error.text;
    EXPECT_TRUE(error.text.ends_with(kPressAKey)) << error.text;
}

// Earlier results are replaced only on Y; other keys are asked again, N keeps them.
TEST_F(OwnConsole, AsksBeforeReplacingEarlierResults) {
    const std::string table = kTable;
    const std::string earlier = "an earlier result\n";
    const std::string input = file("工况.csv", &table);
    file("工况-结果.csv", &earlier);
    EXPECT_EQ(runWithKeys({input}, {'x', 'n', ' '}), kRunFailed);
    EXPECT_EQ(keysLeft, 0u);
    EXPECT_EQ(contents(file("工况-结果.csv")), earlier);
    EXPECT_EQ(folderListing(), (std::vector<std::string>{"工况-结果.csv", "工况.csv"}));
    EXPECT_NE(error.text.find("这个文件已经存在：\n\n" + filesBeside(input).results +
                              "\n\n要替换吗？（Y 替换，N 不替换） N\n"),
              std::string::npos)
        << error.text;
    EXPECT_NE(error.text.find("没有替换，也没有写入任何文件。"), std::string::npos) << error.text;

    EXPECT_EQ(runWithKeys({input}, {'y', ' '}), kAllRowsComputed);
    EXPECT_EQ(keysLeft, 0u);
    EXPECT_EQ(contents(file("工况-结果.csv")), kResult);
}

// A table the batch refuses is refused with its reason, a failed row is named, and a window
// opened without a table says how to use the program; each waits for its key.
TEST_F(OwnConsole, SaysWhatCameOfTheRun) {
    const std::string noK = "H1,H2,Hd,m1,m2,h,m,b,L\n30,5,33,3,2.5,8,1.5,2,200\n";
    const std::string failing = std::string(kTable) + "30,5,33,-0.5,2.5,8,1.5,2,100,200\n";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"refused",
         {file("no-k.csv", &noK)},
         kRunFailed,
         "批量计算未能完成，没有写入任何文件。\n\n第 1 行：表头缺少 k 列"},
        {"a row failed", {file("failing.csv", &failing)}, kSomeRowsFailed, "第 3 行：11 除数为零"},
        {"no table", {}, kAllRowsComputed, "拖到 veltrane-batch.exe 的图标上"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runWithKeys(c.arguments, {' '}), c.status) << c.what;
        EXPECT_EQ(keysLeft, 0u) << c.what;
        EXPECT_NE(error.text.find(c.said), std::string::npos) << c.what << "\n" << error.text;
        EXPECT_TRUE(error.text.ends_with(kPressAKey)) << c.what;
    }
    EXPECT_EQ(folderListing(),
              (std::vector<std::string>{"failing-结果.csv", "failing-计算书.html", "failing.csv", "no-k.csv"}));
}

// Options, as in a shortcut's command line: the program runs as from a command prompt, then waits.
TEST_F(OwnConsole, RunsACommandLineAsAPromptWouldThenWaits) {
    EXPECT_EQ(runWithKeys({"--version"}, {' '}), kAllRowsComputed);
    EXPECT_EQ(output.text, "1.00\n");
    EXPECT_EQ(error.text, kPressAKey);
    EXPECT_EQ(keysLeft, 0u);
}

}  // namespace
}  // namespace veltrane::batch
