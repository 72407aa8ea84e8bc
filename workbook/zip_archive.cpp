#include "workbook/zip_archive.h"

#include <algorithm>

#include "workbook/inflate.h"
#include "workbook/workbook_error.h"

namespace veltrane::workbook {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kDirectoryHeader = 0x02014b50;
constexpr std::uint32_t kDirectoryEnd = 0x06054b50;
constexpr std::size_t kDirectoryEndSize = 22;
constexpr std::size_t kLongestComment = 0xFFFF;

// Little-endian numbers at a place already known to lie inside the bytes.
std::uint32_t number(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}
std::uint16_t u16(std::string_view bytes, std::size_t at) { return static_cast<std::uint16_t>(number(bytes, at, 2)); }
std::uint32_t u32(std::string_view bytes, std::size_t at) { return number(bytes, at, 4); }

// Entry names compare as the package's part names do: without regard to ASCII case.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// However the directory lies, no entry is unpacked beyond this.
std::uint64_t mostBytesOf(const auto& entry) {
    return std::min(kMostEntryBytes, kMostPackingRatio * std::max<std::uint64_t>(entry.packedSize, 1));
}

}  // namespace

ZipArchive::ZipArchive(std::string bytes) : bytes_(std::move(bytes)) {
    const std::string_view all = bytes_;
    if (all.size() < kDirectoryEndSize) damaged("文件太短，不是完整的 zip 压缩包");
    // The directory's end record, found backwards: a comment of any length may follow it.
    const std::size_t lowest =
        all.size() - kDirectoryEndSize - std::min(kLongestComment, all.size() - kDirectoryEndSize);
    std::size_t end = all.size() - kDirectoryEndSize;
    while (u32(all, end) != kDirectoryEnd) {
        if (end == lowest) damaged("找不到 zip 压缩包的目录，文件可能不完整");
        --end;
    }
    const std::uint16_t count = u16(all, end + 10);
    const std::uint32_t directorySize = u32(all, end + 12);
    const std::uint32_t directoryOffset = u32(all, end + 16);
    if (count == 0xFFFF || directoryOffset == 0xFFFFFFFF) damaged("zip64 格式的压缩包，工作簿不会这样大");
    if (std::uint64_t{directoryOffset} + directorySize > end) damaged("zip 目录的位置超出了文件");

    std::size_t at = directoryOffset;
    const std::size_t directoryEnd = directoryOffset + directorySize;
    entries_.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        if (at + 46 > directoryEnd || u32(all, at) != kDirectoryHeader) damaged("zip 目录不完整");
        const std::uint16_t flags = u16(all, at + 8);
        const std::size_t nameLength = u16(all, at + 28);
        const std::size_t extraLength = u16(all, at + 30);
        const std::size_t commentLength = u16(all, at + 32);
        if (at + 46 + nameLength + extraLength + commentLength > directoryEnd) damaged("zip 目录不完整");
        Entry entry{std::string(all.substr(at + 46, nameLength)),
                    u16(all, at + 10),
                    u32(all, at + 16),
                    u32(all, at + 20),
                    u32(all, at + 24),
                    u32(all, at + 42)};
        if (flags & 1) throw WorkbookError("工作簿已加密（设了打开密码），读不了：请在 Excel 中去掉密码后另存一份再读");
        if (entry.size > kMostEntryBytes ||
            entry.size > kMostPackingRatio * std::max<std::uint64_t>(entry.packedSize, 1))
            tooLarge(entry.name);
        if (entry.headerOffset + 30 > directoryOffset) damaged(entry.name + " 的位置超出了文件");
        entries_.push_back(std::move(entry));
        at += 46 + nameLength + extraLength + commentLength;
    }
}

std::vector<ZipArchive::Deflated> ZipArchive::deflatedEntries() const {
    std::vector<Deflated> found;
    for (const Entry& entry : entries_) {
        const std::size_t header = static_cast<std::size_t>(entry.headerOffset);
        if (entry.method != 8 || u32(bytes_, header) != kLocalHeader) continue;
        const std::uint64_t start = header + 30 + std::uint64_t{u16(bytes_, header + 26)} + u16(bytes_, header + 28);
        if (start + entry.packedSize <= bytes_.size())
            found.push_back({entry.name, start, entry.packedSize, mostBytesOf(entry)});
    }
    return found;
}

const ZipArchive::Entry* ZipArchive::find(std::string_view name) const {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return sameName(e.name, name); });
    return found == entries_.end() ? nullptr : &*found;
}

std::string ZipArchive::read(std::string_view name) const {
    const Entry* entry = find(name);
    if (entry == nullptr) damaged("缺少 " + std::string(name));
    const std::string_view all = bytes_;
    const std::size_t header = static_cast<std::size_t>(entry->headerOffset);
    if (u32(all, header) != kLocalHeader) damaged(entry->name + " 的文件头不对");
    const std::uint64_t start = header + 30 + std::uint64_t{u16(all, header + 26)} + u16(all, header + 28);
    if (start + entry->packedSize > all.size()) damaged(entry->name + " 的数据超出了文件");
    const PackedEntry packed{entry->name,
                             all.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(entry->packedSize)),
                             entry->size};
    std::string bytes;
    if (entry->method == 0)
        bytes.assign(packed.packed);
    else if (entry->method == 8)
        bytes = inflated(packed, mostBytesOf(*entry));
    else
        damaged(entry->name + " 用了不认识的压缩方法 " + std::to_string(entry->method));
    if (bytes.size() != entry->size) damaged(entry->name + " 解压后的大小与目录所记不符");
    if (checksumOf(bytes) != entry->crc32) damaged(entry->name + " 的校验和不符");
    return bytes;
}

}  // namespace veltrane::workbook
