#include "files/streams.h"

#include <cerrno>
#include <memory>
#include <system_error>
#include <utility>

#include "files/platform.h"

namespace veltrane::files {
namespace {

namespace fs = std::filesystem;

// The bytes read, or none when the stream failed.
std::optional<std::size_t> readSome(std::FILE* file, char* data, std::size_t size) {
    const std::size_t got = std::fread(data, 1, size, file);
    if (got == 0 && std::ferror(file)) return std::nullopt;
    return got;
}

}  // namespace

fs::path pathFromUtf8(const std::string& name) { return fs::path(std::u8string(name.begin(), name.end())); }

Result<std::size_t> StreamSource::read(char* data, std::size_t size) {
    if (const std::optional<std::size_t> got = readSome(file_, data, size)) return *got;
    return FileError{FileFailure::streamReadFailed, name_, {}};
}

Status StreamSink::write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        return FileError{FileFailure::streamWriteFailed, name_, {}};
    return {};
}

Status StreamSink::flush() {
    if (std::fflush(file_) != 0) return FileError{FileFailure::streamWriteFailed, name_, {}};
    return {};
}

Result<InputFile> InputFile::open(const std::string& nameUtf8) {
    const fs::path path = pathFromUtf8(nameUtf8);
    std::error_code error;
    if (fs::is_directory(path, error)) return FileError{FileFailure::inputIsFolder, nameUtf8, {}};
    // Held from the moment it is open: running out of memory on the way closes it again.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openForReading(path), &std::fclose);
    if (!file)
        return FileError{errno == ENOENT ? FileFailure::inputNotFound : FileFailure::inputCannotOpen, nameUtf8, {}};
    std::string name = nameUtf8;
    std::uint64_t size = 0;
    if (fs::is_regular_file(path, error)) {
        const std::uintmax_t bytes = fs::file_size(path, error);
        if (!error) size = bytes;
    }
    return InputFile(file.release(), std::move(name), size);
}

InputFile::InputFile(InputFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), name_(std::move(other.name_)), size_(other.size_) {}

InputFile::~InputFile() {
    if (file_ != nullptr) std::fclose(file_);
}

Result<std::size_t> InputFile::read(char* data, std::size_t size) {
    if (const std::optional<std::size_t> got = readSome(file_, data, size)) return *got;
    return FileError{FileFailure::inputReadFailed, name_, {}};
}

}  // namespace veltrane::files
