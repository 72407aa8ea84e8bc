#pragma once
// Numbers in the body of the sheet as an engineer writes them (runtime/rounded_text.h):
// lengths and levels to the centimetre, gradients to three decimals, discharges to four
// significant figures. Every digit of each value stands in the sheet's appendix
// (appendNumber, the shortest text that reads back as the same Double); these are for reading.
// A value beyond the Double range is "超出范围", as appendNumber writes it.

#include <string>

namespace veltrane::sheet {

// Metres to 0.01, trailing zeros kept ("69.00"): the precision is part of the statement.
void appendLength(std::string& out, double metres);

// A level above the foundation as an elevation, ▽ and metres to 0.01: "▽108.73".
void appendElevation(std::string& out, double elevation);

// A gradient to 0.001: "0.305".
void appendGradient(std::string& out, double gradient);

// Four significant figures: "503.2", "0.001006", "1.006E-07".
void appendFourFigures(std::string& out, double value);

// k given in 10^-8 m/s as soil reports give it, in cm/s to three significant figures, as markup:
// 100 → "1.00×10<sup>−4</sup>".
void appendCentimetresPerSecond(std::string& out, double k);

// The decimals a value whose estimated error is `error` deserves: down to the decimal where the
// error's first significant digit stands (0.4 → 1, 0.04 → 2, 0.099 → 2, 4 → 0), never fewer
// than none and never more than `most`; an error of zero, or one that is no number, leaves
// `most`.
int decimalsSupportedBy(double error, int most);

// The value to the decimals its error supports: "5.0", "-0.39", "574".
void appendSupportedBy(std::string& out, double value, double error, int most);

// What one of these (or appendNumber) appends, as a string of its own: for a table's cell.
std::string textOf(void (*append)(std::string&, double), double value);

}  // namespace veltrane::sheet
