// Windows' ReplaceFile can fail half way, with the earlier result already deleted or moved
// aside. The new result must then survive: it takes the free name, or stays beside it under
// its temporary name, which the failure names. Stand-ins for the system's call fail each way.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/output_file.h"
#include "files/replace_file_windows.h"
#include "tests/support/temporary_folder.h"

namespace veltrane::files {
namespace {

constexpr const char* kEarlier = "an earlier result\n";
constexpr const char* kNew = "the new result\n";

BOOL failWith(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The earlier result deleted, the new one not renamed (ERROR_UNABLE_TO_MOVE_REPLACEMENT).
BOOL WINAPI deletesTheEarlier(LPCWSTR replaced, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) {
    DeleteFileW(replaced);
    return failWith(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
}

// The earlier result moved aside under a name of the system's (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2).
BOOL WINAPI movesTheEarlierAside(LPCWSTR replaced, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) {
    MoveFileW(replaced, (std::wstring(replaced) + L".aside").c_str());
    return failWith(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
}

// The earlier result deleted, and by the time the result is moved something else holds the name.
BOOL WINAPI deletesTheEarlierAndTheNameIsTaken(LPCWSTR replaced, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) {
    DeleteFileW(replaced);
    CreateDirectoryW(replaced, nullptr);
    return failWith(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
}

// The earlier result deleted by someone while the run went on; then the system's own call.
BOOL WINAPI replacesWhatWasDeletedMeanwhile(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                                            LPVOID exclude, LPVOID reserved) {
    DeleteFileW(replaced);
    return ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
}

// Nothing touched (ERROR_UNABLE_TO_REMOVE_REPLACED).
BOOL WINAPI touchesNothing(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) {
    return failWith(ERROR_UNABLE_TO_REMOVE_REPLACED);
}

class HalfFailedReplace : public testing::TemporaryFolder {
protected:
    // Writes the new result over the earlier one in a folder of their own, through the stand-in.
    Status replaceThrough(ReplaceFileCall call) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::string earlier = kEarlier;
        target_ = file("out.csv", &earlier);
        Result<OutputFile> out = OutputFile::open(target_);
        if (!out.ok()) return out.error();
        EXPECT_TRUE(out.value().write(kNew).ok());
        EXPECT_TRUE(out.value().finish().ok());
        const ReplaceFileCall system = useReplaceFile(call);
        Status placed = out.value().commit();
        useReplaceFile(system);
        return placed;
    }

    std::string target_;
};

TEST_F(HalfFailedReplace, TheResultTakesTheNameTheEarlierLeftFree) {
    struct Case {
        const char* what;
        ReplaceFileCall call;
        std::vector<std::string> listing;
    };
    const std::vector<Case> cases = {
        {"earlier deleted", deletesTheEarlier, {"out.csv"}},
        {"earlier moved aside", movesTheEarlierAside, {"out.csv", "out.csv.aside"}},
        {"earlier deleted meanwhile", replacesWhatWasDeletedMeanwhile, {"out.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(replaceThrough(c.call).ok());
        EXPECT_EQ(contents(target_), kNew);
        EXPECT_EQ(folderListing(), c.listing);
    }
}

TEST_F(HalfFailedReplace, ANameStillTakenKeepsTheResultBesideItAndSaysWhere) {
    const Status placed = replaceThrough(deletesTheEarlierAndTheNameIsTaken);
    ASSERT_FALSE(placed.ok());
    const FileError& error = placed.error();
    EXPECT_EQ(error.failure, FileFailure::outputCannotPlace);
    EXPECT_EQ(error.name, target_);
    ASSERT_FALSE(error.keptAs.empty());
    EXPECT_EQ(contents(file(error.keptAs)), kNew);
    EXPECT_EQ(folderListing(), (std::vector<std::string>{"out.csv", error.keptAs}));
    EXPECT_EQ(messageFor(error),
              "无法把结果放到输出文件 " + target_ + " 的位置：没有权限。结果已留在同一目录中的 " + error.keptAs);
}

TEST_F(HalfFailedReplace, NothingMovedLeavesTheEarlierResultAndNoTemporary) {
    const Status placed = replaceThrough(touchesNothing);
    ASSERT_FALSE(placed.ok());
    EXPECT_EQ(placed.error().keptAs, "");
    EXPECT_EQ(messageFor(placed.error()), "无法把结果放到输出文件 " + target_ + " 的位置：原来的文件删不掉");
    EXPECT_EQ(contents(target_), kEarlier);
    EXPECT_EQ(folderListing(), std::vector<std::string>{"out.csv"});
}

}  // namespace
}  // namespace veltrane::files
