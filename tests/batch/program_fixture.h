#pragma once
// The program run as a function, in a folder of its own for the files of one test.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "batch/files.h"
#include "batch/memory_streams.h"
#include "batch/program.h"

namespace veltrane::batch::testing {

namespace fs = std::filesystem;

constexpr const char* kTable = "H1,H2,Hd,m1,m2,h,m,b,k,L\n30,5,33,3,2.5,8,1.5,2,100,200\n";
constexpr const char* kResult =
    "H1,H2,Hd,m1,m2,h,m,b,k,L,Lb,dL,Le,a0,Q,error\n"
    "30,5,33,3,2.5,8,1.5,2,100,200,69,12.857142857142858,81.85714285714286,3.732528463260607,100631.7736,\n";

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Other builds may run the same test at the same moment.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        folder_ = fs::temp_directory_path() /
                  ("veltrane-batch-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(now));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A file in the test's folder, by its UTF-8 name.
    std::string file(const std::string& name, const std::string* contents = nullptr) {
        const std::string path = reinterpret_cast<const char*>(folder_.u8string().c_str()) + std::string("/") + name;
        if (contents != nullptr) std::ofstream(pathFromUtf8(path), std::ios::binary) << *contents;
        return path;
    }
    static std::string contents(const std::string& path) {
        std::ifstream in(pathFromUtf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> folderListing() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            names.push_back(reinterpret_cast<const char*>(entry.path().filename().u8string().c_str()));
        std::sort(names.begin(), names.end());
        return names;
    }

    int run(const std::vector<std::string>& arguments, const std::string& standardInput = "",
            bool errorIsTerminal = false, bool outputIsTerminal = false) {
        MemorySource input(standardInput);
        output.text.clear();
        error.text.clear();
        return runProgram(arguments, {input, output, error, errorIsTerminal, outputIsTerminal});
    }

    fs::path folder_;
    MemorySink output;
    MemorySink error;
};

}  // namespace veltrane::batch::testing
