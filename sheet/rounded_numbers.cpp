#include "sheet/rounded_numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "runtime/rounded_text.h"

namespace veltrane::sheet {
namespace {

bool appendIfNotFinite(std::string& out, double value) {
    if (std::isfinite(value)) return false;
    out += "超出范围";
    return true;
}

}  // namespace

void appendLength(std::string& out, double metres) {
    if (!appendIfNotFinite(out, metres)) out += runtime::fixedDecimalText(metres, 2);
}

void appendElevation(std::string& out, double elevation) {
    out += "▽";
    appendLength(out, elevation);
}

void appendGradient(std::string& out, double gradient) {
    if (!appendIfNotFinite(out, gradient)) out += runtime::fixedDecimalText(gradient, 3);
}

void appendFourFigures(std::string& out, double value) {
    if (!appendIfNotFinite(out, value)) out += runtime::significantFiguresText(value, 4);
}

void appendCentimetresPerSecond(std::string& out, double k) {
    const double cmPerSecond = k * 1e-6;
    if (appendIfNotFinite(out, cmPerSecond)) return;
    if (cmPerSecond == 0) {
        out += "0";
        return;
    }
    // printf rounds the mantissa and carries into the exponent (9.999e-5 → 1.00e-04).
    char text[32];
    std::snprintf(text, sizeof text, "%.2e", cmPerSecond);
    const std::string_view written(text);
    const std::size_t e = written.find('e');
    out += written.substr(0, e);
    out += "×10<sup>";
    const int exponent = std::atoi(text + e + 1);
    if (exponent < 0) out += "−";
    out += std::to_string(std::abs(exponent)) + "</sup>";
}

int decimalsSupportedBy(double error, int most) {
    if (!(error > 0) || !std::isfinite(error)) return most;
    int decimals = 0;
    for (double scaled = error; scaled < 1 && decimals < most; scaled *= 10) ++decimals;
    return decimals;
}

void appendSupportedBy(std::string& out, double value, double error, int most) {
    if (!appendIfNotFinite(out, value)) out += runtime::fixedDecimalText(value, decimalsSupportedBy(error, most));
}

std::string textOf(void (*append)(std::string&, double), double value) {
    std::string out;
    append(out, value);
    return out;
}

}  // namespace veltrane::sheet
