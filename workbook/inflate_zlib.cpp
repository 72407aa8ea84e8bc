#include <zlib.h>

#include <algorithm>
#include <new>
#include <string>

#include "workbook/inflate.h"
#include "workbook/workbook_error.h"

namespace veltrane::workbook {
namespace {

// zlib counts in unsigned int: a larger entry goes through in pieces.
constexpr std::size_t kStep = std::size_t{1} << 30;

}  // namespace

std::string inflated(const PackedEntry& entry, std::uint64_t mostBytes) {
    z_stream stream{};
    // The stream is ended on every way out, a refusal included.
    struct Ending {
        z_stream& stream;
        ~Ending() { inflateEnd(&stream); }
    };
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    const Ending ending{stream};
    std::string out;
    // The listed size is trusted only as far as the limit: one byte more shows a liar.
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, mostBytes) + 1));
    const char* in = entry.packed.data();
    std::size_t inLeft = entry.packed.size();
    std::size_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (produced == out.size()) {
            if (out.size() > mostBytes) tooLarge(entry.name);
            out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(out.size() * 2, mostBytes + 1)));
        }
        const std::size_t inStep = std::min(inLeft, kStep);
        const std::size_t outStep = std::min(out.size() - produced, kStep);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
        stream.avail_in = static_cast<uInt>(inStep);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(outStep);
        status = inflate(&stream, Z_NO_FLUSH);
        in += inStep - stream.avail_in;
        inLeft -= inStep - stream.avail_in;
        produced += outStep - stream.avail_out;
        if (status == Z_BUF_ERROR && stream.avail_out != 0) break;  // the packed bytes ended early
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    if (produced > mostBytes) tooLarge(entry.name);
    if (status != Z_STREAM_END) damaged(std::string(entry.name) + " 的压缩数据不完整或有错");
    out.resize(produced);
    return out;
}

std::uint32_t checksumOf(std::string_view bytes) {
    uLong crc = crc32(0, nullptr, 0);
    for (std::size_t at = 0; at < bytes.size(); at += kStep)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at),
                    static_cast<uInt>(std::min(kStep, bytes.size() - at)));
    return static_cast<std::uint32_t>(crc);
}

}  // namespace veltrane::workbook
