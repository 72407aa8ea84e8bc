#pragma once
// What each platform does for an OutputFile: output_file_posix.cpp, output_file_windows.cpp.

#include <memory>
#include <string>

#include "files/output_file.h"

namespace veltrane::files {

struct OutputFile::Native {
    virtual ~Native() = default;  // removes the temporary when commit() did not run
    virtual Status write(std::string_view bytes) = 0;
    virtual Status finish() = 0;
    virtual Status commit() = 0;
};

Result<std::unique_ptr<OutputFile::Native>> openOutput(const std::string& nameUtf8, OutputFile::Temporary temporary,
                                                       OutputFile::Target target);

}  // namespace veltrane::files
