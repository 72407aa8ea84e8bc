// A run stopped part-way from outside (Ctrl+C, kill, a closing terminal, Task Manager) leaves
// the earlier result exactly as it was and nothing beside it. The program runs as a process of
// its own here, the way the engineer starts it, and is stopped once it has written rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/batch/program_path.h"
#include "tests/batch/table_generator.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/output_file.h"
#endif

namespace veltrane::batch {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEarlier = "an earlier result\n";
// Several megabytes of rows: the program reads a megabyte at a time and, with two threads,
// writes its first rows once four batches of them are under way.
constexpr std::size_t kRowsBeforeTheStop = 60'000;
constexpr auto kPatience = std::chrono::seconds(60);

class Interruption : public ::testing::Test {
protected:
    void SetUp() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        folder_ =
            fs::temp_directory_path() /
            ("veltrane-interruption-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(now));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // An earlier result under the name the run writes to.
    fs::path earlierResult() const {
        const fs::path target = folder_ / "out.csv";
        std::ofstream(target, std::ios::binary) << kEarlier;
        return target;
    }

    std::vector<std::string> folderListing() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void expectTheEarlierResultAlone() const {
        EXPECT_EQ(folderListing(), std::vector<std::string>{"out.csv"});
        std::ifstream in(folder_ / "out.csv", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kEarlier);
    }

    fs::path folder_;
};

#ifndef _WIN32

constexpr std::array kStoppingSignals = {SIGHUP, SIGINT, SIGTERM, SIGPIPE};

// Bytes written so far through a descriptor the process holds open on a file in folder.
std::uint64_t bytesWrittenInto(pid_t process, const fs::path& folder) {
    const fs::path descriptors = "/proc/" + std::to_string(process) + "/fd";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(descriptors, error)) {
        const fs::path file = fs::read_symlink(entry.path(), error);
        if (error || !file.string().starts_with(folder.string() + "/")) continue;
        std::ifstream info("/proc/" + std::to_string(process) + "/fdinfo/" + entry.path().filename().string());
        std::string field;
        std::uint64_t position = 0;
        while (info >> field)
            if (field == "pos:" && info >> position) return position;
    }
    return 0;
}

void waitUntilWritten(pid_t process, const fs::path& folder) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (bytesWrittenInto(process, folder) == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the program wrote nothing";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void expectStoppedBy(pid_t process, int signal) {
    int status = 0;
    ASSERT_EQ(waitpid(process, &status, 0), process);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
}

// The rows reach the program through a pipe that stays open, so that it waits for more rows
// with its output half written. Nothing is written to the pipe after the stop.
TEST_F(Interruption, OfTheProgramLeavesTheEarlierResultAlone) {
    // SIGKILL cannot be handled: only a file without a name vanishes with the process.
    const int probe = open(folder_.c_str(), O_TMPFILE | O_WRONLY, 0600);
    const bool unnamedFilesHere = probe >= 0;
    if (probe >= 0) close(probe);

    struct Stop {
        int signal;
        const char* threads;
    };
    std::vector<Stop> stops = {{SIGTERM, "1"}, {SIGINT, "2"}, {SIGHUP, "1"}};
    if (unnamedFilesHere) stops.push_back({SIGKILL, "2"});

    const std::string rows = testing::generateTable(kRowsBeforeTheStop, 8);
    for (const Stop& stop : stops) {
        SCOPED_TRACE(strsignal(stop.signal));
        const std::string target = earlierResult().string();

        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[0], STDIN_FILENO);
        // As a shell starts it in the foreground: every signal at its default, none blocked.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : kStoppingSignals) sigaddset(&defaults, signal);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        const char* arguments[] = {VELTRANE_BATCH_PROGRAM, "--threads", stop.threads, "-o", target.c_str(), nullptr};
        pid_t process = 0;
        ASSERT_EQ(posix_spawn(&process, VELTRANE_BATCH_PROGRAM, &actions, &attributes,
                              const_cast<char* const*>(arguments), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        close(pipe[0]);

        ASSERT_EQ(write(pipe[1], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
        waitUntilWritten(process, folder_);
        kill(process, stop.signal);
        expectStoppedBy(process, stop.signal);
        close(pipe[1]);
        expectTheEarlierResultAlone();
    }
}

// Where the file system has no unnamed files, the named temporary is removed on the way out.
TEST_F(Interruption, RemovesANamedTemporaryFile) {
    for (const int signal : kStoppingSignals) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path target = earlierResult();
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t process = fork();
        ASSERT_GE(process, 0);
        if (process == 0) {
            for (const int stopping : kStoppingSignals) std::signal(stopping, SIG_DFL);
            files::Result<files::OutputFile> opened =
                files::OutputFile::open(target.string(), files::OutputFile::Temporary::named);
            if (!opened.ok()) _exit(4);
            files::OutputFile& output = opened.value();
            if (!output.write(testing::generateTable(1000, 9)).ok() || !output.finish().ok()) _exit(5);
            const char written = 1;
            if (write(ready[1], &written, 1) != 1) _exit(3);
            for (;;) pause();
        }
        close(ready[1]);
        char written = 0;
        ASSERT_EQ(read(ready[0], &written, 1), 1);
        close(ready[0]);
        EXPECT_EQ(folderListing().size(), 2u);  // the result and its temporary
        kill(process, signal);
        expectStoppedBy(process, signal);
        expectTheEarlierResultAlone();
    }
}

#else

bool temporaryFileIn(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename().wstring().starts_with(L"veltrane-")) return true;
    return false;
}

// TerminateProcess gives the program no chance to react, as Task Manager or a closing console
// after its grace period: the system itself removes the temporary file it had marked.
TEST_F(Interruption, OfTheProgramLeavesTheEarlierResultAlone) {
    const fs::path target = earlierResult();
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);

    std::wstring commandLine = L"\"" + testing::programPath().wstring() + L"\" -o \"" + target.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        << GetLastError();
    CloseHandle(readEnd);

    const std::string rows = testing::generateTable(kRowsBeforeTheStop, 8);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(writeEnd, rows.data(), static_cast<DWORD>(rows.size()), &written, nullptr));
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!temporaryFileIn(folder_)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the program made no temporary file";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(writeEnd);
    expectTheEarlierResultAlone();
}

#endif

}  // namespace
}  // namespace veltrane::batch
