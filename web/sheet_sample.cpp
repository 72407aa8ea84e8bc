// Prints a calculation sheet as the engine writes one (a case that failed: no numbers needed),
// from which the page's policy takes the sheet's style sheet.

#include <cstdio>

#include "sheet/calculation_sheet.h"

int main() {
    veltrane::sheet::CalculationSheet sheet("0", "2000-01-01");
    sheet.failedCase("", {}, "11 除数为零");
    sheet.write([](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stdout); });
}
