#include "files/output_file.h"

#include "files/output_file_native.h"

namespace veltrane::files {
namespace {

// Rows arrive in batches of about half a megabyte; the header and smaller pieces are
// gathered so that the disk sees few, large writes.
constexpr std::size_t kBufferBytes = std::size_t{256} << 10;

}  // namespace

Result<OutputFile> OutputFile::open(const std::string& nameUtf8, Temporary temporary, Target target) {
    if (nameUtf8.empty()) return FileError{FileFailure::outputNameEmpty, nameUtf8, {}};
    Result<std::unique_ptr<Native>> native = openOutput(nameUtf8, temporary, target);
    if (!native.ok()) return native.error();
    return OutputFile(std::move(native.value()));
}

OutputFile::OutputFile(std::unique_ptr<Native> native) : native_(std::move(native)) { buffer_.reserve(kBufferBytes); }

OutputFile::OutputFile(OutputFile&&) noexcept = default;

OutputFile::~OutputFile() = default;

Status OutputFile::write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferBytes) {
        if (Status flushed = flushBuffer(); !flushed.ok()) return flushed;
    }
    if (bytes.size() >= kBufferBytes) return native_->write(bytes);
    buffer_.append(bytes);
    return {};
}

Status OutputFile::flushBuffer() {
    if (buffer_.empty()) return {};
    Status written = native_->write(buffer_);
    buffer_.clear();
    return written;
}

Status OutputFile::finish() {
    if (finished_) return {};
    if (Status flushed = flushBuffer(); !flushed.ok()) return flushed;
    if (Status synced = native_->finish(); !synced.ok()) return synced;
    finished_ = true;
    return {};
}

Status OutputFile::commit() {
    if (Status finished = finish(); !finished.ok()) return finished;
    return native_->commit();
}

Status writeWholeFile(const std::string& nameUtf8, std::string_view bytes) {
    Result<OutputFile> file = OutputFile::open(nameUtf8);
    if (!file.ok()) return file.error();
    if (Status written = file.value().write(bytes); !written.ok()) return written;
    return file.value().commit();
}

}  // namespace veltrane::files
