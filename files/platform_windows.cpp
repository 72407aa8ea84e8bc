// Windows: files opened by their wide names; standard streams in binary mode.

#include <fcntl.h>
#include <io.h>

#include "files/platform.h"
#include "files/streams.h"

namespace veltrane::files {

std::FILE* openForReading(const std::filesystem::path& path) { return _wfopen(path.c_str(), L"rb"); }

// Result files are written through handles of their own, never through the C runtime's
// numbered streams, so none of them can take a standard stream's place.
void reserveStandardStreams() {}

bool isTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

void useBinaryMode(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }

}  // namespace veltrane::files
