#pragma once
// The round numbers a drawing is laid out with: its scale, the length of its scale bar, and
// the figures written on its dimensions.

#include <string>

namespace veltrane::sheet {

// 1:N with N one of the drawing scales engineers use (1, 1.5, 2, 2.5, 3, 4, 5 or 6 times a
// power of ten): the smallest such N at least `least`. Where `least` is no positive normal
// number there is no such scale: NaN. Beyond the largest Double, infinity.
double niceScale(double least);

// A length for the scale bar of about thirty millimetres of paper: 1, 2 or 5 times a power of
// ten metres, at most thirty millimetres' worth.
double niceBarLength(double metresPerMillimetre);

// A dimension's figure: metres to the centimetre, as a drawing gives them (the tables on the
// sheet carry every digit); three significant digits below a centimetre and from 10^7 m on.
std::string dimensionFigure(double metres);

}  // namespace veltrane::sheet
