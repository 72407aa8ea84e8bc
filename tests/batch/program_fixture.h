#pragma once
// The program run as a function, in a folder of its own for the files of one test.

#include <string>
#include <vector>

#include "batch/program.h"
#include "files/memory_streams.h"
#include "tests/batch/worked_example_row.h"
#include "tests/support/temporary_folder.h"

namespace veltrane::batch::testing {

namespace fs = std::filesystem;

// The worked example as a table, and what the program makes of it.
inline const std::string kTable = quantityHeader() + "\n" + workedExampleRow() + "\n";
inline const std::string kResult =
    quantityHeader() + ",Lb,dL,Le,a0,Q,error\n" + workedExampleRow() + workedExampleDerived() + "\n";

// The line every run of a table ends with on standard error.
inline std::string summaryLine(int cases, int failed) {
    std::string line = "veltrane-batch: 共 " + std::to_string(cases) + " 个工况，算出 " +
                       std::to_string(cases - failed) + " 个，出错 " + std::to_string(failed) + " 个";
    return line + (failed > 0 ? "（原因见 error 列）\n" : "\n");
}

class ProgramFixture : public veltrane::testing::TemporaryFolder {
protected:
    int run(const std::vector<std::string>& arguments, const std::string& standardInput = "",
            bool errorIsTerminal = false, bool outputIsTerminal = false) {
        files::MemorySource input(standardInput);
        return run(arguments, input, errorIsTerminal, outputIsTerminal);
    }
    int run(const std::vector<std::string>& arguments, files::ByteSource& standardInput, bool errorIsTerminal = false,
            bool outputIsTerminal = false) {
        output.text.clear();
        error.text.clear();
        return runProgram(arguments, {standardInput, output, error, errorIsTerminal, outputIsTerminal});
    }

    files::MemorySink output;
    files::MemorySink error;
};

}  // namespace veltrane::batch::testing
