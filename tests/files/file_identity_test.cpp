// Two names are one file when they lead to one file, however they are spelled.

#include "files/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"

namespace veltrane::files {
namespace {

using FileIdentity = testing::TemporaryFolder;

TEST_F(FileIdentity, IsTheFileNotItsSpelling) {
    const std::string table = "a table\n";
    file("x.html", &table);
    file("other.html", &table);  // the same contents, another file
    std::filesystem::create_directory(folder_ / "sub");
    std::filesystem::create_hard_link(folder_ / "x.html", folder_ / "hard.html");
#ifndef _WIN32
    std::filesystem::create_symlink("x.html", folder_ / "link.html");
    std::filesystem::create_symlink("later.html", folder_ / "dangling.html");
#endif
    struct Case {
        std::string one;
        std::string other;
        bool same;
    };
    const std::vector<Case> cases = {
        {file("x.html"), file("x.html"), true},
        {file("x.html"), file("./x.html"), true},
        {file("x.html"), file("sub/../x.html"), true},
        {file("x.html"), file("hard.html"), true},
        {file("x.html"), file("other.html"), false},
        {file("new.html"), file("./new.html"), true},  // neither there yet: one name in one folder
        {file("new.html"), file("sub/new.html"), false},
        {file("new.html"), file("other.html"), false},
        {file("x.html"), file("missing/x.html"), false},
#ifndef _WIN32
        {file("x.html"), file("link.html"), true},
        {file("later.html"), file("dangling.html"), true},  // where the link will lead
#else
        {file("x.html"), file("X.HTML"), true},
        {file("new.html"), file("NEW.html"), true},
#endif
    };
    for (const Case& c : cases) EXPECT_EQ(sameFile(c.one, c.other), c.same) << c.one << " " << c.other;
}

}  // namespace
}  // namespace veltrane::files
