#pragma once
// Text <-> Double, the way the boxes of the window read and show numbers.
//
// Reading: leading blanks (space, tab, CR, LF, U+3000) are skipped, and so are blanks
// between the characters of a number ("1 000" is 1000). Then an optional sign, digits with
// at most one ".", an optional exponent "E"/"e" with optional sign and digits. The longest
// such prefix is the number; the rest is ignored; no digits at all read as 0. Full-width
// digits, signs, point and E read as their ASCII forms. The result is the correctly
// rounded Double; beyond the Double range: overflow error 6. No locale is consulted.
//
// Writing: the shortest text that reads back as the same Double; plain decimal for
// magnitudes in [1E-05, 1E+15), otherwise "1E+16", "2.5E-07". Zero (either sign) is "0".

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane::runtime {

struct ScannedNumber {
    double value = 0.0;
    std::size_t consumed = 0;  // code units up to the end of the number's last character
    bool hasDigits = false;    // false: the text held no number and value is 0
    bool onlyNumber = false;   // a number, and nothing but blanks after it
};

// The window's reading of a box.
double textToDouble(std::u16string_view text);

// The same rules over UTF-16 or UTF-8, telling how much of the text was the number, so a
// stricter caller can reject trailing text. Raises overflow error 6 like textToDouble.
ScannedNumber scanNumber(std::u16string_view text);
ScannedNumber scanNumber(std::string_view utf8);

std::u16string doubleToText(double value);
// Writes the same text as doubleToText, in ASCII, into out; returns the end. 32 chars suffice.
char* formatDouble(char* out, double value);
inline constexpr std::size_t kMaxDoubleTextLength = 32;

}  // namespace veltrane::runtime
