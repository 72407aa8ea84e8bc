#include "files/utf16.h"

#include <algorithm>
#include <cstring>

#include "runtime/utf8.h"

namespace veltrane::files {
namespace {

constexpr std::size_t kReadSize = std::size_t{1} << 18;
constexpr char kNoCharacter = '\xFF';

char32_t unitAt(std::string_view bytes, std::size_t at, Utf16Order order) {
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return order == Utf16Order::littleEndian ? byte(0) | byte(1) << 8 : byte(0) << 8 | byte(1);
}

void appendUnit(char32_t unit, Utf16Order order, std::string& out) {
    const auto low = static_cast<char>(unit & 0xFF);
    const auto high = static_cast<char>(unit >> 8);
    if (order == Utf16Order::littleEndian) {
        out += low;
        out += high;
    } else {
        out += high;
        out += low;
    }
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The characters of utf16 appended to out in UTF-8; a unit that is no character as
// kNoCharacter. Returns how many bytes were decoded: all at the end of the text, otherwise up
// to a unit or a pair that the next piece completes.
std::size_t decodeUtf16(std::string_view utf16, Utf16Order order, bool atEnd, std::string& out) {
    std::size_t at = 0;
    while (at + 2 <= utf16.size()) {
        const char32_t unit = unitAt(utf16, at, order);
        if (isHighSurrogate(unit)) {
            if (at + 4 > utf16.size() && !atEnd) return at;  // its pair comes with the next piece
            const char32_t next = at + 4 <= utf16.size() ? unitAt(utf16, at + 2, order) : 0;
            if (isLowSurrogate(next)) {
                runtime::appendUtf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
                at += 4;
                continue;
            }
        }
        if (unit == 0 || isHighSurrogate(unit) || isLowSurrogate(unit))
            out += kNoCharacter;
        else
            runtime::appendUtf8(unit, out);
        at += 2;
    }
    if (!atEnd || at == utf16.size()) return at;
    out += kNoCharacter;  // half a unit at the end
    return utf16.size();
}

}  // namespace

std::optional<Utf16Order> utf16Order(std::string_view start) {
    if (start.starts_with("\xFF\xFE")) return Utf16Order::littleEndian;
    if (start.starts_with("\xFE\xFF")) return Utf16Order::bigEndian;
    return std::nullopt;
}

std::string_view utf16Mark(Utf16Order order) { return order == Utf16Order::littleEndian ? "\xFF\xFE" : "\xFE\xFF"; }

void appendUtf16(std::string_view utf8, Utf16Order order, std::string& out) {
    while (!utf8.empty()) {
        const runtime::Utf8Character character = runtime::firstUtf8Character(utf8);
        const char32_t c = character.length == 0 ? U'\uFFFD' : character.codePoint;
        utf8.remove_prefix(std::max<std::size_t>(character.length, 1));
        if (c < 0x10000) {
            appendUnit(c, order, out);
        } else {
            appendUnit(0xD800 + ((c - 0x10000) >> 10), order, out);
            appendUnit(0xDC00 + ((c - 0x10000) & 0x3FF), order, out);
        }
    }
}

Utf16Source::Utf16Source(ByteSource& source, Utf16Order order, std::string read)
    : source_(source), order_(order), pending_(std::move(read)), bytesRead_(pending_.size() + 2) {}

Result<std::size_t> Utf16Source::read(char* data, std::size_t size) {
    while (handedOut_ == decoded_.size() && !atEnd_) {
        decoded_.clear();
        handedOut_ = 0;
        const std::size_t had = pending_.size();
        pending_.resize(had + kReadSize);
        const Result<std::size_t> got = source_.read(pending_.data() + had, kReadSize);
        if (!got.ok()) return got.error();
        pending_.resize(had + got.value());
        bytesRead_ += got.value();
        atEnd_ = got.value() == 0;
        pending_.erase(0, decodeUtf16(pending_, order_, atEnd_, decoded_));
    }
    const std::size_t count = std::min(size, decoded_.size() - handedOut_);
    std::memcpy(data, decoded_.data() + handedOut_, count);
    handedOut_ += count;
    return count;
}

std::string utf8FromUtf16(std::string_view utf16, Utf16Order order) {
    std::string utf8;
    decodeUtf16(utf16, order, true, utf8);
    return utf8;
}

}  // namespace veltrane::files
