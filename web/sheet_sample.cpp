// Prints a calculation sheet as the page opens one, the sheet of one computed case (a dam of
// round numbers), from which the page's policy takes the sheet's style sheet: the styles of the
// case's page and of its finite-element check.

#include <cstdio>
#include <string>

#include "core/computed_case.h"
#include "runtime/variant.h"
#include "sheet/calculation_sheet.h"

int main() {
    using veltrane::runtime::Variant;
    veltrane::core::Form1Fields dam;
    dam.H1 = Variant::fromDouble(30);
    dam.H2 = Variant::fromDouble(5);
    dam.Hd = Variant::fromDouble(33);
    dam.m1 = Variant::fromDouble(3);
    dam.m2 = Variant::fromDouble(2.5);
    dam.h = Variant::fromDouble(8);
    dam.m = Variant::fromDouble(1.5);
    dam.b = Variant::fromDouble(2);
    dam.k = Variant::fromDouble(100);
    dam.L = Variant::fromDouble(200);
    const std::string sheet = veltrane::sheet::sheetOfOneCase(veltrane::core::computeCase(dam), "0", "2000-01-01");
    std::fwrite(sheet.data(), 1, sheet.size(), stdout);
}
