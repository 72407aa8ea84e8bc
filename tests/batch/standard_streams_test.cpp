// The program with its standard streams closed, full or pointing at its own files, run the
// way a shell starts it: no file of the run takes a closed stream's place, a standard error
// that takes no message does not stop the run from ending with its own status, and the sheet
// never replaces the file the rows come from or go to.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/batch/program_fixture.h"

#ifndef _WIN32
#include <sys/wait.h>

namespace veltrane::batch {
namespace {

namespace fs = std::filesystem;
using testing::kResult;
using testing::kTable;
using StandardStreams = testing::ProgramFixture;

struct StreamCase {
    const char* what;
    std::string command;  // for the shell, in the test's folder; $P is the program
    int status;
    std::string message;  // a part of err.txt, where the command writes standard error
    std::vector<std::pair<std::string, std::string>> files;  // name, contents afterwards
    std::vector<std::string> absent;
};

TEST_F(StandardStreams, AreNeverTakenForTheRunsFiles) {
    const std::string table = kTable;
    const std::string failing = std::string(kTable) + "30,5,33,-0.5,2.5,8,1.5,2,100,200\n";
    const std::vector<StreamCase> cases = {
        {"standard output closed, with a sheet",
         "\"$P\" --sheet s.html < t.csv >&- 2>err.txt",
         kRunFailed,
         "写入 标准输出 时出错",
         {{"t.csv", table}},
         {"s.html"}},
        {"standard output closed, the rows to a file",
         "\"$P\" t.csv -o out.csv >&-",
         kAllRowsComputed,
         "",
         {{"out.csv", kResult}},
         {}},
        {"standard input closed", "\"$P\" <&- 2>err.txt", kRunFailed, "读取 标准输入 时出错", {}, {}},
        {"standard error closed, the run fails", "\"$P\" missing.csv 2>&-", kRunFailed, "", {}, {}},
        {"standard error full, the run fails", "\"$P\" missing.csv 2>/dev/full", kRunFailed, "", {}, {}},
        {"standard error closed, a row fails", "\"$P\" failing.csv 2>&- >rows.csv", kSomeRowsFailed, "", {}, {}},
        {"standard error closed, with a sheet",
         "\"$P\" t.csv --sheet s.html 2>&- >rows.csv",
         kAllRowsComputed,
         "",
         {{"rows.csv", kResult}},
         {}},
        {"the sheet where standard output goes",
         "\"$P\" t.csv --sheet rows.csv >rows.csv 2>err.txt",
         kRunFailed,
         "就是标准输出写入的文件",
         {{"rows.csv", ""}},
         {}},
        {"the sheet where standard input comes from",
         "\"$P\" --sheet t.csv <t.csv 2>err.txt",
         kRunFailed,
         "就是输入的表",
         {{"t.csv", table}},
         {}},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file("t.csv", &table);
        file("failing.csv", &failing);
        const std::string command = "cd '" + folder_.string() + "' && P='" VELTRANE_BATCH_PROGRAM "' && " + c.command;
        const int status = std::system(command.c_str());  // by sh
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        if (!c.message.empty()) {
            EXPECT_NE(contents(file("err.txt")).find(c.message), std::string::npos) << contents(file("err.txt"));
        }
        for (const auto& [name, expected] : c.files) EXPECT_EQ(contents(file(name)), expected) << name;
        for (const std::string& name : c.absent) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
    }
}

}  // namespace
}  // namespace veltrane::batch

#endif
