#pragma once
// A folder of its own for the files of one test, removed afterwards, with files in it named
// in UTF-8 as the engineer writes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/streams.h"

namespace veltrane::testing {

class TemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Other builds may run the same test at the same moment.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        folder_ = std::filesystem::temp_directory_path() /
                  ("veltrane-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                   std::to_string(now));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A file in the test's folder, by its UTF-8 name; written when contents are given.
    std::string file(const std::string& name, const std::string* contents = nullptr) {
        const std::string path = reinterpret_cast<const char*>(folder_.u8string().c_str()) + std::string("/") + name;
        if (contents != nullptr) std::ofstream(files::pathFromUtf8(path), std::ios::binary) << *contents;
        return path;
    }
    static std::string contents(const std::string& path) {
        std::ifstream in(files::pathFromUtf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> folderListing() const {
        std::vector<std::string> names;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(reinterpret_cast<const char*>(entry.path().filename().u8string().c_str()));
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder_;
};

}  // namespace veltrane::testing
