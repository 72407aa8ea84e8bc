#pragma once
// Numbers as an engineer writes them on a sheet: a length to the centimetre, a gradient to
// three decimals, a discharge to four significant figures. Each text is the exact decimal
// value of the Double rounded once, so 1.005 (really 1.00499999999999989…) gives "1.00",
// never the "1.01" that scaling by 100 in binary would. A value exactly halfway rounds to the
// even digit, as GB/T 8170 rounds (2.125 → "2.12"). Zero, and a negative value that rounds to
// zero, is written without a sign. Not finite: "inf", "-inf", "nan".

#include <string>

namespace veltrane::runtime {

// Plain decimal with exactly `decimals` digits after the point: "12.86", "0.576", "33.00".
std::string fixedDecimalText(double value, int decimals);

// `figures` significant figures, trailing zeros kept since they are significant: "503.2",
// "0.001006", "2.500". Plain decimal where the window shows plain decimal (magnitudes in
// [1E-05, 1E+15) after rounding), otherwise with an exponent as the window writes it: "1.006E-07".
std::string significantFiguresText(double value, int figures);

}  // namespace veltrane::runtime
