#pragma once
// Where a table comes from and where the result goes: a file, a pipe, or memory in the tests.

#include <cstddef>
#include <string_view>

namespace veltrane::batch {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes into data; 0 only at the end. Raises RunError when the source fails.
    virtual std::size_t read(char* data, std::size_t size) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // All of bytes, or RunError.
    virtual void write(std::string_view bytes) = 0;
};

}  // namespace veltrane::batch
