// Linux: a file without a name (O_TMPFILE) in the folder for temporary files; where the file
// system has none, a named one removed at once, which is as good once it is open.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "files/scratch_file.h"

namespace veltrane::files {

struct ScratchFile::Native {
    int descriptor = -1;
    ~Native() {
        if (descriptor >= 0) close(descriptor);
    }
};

namespace {

FileError failed(int error) { return {FileFailure::scratchFailed, {}, error == ENOSPC ? "磁盘已满" : ""}; }

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

int openUnnamed(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return descriptor;
    std::string pattern = folder + "/veltrane-XXXXXX";
    const int named = mkostemp(pattern.data(), O_CLOEXEC);
    if (named >= 0) unlink(pattern.c_str());
    return named;
}

}  // namespace

Result<ScratchFile> ScratchFile::create() {
    auto native = std::make_unique<Native>();
    native->descriptor = openUnnamed(temporaryFolder());
    if (native->descriptor < 0) return failed(errno);
    return ScratchFile(std::move(native));
}

ScratchFile::ScratchFile(std::unique_ptr<Native> native) : native_(std::move(native)) {}
ScratchFile::ScratchFile(ScratchFile&&) noexcept = default;
ScratchFile::~ScratchFile() = default;

Status ScratchFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(native_->descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return failed(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

Status ScratchFile::rewind() {
    if (lseek(native_->descriptor, 0, SEEK_SET) != 0) return failed(errno);
    return {};
}

Result<std::size_t> ScratchFile::read(char* data, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(native_->descriptor, data, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return failed(errno);
    }
}

}  // namespace veltrane::files
