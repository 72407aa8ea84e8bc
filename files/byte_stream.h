#pragma once
// Where a table comes from and where the result goes: a file, a pipe, or memory in the tests.

#include <cstddef>
#include <string_view>

#include "files/file_error.h"
#include "files/text_encoding.h"

namespace veltrane::files {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes into data; 0 only at the end.
    virtual Result<std::size_t> read(char* data, std::size_t size) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // All of bytes, or what went wrong.
    virtual Status write(std::string_view bytes) = 0;
    // Everything written so far handed on, where the sink keeps some back.
    virtual Status flush() { return {}; }
    // The text that follows is in this encoding: a sink that shows text to a person (a console)
    // reads it so; files and pipes take the bytes as they are.
    virtual void textEncoding(TextEncoding) {}
};

}  // namespace veltrane::files
