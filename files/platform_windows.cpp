// Windows: files opened by their wide names; standard streams in binary mode.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "files/platform.h"
#include "files/streams.h"

namespace veltrane::files {

std::FILE* openForReading(const std::filesystem::path& path) { return _wfopen(path.c_str(), L"rb"); }

// Result files are written through handles of their own, never through the C runtime's
// numbered streams, so none of them can take a standard stream's place.
void reserveStandardStreams() {}

// A console, and only a console: the C runtime's own test also takes the null device (NUL)
// for a terminal.
bool isTerminal(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void useBinaryMode(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }

}  // namespace veltrane::files
