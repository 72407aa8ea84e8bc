#pragma once
// One entry of a workbook's archive unpacked: stored as it is, or inflated (raw deflate) by
// the system's zlib, and checked against the size and checksum the archive lists for it.

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane::workbook {

struct PackedEntry {
    std::string_view name;  // for the reasons
    std::string_view packed;
    std::uint16_t method = 0;  // 0 stored, 8 deflated
    std::uint64_t size = 0;    // unpacked, as listed
    std::uint32_t crc32 = 0;
};

// The entry's bytes; WorkbookError when they are damaged or would come to more than mostBytes.
std::string unpack(const PackedEntry& entry, std::uint64_t mostBytes);

}  // namespace veltrane::workbook
