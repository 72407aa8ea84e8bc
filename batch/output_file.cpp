#include "batch/output_file.h"

#include "batch/output_file_native.h"
#include "batch/run_error.h"

namespace veltrane::batch {
namespace {

// Rows arrive in batches of about half a megabyte; the header and smaller pieces are
// gathered so that the disk sees few, large writes.
constexpr std::size_t kBufferBytes = std::size_t{256} << 10;

}  // namespace

std::string withReason(std::string message, std::string_view reason) {
    if (!reason.empty()) (message += "：") += reason;
    return message;
}

std::string writeFailure(const std::string& nameUtf8, std::string_view reason) {
    return withReason("写入输出文件 " + nameUtf8 + " 时出错", reason);
}

OutputFile::OutputFile(const std::string& nameUtf8, Temporary temporary) : name_(nameUtf8) {
    if (nameUtf8.empty()) throw RunError("输出文件名是空的");
    native_ = openOutput(nameUtf8, temporary);
    buffer_.reserve(kBufferBytes);
}

OutputFile::~OutputFile() = default;

void OutputFile::write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferBytes) flushBuffer();
    if (bytes.size() >= kBufferBytes)
        native_->write(bytes);
    else
        buffer_.append(bytes);
}

void OutputFile::flushBuffer() {
    if (buffer_.empty()) return;
    native_->write(buffer_);
    buffer_.clear();
}

void OutputFile::finish() {
    if (finished_) return;
    flushBuffer();
    native_->finish();
    finished_ = true;
}

void OutputFile::commit() {
    finish();
    native_->commit();
}

}  // namespace veltrane::batch
