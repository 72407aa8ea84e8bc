#pragma once
// A console window on Windows, written through its wide-character interface: the console shows
// Chinese correctly whatever its code page, where bytes would be read in the code page (936 on
// a Chinese Windows) and UTF-8 would come out garbled. Redirected to a file or a pipe, a
// standard stream takes bytes as on every other system.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/byte_stream.h"

namespace veltrane::files {

class ConsoleSink : public ByteSink {
public:
    // Hands wide text to the console; false when the console took none of it. The program's
    // writes WriteConsoleW; a test captures the text instead.
    using WideWriter = std::function<bool(std::wstring_view)>;

    ConsoleSink(WideWriter writer, std::string name) : writer_(std::move(writer)), name_(std::move(name)) {}

    // Bytes in the encoding last given (UTF-8 at first). A character split between two writes
    // is shown whole with the second.
    Status write(std::string_view bytes) override;
    // What is left of a character cut off at the end is shown as it is.
    Status flush() override;
    void textEncoding(TextEncoding encoding) override { encoding_ = encoding; }

private:
    Status show(std::string_view bytes);

    WideWriter writer_;
    std::string name_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::string pending_;  // the start of a character whose end has not come yet
};

// The console a standard stream writes to, or none when the stream goes to a file, a pipe or
// the null device (isTerminal). Windows only.
std::optional<ConsoleSink> consoleOf(std::FILE* stream, std::string name);

}  // namespace veltrane::files
