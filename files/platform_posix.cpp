// POSIX systems: plain file calls; a closed standard stream is reserved on the null device.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/platform.h"
#include "files/streams.h"

namespace veltrane::files {

std::FILE* openForReading(const std::filesystem::path& path) { return std::fopen(path.c_str(), "rb"); }

void reserveStandardStreams() {
    // Opened the wrong way round, so that reading standard input or writing standard output
    // and error fails as it did while they were closed. The lower numbers are open by then,
    // so open() takes the closed one, the lowest free number.
    constexpr int kModes[] = {O_WRONLY, O_RDONLY, O_RDONLY};
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream)
        if (fcntl(stream, F_GETFD) == -1 && errno == EBADF) open("/dev/null", kModes[stream] | O_NOCTTY);
}

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

void useBinaryMode(std::FILE*) {}

}  // namespace veltrane::files
