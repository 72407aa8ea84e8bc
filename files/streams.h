#pragma once
// The program's files and standard streams. File names arrive as UTF-8; on Windows they are
// opened through the wide-character calls, so that Chinese file names work there too.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/byte_stream.h"

namespace veltrane::files {

std::filesystem::path pathFromUtf8(const std::string& name);

// An open C stream, named for messages ("标准输入") by whoever opened it.
class StreamSource : public ByteSource {
public:
    StreamSource(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
    Result<std::size_t> read(char* data, std::size_t size) override;

private:
    std::FILE* file_;
    std::string name_;
};

class StreamSink : public ByteSink {
public:
    StreamSink(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
    Status write(std::string_view bytes) override;
    Status flush() override;

private:
    std::FILE* file_;
    std::string name_;
};

class InputFile : public ByteSource {
public:
    static Result<InputFile> open(const std::string& nameUtf8);
    ~InputFile() override;
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;

    Result<std::size_t> read(char* data, std::size_t size) override;
    // Bytes in the file; 0 when that is not known beforehand (a pipe, a device).
    std::uint64_t size() const { return size_; }

private:
    InputFile(std::FILE* file, std::string name, std::uint64_t size)
        : file_(file), name_(std::move(name)), size_(size) {}

    std::FILE* file_;
    std::string name_;
    std::uint64_t size_;
};

// Standard input, output and error that were closed when the program started are opened
// onto the null device, unusable, so that no file the program opens takes their numbers: a
// closed standard output stays a failing standard output instead of becoming a result file.
void reserveStandardStreams();
bool isTerminal(std::FILE* stream);
// Windows would turn each "\n" written to or read from a standard stream into "\r\n".
void useBinaryMode(std::FILE* stream);

}  // namespace veltrane::files
