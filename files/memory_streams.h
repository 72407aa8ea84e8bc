#pragma once
// Bytes held in memory as a source or a sink: a table handed over in pieces of a chosen size
// (so that records, quotes and line ends fall across a reader's refills), and a result kept
// until it may be written.

#include <algorithm>
#include <cstring>
#include <string>

#include "files/byte_stream.h"

namespace veltrane::files {

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string text, std::size_t piece = std::string::npos)
        : text_(std::move(text)), piece_(piece) {}
    Result<std::size_t> read(char* data, std::size_t size) override {
        const std::size_t count = std::min({size, piece_, text_.size() - at_});
        std::memcpy(data, text_.data() + at_, count);
        at_ += count;
        return count;
    }

private:
    std::string text_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

class MemorySink : public ByteSink {
public:
    Status write(std::string_view bytes) override {
        text.append(bytes);
        return {};
    }
    std::string text;
};

}  // namespace veltrane::files
