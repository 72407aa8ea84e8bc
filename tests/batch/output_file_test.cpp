// Where -o points, and what is there afterwards: the result where the engineer meant it, or
// the earlier file untouched; a link still a link, a device still a device, permissions as
// they were, and no temporary file left beside any of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/batch/program_fixture.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>

#include "files/wide_text.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace veltrane::batch {
namespace {

namespace fs = std::filesystem;
using testing::kResult;
using testing::kTable;
using OutputTarget = testing::ProgramFixture;

constexpr const char* kEarlier = "an earlier result\n";

struct OutputCase {
    std::string what;
    std::function<std::string()> prepare;  // makes what -o points at; returns the argument
    int status = kAllRowsComputed;
    std::string message;               // a part of standard error; none expected when empty
    std::vector<std::string> listing;  // the test's folder afterwards
    std::function<void()> check = [] {};
};

int processId() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

#ifndef _WIN32
mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

// New files in these tests get their permissions under a umask an engineer might set.
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(umask(mask)) {}
    ~Umask() { umask(saved_); }

private:
    mode_t saved_;
};
#endif

TEST_F(OutputTarget, IsWrittenAsTheEngineerMeantIt) {
    const std::string earlier = kEarlier;
    const std::string mine = "a file of the engineer's own\n";
    const std::string longName = std::string(248, 'r') + ".csv";  // 252 bytes
    const std::string longestName = std::string(251, 'r') + ".csv";
    // The names a temporary file beside out.csv used to get, planted beforehand.
    const std::string oldTemporary = "out.csv." + std::to_string(processId()) + ".tmp";

    std::vector<OutputCase> cases = {
        {"a new file",
         [&] { return file("out.csv"); },
         kAllRowsComputed,
         "",
         {"out.csv"},
         [&] { EXPECT_EQ(contents(file("out.csv")), kResult); }},
        {"an earlier result",
         [&] { return file("out.csv", &earlier); },
         kAllRowsComputed,
         "",
         {"out.csv"},
         [&] { EXPECT_EQ(contents(file("out.csv")), kResult); }},
        {"a name of 252 bytes",
         [&] { return file(longName); },
         kAllRowsComputed,
         "",
         {longName},
         [&] { EXPECT_EQ(contents(file(longName)), kResult); }},
        {"the longest name the file system allows",
         [&] { return file(longestName, &earlier); },
         kAllRowsComputed,
         "",
         {longestName},
         [&] { EXPECT_EQ(contents(file(longestName)), kResult); }},
        {"files under the names temporary files once had",
         [&] {
             file(oldTemporary, &mine);
             file("out.csv.tmp", &mine);
             return file("out.csv", &earlier);
         },
         kAllRowsComputed,
         "",
         {"out.csv", "out.csv.tmp", oldTemporary},
         [&] {
             EXPECT_EQ(contents(file("out.csv")), kResult);
             EXPECT_EQ(contents(file(oldTemporary)), mine);
             EXPECT_EQ(contents(file("out.csv.tmp")), mine);
         }},
        {"- for standard output",
         [] { return "-"; },
         kAllRowsComputed,
         "",
         {},
         [&] {
             EXPECT_EQ(output.text, kResult);
             EXPECT_FALSE(fs::exists("-"));
         }},
        {"an empty name, refused before any work",
         [] { return ""; },
         kRunFailed,
         "输出文件名是空的",
         {},
         [&] { EXPECT_EQ(output.text, ""); }},
        {"a folder",
         [&] {
             fs::create_directory(folder_ / "results");
             return file("results");
         },
         kRunFailed,
         "是一个目录",
         {"results"}},
        {"a file in a missing folder", [&] { return file("missing/out.csv"); }, kRunFailed, "无法在输出文件", {}},
        // The result is a new file in the target's place: another name of the old one keeps it.
        {"a file with a second hard link",
         [&] {
             const std::string target = file("out.csv", &earlier);
             fs::create_hard_link(files::pathFromUtf8(target), folder_ / "second.csv");
             return target;
         },
         kAllRowsComputed,
         "",
         {"out.csv", "second.csv"},
         [&] {
             EXPECT_EQ(contents(file("out.csv")), kResult);
             EXPECT_EQ(contents(file("second.csv")), kEarlier);
         }},
#ifdef _WIN32
        // Refused before any work, as a redirection would refuse it (on Linux: files_test).
        {"a read-only file",
         [&] {
             const std::string target = file("out.csv", &earlier);
             fs::permissions(files::pathFromUtf8(target),
                             fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
             return target;
         },
         kRunFailed,
         "输出文件 " + file("out.csv") + " 是只读的，不能替换",
         {"out.csv"},
         [&] {
             EXPECT_EQ(contents(file("out.csv")), kEarlier);
             fs::permissions(files::pathFromUtf8(file("out.csv")), fs::perms::owner_write, fs::perm_options::add);
         }},
        {"the NUL device", [] { return "NUL"; }, kAllRowsComputed, "", {}},
#else
        // Written straight into, and still the device afterwards.
        {"a character device",
         [] { return "/dev/null"; },
         kAllRowsComputed,
         "",
         {},
         [] { EXPECT_TRUE(S_ISCHR(modeOf("/dev/null"))); }},
        {"a device that is full",
         [] { return "/dev/full"; },
         kRunFailed,
         "写入输出文件 /dev/full 时出错：磁盘已满",
         {},
         [] { EXPECT_TRUE(S_ISCHR(modeOf("/dev/full"))); }},
        {"a new file under umask 027",
         [&] { return file("out.csv"); },
         kAllRowsComputed,
         "",
         {"out.csv"},
         [&] { EXPECT_EQ(modeOf(file("out.csv")) & 07777, 0640u); }},
        {"a private result, mode 600",
         [&] {
             const std::string target = file("out.csv", &earlier);
             chmod(target.c_str(), 0600);
             return target;
         },
         kAllRowsComputed,
         "",
         {"out.csv"},
         [&] {
             EXPECT_EQ(contents(file("out.csv")), kResult);
             EXPECT_EQ(modeOf(file("out.csv")) & 07777, 0600u);
         }},
        {"a shared result, mode 664",
         [&] {
             const std::string target = file("out.csv", &earlier);
             chmod(target.c_str(), 0664);
             return target;
         },
         kAllRowsComputed,
         "",
         {"out.csv"},
         [&] { EXPECT_EQ(modeOf(file("out.csv")) & 07777, 0664u); }},
        {"a symbolic link",
         [&] {
             file("real.csv", &earlier);
             symlink("real.csv", file("link.csv").c_str());
             return file("link.csv");
         },
         kAllRowsComputed,
         "",
         {"link.csv", "real.csv"},
         [&] {
             EXPECT_TRUE(S_ISLNK(modeOf(file("link.csv"))));
             EXPECT_EQ(contents(file("real.csv")), kResult);
         }},
        {"a chain of relative links through a folder",
         [&] {
             fs::create_directory(folder_ / "results");
             file("real.csv", &earlier);
             symlink("../real.csv", file("results/inner.csv").c_str());
             symlink("results/inner.csv", file("link.csv").c_str());
             return file("link.csv");
         },
         kAllRowsComputed,
         "",
         {"link.csv", "real.csv", "results"},
         [&] {
             EXPECT_TRUE(S_ISLNK(modeOf(file("link.csv"))));
             EXPECT_TRUE(S_ISLNK(modeOf(file("results/inner.csv"))));
             EXPECT_EQ(contents(file("real.csv")), kResult);
             EXPECT_EQ(fs::directory_iterator(folder_ / "results")->path().filename(), "inner.csv");
         }},
        {"a link to a file not yet written",
         [&] {
             symlink("later.csv", file("link.csv").c_str());
             return file("link.csv");
         },
         kAllRowsComputed,
         "",
         {"later.csv", "link.csv"},
         [&] {
             EXPECT_TRUE(S_ISLNK(modeOf(file("link.csv"))));
             EXPECT_EQ(contents(file("later.csv")), kResult);
         }},
        {"a link planted under the name temporary files once had",
         [&] {
             file("victim.csv", &mine);
             symlink("victim.csv", file(oldTemporary).c_str());
             return file("out.csv", &earlier);
         },
         kAllRowsComputed,
         "",
         {"out.csv", oldTemporary, "victim.csv"},
         [&] {
             EXPECT_EQ(contents(file("out.csv")), kResult);
             EXPECT_EQ(contents(file("victim.csv")), mine);
         }},
        {"a link that loops",
         [&] {
             symlink("loop.csv", file("loop.csv").c_str());
             return file("loop.csv");
         },
         kRunFailed,
         "绕成了圈",
         {"loop.csv"}},
#endif
    };

#ifdef _WIN32
    // A pipe in Windows' own namespace is opened once, to be written: opening it first to ask
    // what it is would take the one instance its server offers, and the run would then find
    // it busy.
    const std::wstring pipeName = L"\\\\.\\pipe\\veltrane-output-" + std::to_wstring(processId());
    std::string fromPipe;
    std::thread server;
    cases.push_back({"a named pipe",
                     [&] {
                         const HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_INBOUND,
                                                              PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 1 << 16, 0, nullptr);
                         EXPECT_NE(pipe, INVALID_HANDLE_VALUE);
                         server = std::thread([&, pipe] {
                             // The program may have connected, or even written and gone, before
                             // the server asks: what it wrote still waits in the pipe.
                             const bool connected = ConnectNamedPipe(pipe, nullptr);
                             const DWORD error = connected ? ERROR_SUCCESS : GetLastError();
                             if (connected || error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA) {
                                 char piece[4096];
                                 DWORD got = 0;
                                 while (ReadFile(pipe, piece, sizeof piece, &got, nullptr) && got > 0)
                                     fromPipe.append(piece, got);
                             }
                             CloseHandle(pipe);
                         });
                         return files::narrow(pipeName);
                     },
                     kAllRowsComputed,
                     "",
                     {},
                     [&] {
                         // A server still waiting for its client is let go.
                         const HANDLE late = CreateFileW(pipeName.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                         FILE_ATTRIBUTE_NORMAL, nullptr);
                         if (late != INVALID_HANDLE_VALUE) CloseHandle(late);
                         server.join();
                         EXPECT_EQ(fromPipe, kResult);
                     }});
#else
    const Umask umask027(027);
    // A named pipe is written straight into while someone reads it, and stays a pipe.
    std::string fromPipe;
    std::thread reader;
    cases.push_back({"a named pipe",
                     [&] {
                         const std::string pipe = file("pipe");
                         mkfifo(pipe.c_str(), 0600);
                         reader = std::thread([&, pipe] { fromPipe = contents(pipe); });
                         return pipe;
                     },
                     kAllRowsComputed,
                     "",
                     {"pipe"},
                     [&] {
                         reader.join();
                         EXPECT_EQ(fromPipe, kResult);
                         EXPECT_TRUE(S_ISFIFO(modeOf(file("pipe"))));
                     }});
    // Who owned a result keeps it when the run is made by someone allowed to give it away.
    if (geteuid() == 0) {
        cases.push_back({"a colleague's result",
                         [&] {
                             const std::string target = file("out.csv", &earlier);
                             EXPECT_EQ(chown(target.c_str(), 4321, 4322), 0);
                             return target;
                         },
                         kAllRowsComputed,
                         "",
                         {"out.csv"},
                         [&] {
                             struct stat status {};
                             stat(file("out.csv").c_str(), &status);
                             EXPECT_EQ(status.st_uid, 4321u);
                             EXPECT_EQ(status.st_gid, 4322u);
                         }});
    }
#endif

    for (const OutputCase& outputCase : cases) {
        SCOPED_TRACE(outputCase.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const std::string target = outputCase.prepare();
        EXPECT_EQ(run({"-o", target}, kTable), outputCase.status);
        if (outputCase.message.empty()) {
            EXPECT_EQ(error.text, testing::summaryLine(1, 0));
        } else {
            EXPECT_NE(error.text.find(outputCase.message), std::string::npos) << error.text;
        }
        std::vector<std::string> listing = outputCase.listing;
        std::sort(listing.begin(), listing.end());
        EXPECT_EQ(folderListing(), listing);
        outputCase.check();
    }
}

}  // namespace
}  // namespace veltrane::batch
