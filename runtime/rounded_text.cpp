#include "runtime/rounded_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace veltrane::runtime {
namespace {

// 17 significant digits, a sign, a point, an exponent and up to 14 leading or trailing zeros
// of plain decimal fit easily; fixed text of a value near 1E+308 does not, but no caller asks
// for that.
constexpr int kTextCapacity = 400;

bool onlyZeroDigits(std::string_view text) {
    for (char c : text)
        if (c >= '1' && c <= '9') return false;
    return true;
}

// "-0.00" for a tiny negative value reads as a sign without a number.
std::string withoutNegativeZero(std::string text) {
    if (text.starts_with('-') && onlyZeroDigits(text)) text.erase(0, 1);
    return text;
}

std::string notFiniteText(double value) {
    if (std::isnan(value)) return "nan";
    return value < 0 ? "-inf" : "inf";
}

// The x of d.ddd…e±x.
int exponentOf(std::string_view scientific) {
    std::string_view digits = scientific.substr(scientific.find('e') + 1);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    int exponent = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    return exponent;
}

// The digits of d.ddd…e±x as plain decimal: "5.032e+02" → "503.2".
std::string plainFromScientific(std::string_view scientific) {
    const std::size_t e = scientific.find('e');
    const int exponent = exponentOf(scientific);
    std::string_view mantissa = scientific.substr(0, e);
    std::string sign;
    if (mantissa.starts_with('-')) {
        sign = "-";
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    const int pointAfter = 1 + exponent;  // digits before the point
    if (pointAfter <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-pointAfter), '0') + digits;
    if (static_cast<std::size_t>(pointAfter) >= digits.size())
        return sign + digits + std::string(static_cast<std::size_t>(pointAfter) - digits.size(), '0');
    return sign + digits.substr(0, static_cast<std::size_t>(pointAfter)) + "." +
           digits.substr(static_cast<std::size_t>(pointAfter));
}

}  // namespace

std::string fixedDecimalText(double value, int decimals) {
    if (!std::isfinite(value)) return notFiniteText(value);
    char buffer[kTextCapacity];
    const auto result = std::to_chars(buffer, buffer + kTextCapacity, value, std::chars_format::fixed, decimals);
    return withoutNegativeZero(std::string(buffer, result.ptr));
}

std::string significantFiguresText(double value, int figures) {
    if (!std::isfinite(value)) return notFiniteText(value);
    if (value == 0.0) return fixedDecimalText(0.0, figures - 1);
    char buffer[kTextCapacity];
    // Scientific notation rounds to `figures` digits once, from the exact value.
    const auto result =
        std::to_chars(buffer, buffer + kTextCapacity, value, std::chars_format::scientific, figures - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const int exponent = exponentOf(scientific);
    if (exponent >= -5 && exponent < 15) return plainFromScientific(scientific);
    std::string text(scientific);
    text[text.find('e')] = 'E';
    return text;
}

}  // namespace veltrane::runtime
