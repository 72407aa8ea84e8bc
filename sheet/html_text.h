#pragma once
// Text into HTML (and the SVG inside it), appended to a string.

#include <string>
#include <string_view>

namespace veltrane::sheet {

// Text as given, with &, <, > and " escaped. Bytes that are no UTF-8, and control
// characters, which neither HTML nor XML may carry, become U+FFFD.
void appendText(std::string& out, std::string_view utf8);

// A Double in the shortest text that reads back as the same value, the CSV's own form;
// beyond the Double range "超出范围".
void appendNumber(std::string& out, double value);

// A quantity's symbol as an engineer writes it, split by splitSymbol: H1 → H₁, Hd → H_d,
// a0 → a₀, k → k, dL → dL, the letters in italics.
void appendSymbol(std::string& out, std::string_view symbol);

// A formula in plain text, every symbol in it typeset by appendSymbol and "^-8" raised.
void appendFormula(std::string& out, std::string_view formula);

// A unit: "10^-8 m/s" → 10⁻⁸ m/s, "m^3/d" → m³/d; letters upright.
void appendUnit(std::string& out, std::string_view unit);

}  // namespace veltrane::sheet
