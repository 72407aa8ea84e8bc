// GBK in the browser, whose C library has no tables for code page 936: the Linux program's
// own table (iconv's), written into the build by tools/gbk-table, both ways.

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "files/gbk_native.h"
#include "files/text_encoding.h"
#include "runtime/utf8.h"

namespace veltrane::files {
namespace {

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kTrailsPerLead = 0xFF - kFirstTrail - 1;  // 0x7F is none

// The euro sign's 0x80 first, then each pair in order of lead and trail; 0 where there is none.
constexpr std::uint16_t kCharacters[] = {
#include "gbk_table.inc"
};
static_assert(std::size(kCharacters) == 1 + (0xFF - kFirstLead) * kTrailsPerLead);

// The character of a lead and trail byte, 0 where the code page has none.
char32_t characterOf(unsigned lead, unsigned trail) {
    if (lead < kFirstLead || lead > 0xFE || trail < kFirstTrail || trail > 0xFE || trail == 0x7F) return 0;
    const unsigned column = trail - kFirstTrail - (trail > 0x7F ? 1 : 0);
    return kCharacters[1 + (lead - kFirstLead) * kTrailsPerLead + column];
}

// Each character with its code, by character: one or two bytes, the lead in the high byte.
const std::vector<std::pair<char32_t, std::uint16_t>>& codesByCharacter() {
    static const auto codes = [] {
        std::vector<std::pair<char32_t, std::uint16_t>> codes{{kCharacters[0], 0x80}};
        for (unsigned lead = kFirstLead; lead <= 0xFE; ++lead)
            for (unsigned trail = kFirstTrail; trail <= 0xFE; ++trail)
                if (const char32_t character = characterOf(lead, trail))
                    codes.emplace_back(character, static_cast<std::uint16_t>(lead << 8 | trail));
        std::sort(codes.begin(), codes.end());
        return codes;
    }();
    return codes;
}

}  // namespace

std::optional<std::string> gbkFromUtf8(std::string_view utf8) {
    const auto& codes = codesByCharacter();
    std::string gbk;
    gbk.reserve(utf8.size());
    while (!utf8.empty()) {
        const runtime::Utf8Character character = runtime::firstUtf8Character(utf8);
        if (character.length == 0) return std::nullopt;
        utf8.remove_prefix(character.length);
        if (character.codePoint < 0x80) {
            gbk += static_cast<char>(character.codePoint);
            continue;
        }
        const auto found =
            std::lower_bound(codes.begin(), codes.end(), std::pair{character.codePoint, std::uint16_t{0}});
        if (found == codes.end() || found->first != character.codePoint) return std::nullopt;
        if (found->second > 0xFF) gbk += static_cast<char>(found->second >> 8);
        gbk += static_cast<char>(found->second & 0xFF);
    }
    return gbk;
}

std::optional<std::string> utf8FromWholeGbk(std::string_view gbk) {
    std::string utf8;
    utf8.reserve(gbk.size() * 3);
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        char32_t character = lead;
        if (lead == 0x80) {
            character = kCharacters[0];
        } else if (lead > 0x80) {
            character = i + 1 < gbk.size() ? characterOf(lead, static_cast<unsigned char>(gbk[++i])) : 0;
            if (character == 0) return std::nullopt;
        }
        runtime::appendUtf8(character, utf8);
    }
    return utf8;
}

}  // namespace veltrane::files
