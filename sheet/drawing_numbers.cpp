#include "sheet/drawing_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace veltrane::sheet {

double niceScale(double least) {
    // A power of ten below a subnormal `least` may round to zero, and the search would not end.
    if (!std::isnormal(least) || least < 0) return std::numeric_limits<double>::quiet_NaN();
    double decade = std::pow(10.0, std::floor(std::log10(least)));
    for (;;) {
        for (const double step : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0})
            if (step * decade >= least) return step * decade;
        decade *= 10;
    }
}

double niceBarLength(double metresPerMillimetre) {
    const double wanted = 30 * metresPerMillimetre;
    const double decade = std::pow(10.0, std::floor(std::log10(wanted)));
    for (const double step : {5.0, 2.0, 1.0})
        if (step * decade <= wanted) return step * decade;
    return decade;
}

std::string dimensionFigure(double metres) {
    char text[64];
    const double magnitude = std::fabs(metres);
    if (magnitude != 0 && (magnitude < 0.01 || magnitude >= 1e7))
        return std::string(text, std::to_chars(text, text + sizeof text, metres, std::chars_format::general, 3).ptr);
    std::string figure(text, std::to_chars(text, text + sizeof text, metres, std::chars_format::fixed, 2).ptr);
    while (figure.back() == '0') figure.pop_back();
    if (figure.back() == '.') figure.pop_back();
    return figure == "-0" ? "0" : figure;
}

}  // namespace veltrane::sheet
