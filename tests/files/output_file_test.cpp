// The file room's result file on its own: several results committed together or not at all,
// every byte in order, failures reported as values. What a run leaves where -o points is
// tested through the program (tests/batch/output_file_test.cpp).

#include "files/output_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace veltrane::files {
namespace {

using OutputTarget = testing::TemporaryFolder;

constexpr const char* kEarlier = "an earlier result\n";

OutputFile opened(const std::string& name,
                  OutputFile::Temporary temporary = OutputFile::Temporary::unnamedWherePossible) {
    Result<OutputFile> file = OutputFile::open(name, temporary);
    EXPECT_TRUE(file.ok()) << name;
    return std::move(file.value());
}

// Two results of one run: both appear when the run succeeds, neither when it stops; the
// temporaries have no names while the run goes on, where the system allows that.
TEST_F(OutputTarget, SeveralResultsAreCommittedTogetherOrNotAtAll) {
    const std::string earlier = kEarlier;
    struct Kind {
        const char* what;
        OutputFile::Temporary temporary;
        bool namesVisible;
    };
    const std::vector<Kind> kinds = {
#ifdef __linux__
        {"unnamed temporaries", OutputFile::Temporary::unnamedWherePossible, false},
#endif
        {"named temporaries", OutputFile::Temporary::named, true},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        for (const bool runSucceeds : {false, true}) {
            std::filesystem::remove_all(folder_);
            std::filesystem::create_directories(folder_);
            const std::string table = file("table.csv", &earlier);
            const std::string sheet = file("sheet.html");
            {
                OutputFile first = opened(table, kind.temporary);
                OutputFile second = opened(sheet, kind.temporary);
                EXPECT_TRUE(first.write("the table\n").ok());
                EXPECT_TRUE(second.write("the sheet\n").ok());
                EXPECT_TRUE(first.finish().ok());
                EXPECT_TRUE(second.finish().ok());
                EXPECT_EQ(folderListing().size(), kind.namesVisible ? 3u : 1u);
                if (runSucceeds) {
                    EXPECT_TRUE(first.commit().ok());
                    EXPECT_TRUE(second.commit().ok());
                }
            }
            const std::vector<std::string> expected = runSucceeds ? std::vector<std::string>{"sheet.html", "table.csv"}
                                                                  : std::vector<std::string>{"table.csv"};
            EXPECT_EQ(folderListing(), expected);
            EXPECT_EQ(contents(table), runSucceeds ? "the table\n" : kEarlier);
            if (runSucceeds) {
                EXPECT_EQ(contents(sheet), "the sheet\n");
            }
        }
    }
}

// Rows written in many small pieces and in pieces larger than any buffer arrive whole and in order.
TEST_F(OutputTarget, KeepsEveryByteInOrder) {
    std::string expected;
    {
        OutputFile out = opened(file("out.csv"));
        for (std::size_t piece = 1; piece <= 600; ++piece) {
            const std::size_t size = piece % 100 == 0 ? 300'000 : piece % 13;  // beside the buffer, or bigger
            const std::string bytes(size, static_cast<char>('a' + piece % 26));
            EXPECT_TRUE(out.write(bytes).ok());
            expected += bytes;
        }
        EXPECT_TRUE(out.commit().ok());
    }
    EXPECT_EQ(contents(file("out.csv")), expected);
}

// What cannot be written is said by what failed, which file, and why where the system tells.
TEST_F(OutputTarget, ReportsWhatFailedAsAValue) {
    std::filesystem::create_directory(folder_ / "results");
    struct Case {
        std::string name;
        FileFailure failure;
    };
    const std::vector<Case> cases = {
        {"", FileFailure::outputNameEmpty},
        {file("results"), FileFailure::outputIsFolder},
        {file("missing/out.csv"), FileFailure::outputCannotCreateBeside},
    };
    for (const Case& c : cases) {
        const Result<OutputFile> out = OutputFile::open(c.name);
        ASSERT_FALSE(out.ok()) << c.name;
        EXPECT_EQ(out.error().failure, c.failure) << c.name;
        EXPECT_EQ(out.error().name, c.name);
    }
    const Result<OutputFile> missing = OutputFile::open(file("missing/out.csv"));
    EXPECT_EQ(missing.error().reason, "目录不存在");
}

#ifndef _WIN32
// Whoever may not write a file may not replace it either, exactly where the shell's
// redirection would refuse to open it: a read-only file is refused for an ordinary user and
// replaced for root, who may write it.
TEST_F(OutputTarget, ReplacesAReadOnlyFileOnlyWhereTheShellWouldWriteIt) {
    const std::string earlier = kEarlier;
    const std::string target = file("read-only.csv", &earlier);
    chmod(target.c_str(), 0444);
    chmod(folder_.c_str(), 0777);
    struct User {
        const char* who;
        bool switchToNobody;
    };
    std::vector<User> users = {{"this user", false}};
    if (geteuid() == 0) users.push_back({"an ordinary user", true});
    for (const User& user : users) {
        SCOPED_TRACE(user.who);
        const pid_t process = fork();
        ASSERT_GE(process, 0);
        if (process == 0) {
            if (user.switchToNobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
            // Opened for appending, so that the test changes nothing when the shell may write.
            const bool shellWrites = std::system(("sh -c 'exec 3>>" + target + "' 2>/dev/null").c_str()) == 0;
            bool agrees = false;
            {
                const Result<OutputFile> out = OutputFile::open(target);
                const bool refused = !out.ok() && out.error().failure == FileFailure::outputReadOnly;
                agrees = shellWrites == out.ok() && shellWrites != refused;
            }  // no temporary left behind
            _exit(agrees ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(process, &status, 0), process);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(contents(target), kEarlier);
}
#endif

}  // namespace
}  // namespace veltrane::files
