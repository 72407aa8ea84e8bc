#include "batch/text_encoding.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "batch/run_error.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace veltrane::batch {
namespace {

constexpr unsigned char byteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

constexpr bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

[[noreturn]] void notConvertible(std::string_view utf8) {
    throw RunError("无法把 “" + std::string(utf8) + "” 写成 GBK 编码");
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
        if (lead == 0) return i;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence and the range of its second byte, which rules out
        // overlong forms, the surrogates and anything beyond U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        if (text.size() - i < length) return i;
        const unsigned char second = byteAt(text, i + 1);
        if (second < low || second > high) return i;
        for (std::size_t k = 2; k < length; ++k)
            if (!isContinuation(byteAt(text, i + k))) return i;
        i += length;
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
        if (i + 1 == text.size()) return i;
        const unsigned char trail = byteAt(text, i + 1);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return i;
        i += 2;
    }
    return i;
}

TextEncoding guessEncoding(std::string_view firstBytes) {
    const std::size_t utf8 = utf8Length(firstBytes);
    if (utf8 == firstBytes.size()) return TextEncoding::Utf8;
    return gbkLength(firstBytes) > utf8 ? TextEncoding::Gbk : TextEncoding::Utf8;
}

std::string_view TextEncoder::operator()(std::string_view utf8) {
    if (encoding_ == TextEncoding::Utf8 || isPlainAscii(utf8)) return utf8;
    auto found = converted_.find(utf8);
    if (found == converted_.end()) found = converted_.emplace(std::string(utf8), gbkFromUtf8(utf8)).first;
    return found->second;
}

#ifdef _WIN32

std::string gbkFromUtf8(std::string_view utf8) {
    if (utf8.empty()) return {};
    constexpr UINT kGbk = 936;
    const int size = static_cast<int>(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (wideLength <= 0) notConvertible(utf8);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), wideLength);
    BOOL usedDefault = FALSE;
    const int length =
        WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) notConvertible(utf8);
    std::string gbk(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, gbk.data(), length, nullptr, nullptr);
    return gbk;
}

std::string utf8FromGbk(std::string_view gbk) {
    if (gbk.empty()) return {};
    constexpr UINT kGbk = 936;
    const int size = static_cast<int>(gbk.size());
    const int wideLength = MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, gbk.data(), size, nullptr, 0);
    if (wideLength <= 0) return std::string(gbk);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, gbk.data(), size, wide.data(), wideLength);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string(gbk);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

#else

namespace {

// The text from one encoding to the other in room for `room` bytes; none when it cannot be
// converted whole.
std::optional<std::string> convert(const char* to, const char* from, std::string_view text, std::size_t room) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string converted(room, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* out = converted.data();
    std::size_t outLeft = converted.size();
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
    converted.resize(converted.size() - outLeft);
    return converted;
}

}  // namespace

std::string gbkFromUtf8(std::string_view utf8) {
    // GBK never takes more bytes than UTF-8 for the same text.
    std::optional<std::string> gbk = convert("CP936", "UTF-8", utf8, utf8.size());
    if (!gbk) notConvertible(utf8);
    return std::move(*gbk);
}

std::string utf8FromGbk(std::string_view gbk) {
    // A GBK character of one byte is one in UTF-8 too, one of two bytes at most three.
    std::optional<std::string> utf8 = convert("UTF-8", "CP936", gbk, gbk.size() * 3 / 2 + 4);
    if (!utf8) return std::string(gbk);
    return std::move(*utf8);
}

#endif

}  // namespace veltrane::batch
