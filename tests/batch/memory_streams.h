#pragma once
// Tables in memory, handed over in pieces of a chosen size so that records, quotes and
// line endings fall across the reader's refills.

#include <algorithm>
#include <cstring>
#include <string>

#include "files/byte_stream.h"

namespace veltrane::batch::testing {

class StringSource : public files::ByteSource {
public:
    explicit StringSource(std::string text, std::size_t piece = std::string::npos)
        : text_(std::move(text)), piece_(piece) {}
    files::Result<std::size_t> read(char* data, std::size_t size) override {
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

class StringSink : public files::ByteSink {
public:
    files::Status write(std::string_view bytes) override {
        text.append(bytes);
        return {};
    }
    std::string text;
};

}  // namespace veltrane::batch::testing
