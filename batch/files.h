#pragma once
// The program's files and standard streams. File names arrive as UTF-8; on Windows they are
// opened through the wide-character calls, so that Chinese file names work there too.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "batch/byte_stream.h"

namespace veltrane::batch {

std::filesystem::path pathFromUtf8(const std::string& name);

// An open C stream; a failing read or write raises RunError naming what it is.
class StreamSource : public ByteSource {
public:
    StreamSource(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
    std::size_t read(char* data, std::size_t size) override;

protected:
    std::FILE* file_;
    std::string name_;
};

class StreamSink : public ByteSink {
public:
    StreamSink(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
    void write(std::string_view bytes) override;

protected:
    std::FILE* file_;
    std::string name_;
};

class InputFile : public StreamSource {
public:
    explicit InputFile(const std::string& name);  // RunError when it cannot be opened
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Bytes in the file; 0 when that is not known beforehand (a pipe, a device).
    std::uint64_t size() const { return size_; }

private:
    std::uint64_t size_ = 0;
};

bool isTerminal(std::FILE* stream);
// Windows would turn each "\n" written to or read from a standard stream into "\r\n".
void useBinaryMode(std::FILE* stream);

}  // namespace veltrane::batch
