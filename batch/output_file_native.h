#pragma once
// What each platform does for an OutputFile: output_file_posix.cpp, output_file_windows.cpp.

#include <memory>
#include <string>
#include <string_view>

#include "batch/output_file.h"

namespace veltrane::batch {

struct OutputFile::Native {
    virtual ~Native() = default;  // removes the temporary when commit() did not run
    virtual void write(std::string_view bytes) = 0;
    virtual void finish() = 0;
    virtual void commit() = 0;
};

std::unique_ptr<OutputFile::Native> openOutput(const std::string& nameUtf8, OutputFile::Temporary temporary);

// The message with the reason after it, when there is one the engineer can act on.
std::string withReason(std::string message, std::string_view reason);
// "写入输出文件 a.csv 时出错", with the reason.
std::string writeFailure(const std::string& nameUtf8, std::string_view reason);

}  // namespace veltrane::batch
