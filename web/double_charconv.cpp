#include "web/double_charconv.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using std::chars_format;
using std::errc;
using std::to_chars_result;

// A positive finite Double as d.ddd × 10^exponent, with the fewest digits that read back as
// it; of two such texts, the nearer. JavaScript's Number.prototype.toExponential() gives just
// these digits.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

EM_JS(void, writeShortestExponential, (double value, char* out, int size),
      { stringToUTF8(value.toExponential(), out, size); });

Decimal shortest(double value) {
    char text[40];  // "1.2345678901234567e-308"
    writeShortestExponential(value, text, sizeof text);
    Decimal decimal;
    const char* at = text;
    for (; *at != 'e'; ++at)
        if (*at != '.') decimal.digits += *at;
    decimal.exponent = std::atoi(at + 1);
    return decimal;
}

to_chars_result put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

std::string exponentText(int exponent) {
    char text[8];
    std::snprintf(text, sizeof text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text;
}

std::string scientific(const Decimal& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    return text + exponentText(d.exponent);
}

std::string fixed(const Decimal& d) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent >= count - 1) return d.digits + std::string(static_cast<std::size_t>(d.exponent - count + 1), '0');
    if (d.exponent >= 0) {
        const auto whole = static_cast<std::size_t>(d.exponent + 1);
        return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
    }
    return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

// Infinities and NaN as the native library writes them; empty for a finite value.
std::string special(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return std::signbit(value) ? "-inf" : "inf";
    return {};
}

to_chars_result shortestChars(char* first, char* last, double value, bool allowFixed, bool allowScientific) {
    if (const std::string text = special(value); !text.empty()) return put(first, last, text);
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0.0) return put(first, last, sign + (allowFixed ? "0" : "0e+00"));
    const Decimal d = shortest(std::fabs(value));
    if (!allowScientific) return put(first, last, sign + fixed(d));
    if (!allowFixed) return put(first, last, sign + scientific(d));
    // Without a format: the shorter of the two, the fixed one where they are alike long.
    const std::string f = fixed(d);
    const std::string s = scientific(d);
    return put(first, last, sign + (f.size() <= s.size() ? f : s));
}

}  // namespace

namespace std {

to_chars_result to_chars(char* first, char* last, double value) {
    return shortestChars(first, last, value, true, true);
}

to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    if (format == chars_format::fixed) return shortestChars(first, last, value, true, false);
    if (format == chars_format::scientific) return shortestChars(first, last, value, false, true);
    return shortestChars(first, last, value, true, true);
}

to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    if (const std::string text = special(value); !text.empty()) return put(first, last, text);
    const char* pattern = format == chars_format::fixed ? "%.*f" : format == chars_format::scientific ? "%.*e" : "%.*g";
    const int length = std::snprintf(nullptr, 0, pattern, precision, value);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, value);
    text.pop_back();
    return put(first, last, text);
}

from_chars_result from_chars(const char* first, const char* last, double& value, chars_format) {
    // A plain decimal number: an optional minus, digits with at most one point, an exponent.
    std::string text(first, last);
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    bool nonZero = false;
    bool point = false;
    std::size_t digitCount = 0;
    for (; at < text.size(); ++at) {
        if (text[at] == '.' && !point) {
            point = true;
        } else if (text[at] >= '0' && text[at] <= '9') {
            ++digitCount;
            nonZero = nonZero || text[at] != '0';
        } else {
            break;
        }
    }
    if (digitCount == 0) return {first, errc::invalid_argument};
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t e = at + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        const std::size_t exponentDigits = e;
        while (e < text.size() && text[e] >= '0' && text[e] <= '9') ++e;
        if (e > exponentDigits) at = e;
    }
    text.resize(at);
    const double read = std::strtod(text.c_str(), nullptr);
    const char* end = first + at;
    if (std::isinf(read) || (read == 0.0 && nonZero)) return {end, errc::result_out_of_range};
    value = read;
    return {end, errc{}};
}

}  // namespace std
