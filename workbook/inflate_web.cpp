// In the page the browser inflates: before a workbook is run, the page's worker unpacks each
// deflated part with DecompressionStream("deflate-raw"), stopping at the part's limit, and hands
// the bytes over here by the part's name (web/table_engine.cpp).

#include <array>
#include <map>

#include "workbook/handed_over.h"
#include "workbook/inflate.h"
#include "workbook/workbook_error.h"

namespace veltrane::workbook {
namespace {

struct HandedOver {
    std::string bytes;
    InflateOutcome outcome;
};
std::map<std::string, HandedOver, std::less<>> handedOver;

}  // namespace

void handOver(std::string name, std::string bytes, InflateOutcome outcome) {
    handedOver[std::move(name)] = {std::move(bytes), outcome};
}

void forgetHandedOver() { handedOver.clear(); }

std::string inflated(const PackedEntry& entry, std::uint64_t) {
    const auto found = handedOver.find(entry.name);
    if (found == handedOver.end()) damaged(std::string(entry.name) + " 没有解压");
    if (found->second.outcome == InflateOutcome::tooLarge) tooLarge(entry.name);
    if (found->second.outcome == InflateOutcome::damaged) damaged(std::string(entry.name) + " 的压缩数据不完整或有错");
    return std::move(found->second.bytes);
}

std::uint32_t checksumOf(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace veltrane::workbook
