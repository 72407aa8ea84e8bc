#pragma once
// Bytes put aside on the disk until they may be written, then read back from the start: rows
// that wait for the end of a run take no memory however many there are. The file has no name
// where the system allows it (Linux), or one the system deletes when it is closed (Windows),
// so that it goes with the process however the process ends.

#include <memory>

#include "files/byte_stream.h"

namespace veltrane::files {

class ScratchFile : public ByteSink, public ByteSource {
public:
    // In the system's folder for temporary files ($TMPDIR or /tmp; Windows' TEMP).
    static Result<ScratchFile> create();
    ~ScratchFile() override;
    ScratchFile(ScratchFile&&) noexcept;
    ScratchFile& operator=(ScratchFile&&) = delete;

    Status write(std::string_view bytes) override;
    // Reading starts again at the first byte written.
    Status rewind();
    Result<std::size_t> read(char* data, std::size_t size) override;

    // Each platform keeps its own handle here: scratch_file_posix.cpp, scratch_file_windows.cpp.
    struct Native;

private:
    explicit ScratchFile(std::unique_ptr<Native> native);
    std::unique_ptr<Native> native_;
};

}  // namespace veltrane::files
