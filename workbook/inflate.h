#pragma once
// What unpacking an archive's entry needs of the system: raw deflate inflated, and the
// archive's checksum. Natively zlib does both; in the page the browser inflates, before the
// run, and hands the bytes over (inflate_web.cpp).

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane::workbook {

struct PackedEntry {
    std::string_view name;  // for the reasons
    std::string_view packed;
    std::uint64_t size = 0;  // unpacked, as listed
};

// The deflated entry's bytes; WorkbookError when they are damaged or would come to more than
// mostBytes.
std::string inflated(const PackedEntry& entry, std::uint64_t mostBytes);

// The CRC-32 the archive lists for an entry's bytes.
std::uint32_t checksumOf(std::string_view bytes);

}  // namespace veltrane::workbook
