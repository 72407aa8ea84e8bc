#pragma once
// The program run as a function, in a folder of its own for the files of one test.

#include <string>
#include <vector>

#include "batch/program.h"
#include "tests/batch/memory_streams.h"
#include "tests/support/temporary_folder.h"

namespace veltrane::batch::testing {

namespace fs = std::filesystem;

constexpr const char* kTable = "H1,H2,Hd,m1,m2,h,m,b,k,L\n30,5,33,3,2.5,8,1.5,2,100,200\n";
constexpr const char* kResult =
    "H1,H2,Hd,m1,m2,h,m,b,k,L,Lb,dL,Le,a0,Q,error\n"
    "30,5,33,3,2.5,8,1.5,2,100,200,69,12.857142857142858,81.85714285714286,3.732528463260607,100631.7736,\n";

class ProgramFixture : public veltrane::testing::TemporaryFolder {
protected:
    int run(const std::vector<std::string>& arguments, const std::string& standardInput = "",
            bool errorIsTerminal = false, bool outputIsTerminal = false) {
        StringSource input(standardInput);
        output.text.clear();
        error.text.clear();
        return runProgram(arguments, {input, output, error, errorIsTerminal, outputIsTerminal});
    }

    StringSink output;
    StringSink error;
};

}  // namespace veltrane::batch::testing
