#pragma once
// UTF-16 text with its byte-order mark, as Excel's "Unicode 文本" export writes it (little
// endian, tab-separated): read by turning it into UTF-8 as it arrives, and written back in the
// order it came in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/byte_stream.h"

namespace veltrane::files {

enum class Utf16Order { littleEndian, bigEndian };

// The order a text's byte-order mark gives, when it starts with UTF-16's.
std::optional<Utf16Order> utf16Order(std::string_view start);
std::string_view utf16Mark(Utf16Order order);

// Well-formed UTF-8 as UTF-16 in that order, without a mark, appended to out.
void appendUtf16(std::string_view utf8, Utf16Order order, std::string& out);

// A whole UTF-16 text (no mark) as UTF-8, a unit that is no character as the byte 0xFF.
std::string utf8FromUtf16(std::string_view utf16, Utf16Order order);

// A UTF-16 source read as UTF-8. A unit that is no character (a lone surrogate, a zero, an odd
// last byte) comes out as the byte 0xFF, which no UTF-8 text has, so that the reader names its line.
class Utf16Source : public ByteSource {
public:
    // read: what was read of source already, after the mark.
    Utf16Source(ByteSource& source, Utf16Order order, std::string read);
    Result<std::size_t> read(char* data, std::size_t size) override;
    Utf16Order order() const { return order_; }
    // Bytes of UTF-16 taken from the source, its mark included.
    std::uint64_t bytesRead() const { return bytesRead_; }

private:
    ByteSource& source_;
    Utf16Order order_;
    std::string pending_;  // UTF-16 not yet decoded: at most a unit or a pair cut off
    std::string decoded_;  // UTF-8 not yet handed out
    std::size_t handedOut_ = 0;
    std::uint64_t bytesRead_ = 0;
    bool atEnd_ = false;
};

}  // namespace veltrane::files
