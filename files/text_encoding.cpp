#include "files/text_encoding.h"

#include <algorithm>

#include "files/gbk_native.h"
#include "runtime/utf8.h"

namespace veltrane::files {
namespace {

constexpr unsigned char byteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

constexpr bool isGbkLead(unsigned char byte) { return byte > 0x80 && byte < 0xFF; }
constexpr bool isGbkTrail(unsigned char byte) { return byte >= 0x40 && byte != 0x7F && byte != 0xFF; }

// How many bytes the character at i takes: two for a lead and a trail byte, else one.
std::size_t gbkCharacterLength(std::string_view text, std::size_t i) {
    return isGbkLead(byteAt(text, i)) && i + 1 < text.size() && isGbkTrail(byteAt(text, i + 1)) ? 2 : 1;
}

}  // namespace

bool isPlainAscii(std::string_view text) {
    // No early exit and no branch, so that the compiler can look at many bytes at once.
    unsigned char all = 0;
    unsigned char least = 0xFF;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        all |= byte;
        least = std::min(least, byte);
    }
    return all < 0x80 && least > 0;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byteAt(text, i);
        if (lead > 0 && lead < 0x80) {  // most of a table: no need to decode
            ++i;
            continue;
        }
        const runtime::Utf8Character character = runtime::firstUtf8Character(text.substr(i));
        if (character.length == 0 || character.codePoint == 0) return i;
        i += character.length;
    }
    return i;
}

// Code page 936 as the spreadsheet programs write it: ASCII, 0x80 for the euro sign, and
// pairs of a lead byte 0x81-0xFE and a trail byte 0x40-0xFE other than 0x7F.
std::size_t gbkLength(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byteAt(text, i);
        if (lead == 0 || lead == 0xFF) return i;
        if (lead <= 0x80) {
            ++i;
            continue;
        }
        if (gbkCharacterLength(text, i) != 2) return i;
        i += 2;
    }
    return i;
}

std::string utf8FromGbk(std::string_view gbk) {
    if (std::optional<std::string> whole = utf8FromWholeGbk(gbk)) return std::move(*whole);
    // Rare: a label with a pair the code page leaves unassigned. Character by character, so
    // that only that pair is lost.
    std::string utf8;
    for (std::size_t i = 0; i < gbk.size();) {
        const std::size_t length = gbkCharacterLength(gbk, i);
        utf8 += utf8FromWholeGbk(gbk.substr(i, length)).value_or("\uFFFD");
        i += length;
    }
    return utf8;
}

TextEncoding guessEncoding(std::string_view firstBytes) {
    const std::size_t utf8 = utf8Length(firstBytes);
    if (utf8 == firstBytes.size()) return TextEncoding::Utf8;
    return gbkLength(firstBytes) > utf8 ? TextEncoding::Gbk : TextEncoding::Utf8;
}

}  // namespace veltrane::files
