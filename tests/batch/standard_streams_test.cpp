// The program with its standard streams closed, full or pointing at its own files, run the
// way a shell starts it: no file of the run takes a closed stream's place, a standard error
// that takes no message does not stop the run from ending with its own status, and the sheet
// never replaces the file the rows come from or go to. On Windows, standard streams
// redirected to files carry UTF-8, never the console's code page.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/batch/program_fixture.h"
#include "tests/batch/program_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#ifndef _WIN32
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
    std::vector<std::pair<std::string, std::string> > files;  // name, contents afterwards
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

#else

namespace veltrane::batch {
namespace {

using StandardStreams = testing::ProgramFixture;

// The program as a command prompt starts it for `veltrane-batch ARGUMENTS >out.txt 2>err.txt`;
// its exit status.
DWORD runRedirected(const std::wstring& arguments, const std::wstring& output, const std::wstring& error) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto create = [&](const std::wstring& name) {
        return CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = create(output);
    startup.hStdError = create(error);
    std::wstring commandLine = L"\"" + testing::programPath().wstring() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    DWORD status = 99;
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(startup.hStdOutput);
    CloseHandle(startup.hStdError);
    return status;
}

TEST_F(StandardStreams, RedirectedCarryUtf8) {
    const std::string table = "工况," + testing::quantityHeader() + "\n土石坝甲," + testing::workedExampleRow() + "\n";
    file("工况.csv", &table);
    const std::wstring folder = folder_.wstring() + L"\\";
    const std::wstring out = folder + L"out.txt";
    const std::wstring err = folder + L"err.txt";
    struct Case {
        std::wstring arguments;
        DWORD status;
        std::string output;
        std::string error;
    };
    const std::vector<Case> cases = {
        {L"\"" + folder + L"工况.csv\"", kAllRowsComputed,
         "工况," + testing::quantityHeader() + ",Lb,dL,Le,a0,Q,error\n土石坝甲," + testing::workedExampleRow() +
             testing::workedExampleDerived() + "\n",
         "veltrane-batch: 共 1 个工况，算出 1 个，出错 0 个\n"},
        {L"--encoding big5", kRunFailed, "",
         "veltrane-batch: --encoding 只认 utf-8 或 gbk，而不是 “big5”（用 --help 查看用法）\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runRedirected(c.arguments, out, err), c.status);
        EXPECT_EQ(contents(file("out.txt")), c.output);
        EXPECT_EQ(contents(file("err.txt")), c.error);
    }
    ASSERT_EQ(runRedirected(L"--help", out, err), kAllRowsComputed);
    EXPECT_TRUE(contents(file("out.txt")).starts_with("用法：veltrane-batch [输入文件]"));
}

}  // namespace
}  // namespace veltrane::batch

#endif
