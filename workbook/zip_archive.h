#pragma once
// The archive a workbook is: its central directory read once, and any entry unpacked by name.
// Nothing is unpacked that the directory lists as more than kMostEntryBytes or more than
// kMostPackingRatio times its packed size, nor beyond that however the directory lies.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::workbook {

inline constexpr std::uint64_t kMostEntryBytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kMostPackingRatio = 100;

class ZipArchive {
public:
    // The archive's bytes, kept; WorkbookError when it is damaged, encrypted or holds an entry
    // too large to unpack.
    explicit ZipArchive(std::string bytes);

    bool contains(std::string_view name) const { return find(name) != nullptr; }
    // The entry's bytes; WorkbookError when it is missing or damaged.
    std::string read(std::string_view name) const;

    // Where the deflated entries' bytes lie, for a page whose browser inflates them.
    struct Deflated {
        std::string name;
        std::uint64_t offset;
        std::uint64_t packedSize;
        std::uint64_t mostBytes;  // what it may unpack to
    };
    std::vector<Deflated> deflatedEntries() const;

private:
    struct Entry {
        std::string name;
        std::uint16_t method;
        std::uint32_t crc32;
        std::uint64_t packedSize;
        std::uint64_t size;
        std::uint64_t headerOffset;
    };
    const Entry* find(std::string_view name) const;

    std::string bytes_;
    std::vector<Entry> entries_;
};

}  // namespace veltrane::workbook
