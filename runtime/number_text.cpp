#include "runtime/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "runtime/error.h"
#include "runtime/utf8.h"

namespace veltrane::runtime {
namespace {

// What one character of a box is to the reader. Full-width forms, which a Chinese input
// method types in full-width mode, are the same characters as their ASCII twins.
enum class Kind { Blank, Digit, Plus, Minus, Point, Exponent, Other, End };

struct Classified {
    Kind kind;
    char digit;  // '0'..'9' for a Digit
};

Classified classify(char32_t c) {
    if (c >= U'0' && c <= U'9') return {Kind::Digit, static_cast<char>(c)};
    if (c >= U'\uFF10' && c <= U'\uFF19') return {Kind::Digit, static_cast<char>('0' + (c - U'\uFF10'))};
    switch (c) {
    case U' ':
    case U'\t':
    case U'\r':
    case U'\n':
    case U'\u3000':
        return {Kind::Blank, 0};
    case U'+':
    case U'\uFF0B':
        return {Kind::Plus, 0};
    case U'-':
    case U'\uFF0D':
        return {Kind::Minus, 0};
    case U'.':
    case U'\uFF0E':
        return {Kind::Point, 0};
    case U'E':
    case U'e':
    case U'\uFF25':
    case U'\uFF45':
        return {Kind::Exponent, 0};
    default:
        return {Kind::Other, 0};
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
    const Utf8Character character = firstUtf8Character(text.substr(at));
    if (character.length == 0) return {U'\uFFFD', 1};
    return {character.codePoint, character.length};
}

// Where the number's first significant digit sits: the value is 0.d… × 10^exponent().
// Only used to tell overflow from underflow when the conversion reports either.
class Magnitude {
public:
    void count(char digit, bool afterPoint) {
        if (digit != '0') nonZero_ = true;
        if (!afterPoint && nonZero_) ++integerDigits_;
        if (afterPoint && !nonZero_) ++leadingFractionZeros_;
    }
    bool nonZero() const { return nonZero_; }
    std::int64_t exponent() const { return integerDigits_ > 0 ? integerDigits_ : -leadingFractionZeros_; }

private:
    std::int64_t integerDigits_ = 0;         // significant digits before the point
    std::int64_t leadingFractionZeros_ = 0;  // zeros after the point before the first non-zero digit
    bool nonZero_ = false;
};

// Far beyond any Double, and small enough that adding the digit count cannot overflow.
constexpr std::int64_t kExponentCap = 1'000'000'000;

template <class View>
class Reader {
public:
    explicit Reader(View text) : text_(text) {}

    ScannedNumber read() {
        ScannedNumber result;
        std::string ascii;  // the number as from_chars reads it: digits[.digits][e[-]digits]
        Magnitude magnitude;
        std::size_t at = 0;
        std::size_t end = 0;

        bool negative = false;
        if (const Kind sign = peek(at, end).kind; sign == Kind::Plus || sign == Kind::Minus) {
            negative = sign == Kind::Minus;
            at = end;
        }
        bool point = false;
        for (Classified c = peek(at, end); c.kind == Kind::Digit || (c.kind == Kind::Point && !point);
             c = peek(at, end)) {
            if (c.kind == Kind::Point) {
                point = true;
                ascii += '.';
            } else {
                result.hasDigits = true;
                magnitude.count(c.digit, point);
                ascii += c.digit;
            }
            at = end;
        }
        if (!result.hasDigits) return ScannedNumber{};
        result.consumed = at;  // "5." is a whole number too

        const std::int64_t exponent = readExponent(result.consumed, ascii);
        double value = 0.0;
        if (std::from_chars(ascii.data(), ascii.data() + ascii.size(), value).ec == std::errc::result_out_of_range) {
            if (magnitude.nonZero() && magnitude.exponent() + exponent > 0) raiseOverflow();
            value = 0.0;  // too small for a Double: it reads as zero
        }
        result.value = negative ? -value : value;
        // The strict reader of the batch calculator rejects anything but blanks after the number.
        result.onlyNumber = peek(result.consumed, end).kind == Kind::End;
        return result;
    }

private:
    // An exponent is taken only when at least one digit follows the E and its sign; then it
    // goes into ascii and consumed moves past it. Returns its value, capped.
    std::int64_t readExponent(std::size_t& consumed, std::string& ascii) const {
        std::size_t at = consumed;
        std::size_t end = 0;
        if (peek(at, end).kind != Kind::Exponent) return 0;
        at = end;
        bool negative = false;
        if (const Kind sign = peek(at, end).kind; sign == Kind::Plus || sign == Kind::Minus) {
            negative = sign == Kind::Minus;
            at = end;
        }
        std::string digits;
        std::int64_t exponent = 0;
        for (Classified c = peek(at, end); c.kind == Kind::Digit; c = peek(at, end)) {
            digits += c.digit;
            exponent = std::min(exponent * 10 + (c.digit - '0'), kExponentCap);
            at = end;
        }
        if (digits.empty()) return 0;
        ascii += negative ? "e-" : "e";
        ascii += digits;
        consumed = at;
        return negative ? -exponent : exponent;
    }

    // The first character from position on that is no blank, and in end where it ends.
    Classified peek(std::size_t position, std::size_t& end) const {
        while (position < text_.size()) {
            const Decoded d = decode(text_, position);
            position += d.length;
            const Classified c = classify(d.c);
            if (c.kind != Kind::Blank) {
                end = position;
                return c;
            }
        }
        end = position;
        return {Kind::End, 0};
    }

    View text_;
};

template <class View>
ScannedNumber scan(View text) {
    return Reader<View>(text).read();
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
