#include "runtime/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "runtime/error.h"

namespace veltrane::runtime {
namespace {

// What one character of a box is to the reader. Full-width forms, which a Chinese input
// method types in full-width mode, are the same characters as their ASCII twins.
enum class Kind { Blank, Digit, Plus, Minus, Point, Exponent, Other };

struct Classified {
    Kind kind;
    char digit;  // '0'..'9' for a Digit
};

Classified classify(char32_t c) {
    if (c >= U'0' && c <= U'9') return {Kind::Digit, static_cast<char>(c)};
    if (c >= U'\uFF10' && c <= U'\uFF19') return {Kind::Digit, static_cast<char>('0' + (c - U'\uFF10'))};
    switch (c) {
        case U' ': case U'\t': case U'\r': case U'\n': case U'\u3000': return {Kind::Blank, 0};
        case U'+': case U'\uFF0B': return {Kind::Plus, 0};
        case U'-': case U'\uFF0D': return {Kind::Minus, 0};
        case U'.': case U'\uFF0E': return {Kind::Point, 0};
        case U'E': case U'e': case U'\uFF25': case U'\uFF45': return {Kind::Exponent, 0};
        default: return {Kind::Other, 0};
    }
}

// One code point and its length in code units. Anything that is not a character the
// reader knows (a lone surrogate, malformed UTF-8) comes out as Other and ends the number.
struct Decoded {
    char32_t c;
    std::size_t length;
};

Decoded decode(std::u16string_view text, std::size_t at) { return {text[at], 1}; }

Decoded decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    // Every non-ASCII character the reader knows is a three-byte sequence (U+3000, U+FFxx).
    if ((lead & 0xF0) == 0xE0 && at + 2 < text.size() && (byte(at + 1) & 0xC0) == 0x80 &&
        (byte(at + 2) & 0xC0) == 0x80)
        return {static_cast<char32_t>((lead & 0x0F) << 12 | (byte(at + 1) & 0x3F) << 6 | (byte(at + 2) & 0x3F)), 3};
    return {U'\uFFFD', 1};
}

// Where the number's first significant digit sits: the value is 0.d… × 10^exponent.
// Only used to tell overflow from underflow when the conversion reports either.
struct Magnitude {
    std::int64_t integerDigits = 0;     // significant digits before the point
    std::int64_t leadingFractionZeros = 0;  // zeros after the point before the first non-zero digit
    bool nonZero = false;
};

constexpr std::int64_t kExponentCap = 1'000'000'000;

template <class View>
ScannedNumber scan(View text) {
    std::string ascii;  // the number as from_chars reads it: [-]digits[.digits][e[-]digits]
    ScannedNumber result;
    Magnitude magnitude;
    enum class Part { Sign, Mantissa, Fraction } part = Part::Sign;
    bool negative = false;
    std::size_t at = 0;

    auto next = [&](std::size_t& position) {
        Decoded d = decode(text, position);
        Classified k = classify(d.c);
        while (k.kind == Kind::Blank) {
            position += d.length;
            if (position >= text.size()) return Classified{Kind::Other, 0};
            d = decode(text, position);
            k = classify(d.c);
        }
        position += d.length;
        return k;
    };

    // Sign and mantissa.
    while (at < text.size()) {
        std::size_t position = at;
        const Classified k = next(position);
        if (k.kind == Kind::Digit) {
            ascii += k.digit;
            result.hasDigits = true;
            if (k.digit != '0') magnitude.nonZero = true;
            if (part == Part::Fraction) {
                if (!magnitude.nonZero) ++magnitude.leadingFractionZeros;
            } else {
                if (magnitude.nonZero) ++magnitude.integerDigits;
                part = Part::Mantissa;
            }
        } else if (k.kind == Kind::Point && part != Part::Fraction) {
            ascii += '.';
            part = Part::Fraction;
        } else if ((k.kind == Kind::Plus || k.kind == Kind::Minus) && part == Part::Sign) {
            negative = k.kind == Kind::Minus;
            part = Part::Mantissa;
        } else {
            break;
        }
        at = position;
        if (result.hasDigits) result.consumed = at;  // "5." is a whole number too
    }
    if (!result.hasDigits) return ScannedNumber{};

    // Exponent: taken only when at least one digit follows the E and its sign.
    std::int64_t exponent = 0;
    {
        std::size_t position = result.consumed;
        if (position < text.size() && next(position).kind == Kind::Exponent) {
            std::string exponentText = "e";
            bool exponentNegative = false;
            bool exponentDigits = false;
            std::size_t afterSign = position;
            if (position < text.size()) {
                std::size_t probe = position;
                const Kind signKind = next(probe).kind;
                if (signKind == Kind::Plus || signKind == Kind::Minus) {
                    exponentNegative = signKind == Kind::Minus;
                    afterSign = probe;
                }
            }
            position = afterSign;
            if (exponentNegative) exponentText += '-';
            while (position < text.size()) {
                std::size_t probe = position;
                const Classified k = next(probe);
                if (k.kind != Kind::Digit) break;
                exponentText += k.digit;
                exponent = std::min(exponent * 10 + (k.digit - '0'), kExponentCap);
                exponentDigits = true;
                position = probe;
                result.consumed = position;
            }
            if (exponentDigits) {
                ascii += exponentText;
                if (exponentNegative) exponent = -exponent;
            }
        }
    }

    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        const std::int64_t decimalExponent = (magnitude.integerDigits > 0 ? magnitude.integerDigits
                                                                           : -magnitude.leadingFractionZeros) +
                                             exponent;
        if (magnitude.nonZero && decimalExponent > 0) raiseOverflow();
        value = 0.0;  // too small for a Double: it reads as zero
    }
    result.value = negative ? -value : value;

    // Trailing text: the strict reader of the batch calculator rejects anything but blanks.
    std::size_t rest = result.consumed;
    while (rest < text.size()) {
        const Decoded d = decode(text, rest);
        if (classify(d.c).kind != Kind::Blank) break;
        rest += d.length;
    }
    result.onlyNumber = rest == text.size();
    return result;
}

}  // namespace

ScannedNumber scanNumber(std::u16string_view text) { return scan(text); }

ScannedNumber scanNumber(std::string_view utf8) { return scan(utf8); }

double textToDouble(std::u16string_view text) { return scan(text).value; }

char* formatDouble(char* out, double value) {
    char* const last = out + kMaxDoubleTextLength;
    if (value == 0.0) {
        *out = '0';
        return out + 1;
    }
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-5 && magnitude < 1e15) return std::to_chars(out, last, value, std::chars_format::fixed).ptr;
    char* const end = std::to_chars(out, last, value, std::chars_format::scientific).ptr;
    for (char* p = out; p != end; ++p)
        if (*p == 'e') *p = 'E';
    return end;
}

std::u16string doubleToText(double value) {
    char buffer[kMaxDoubleTextLength];
    const char* const end = formatDouble(buffer, value);
    return std::u16string(static_cast<const char*>(buffer), end);
}

}  // namespace veltrane::runtime
