#pragma once
// Large case tables for the tests and the throughput measurement: realistic dams, with a
// few rows that fail in each way and, when asked, a quoted case name with a comma in it.

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace veltrane::batch::testing {

struct TableShape {
    bool caseNames = true;    // an eleventh column, "case", before the numbers
    bool failingRows = true;  // a zero divisor, an unreadable field and a Q beyond range now and then
};

inline std::string generateTable(std::size_t rows, std::uint32_t seed, TableShape shape = {}) {
    std::mt19937 draw(seed);
    // A number between low and low + span with two decimals, as an engineer types it.
    char text[32];
    const auto number = [&](int low, int span) {
        const unsigned hundredths = draw() % static_cast<unsigned>(span * 100);
        std::snprintf(text, sizeof text, "%d.%02u", low + static_cast<int>(hundredths / 100), hundredths % 100);
        return std::string(text);
    };

    std::string table = shape.caseNames ? "case," : "";
    table += "H1,H2,Hd,m1,m2,h,m,b,k,L\n";
    for (std::size_t row = 0; row < rows; ++row) {
        if (shape.caseNames) {
            table += row % 7 == 0 ? "\"Dam \"\"" + std::to_string(row) + "\"\", west\"" : "case " + std::to_string(row);
            table += ',';
        }
        const bool fail = shape.failingRows;
        const std::string H1 = number(20, 20);
        const std::string H2 = number(1, 9);
        table += H1 + ',' + H2 + ',' + number(41, 10) + ',';
        table += (fail && row % 97 == 3 ? std::string("-0.5") : number(1, 3)) + ',';
        table += number(1, 3) + ',' + number(10, 5) + ',' + number(1, 1) + ',' + number(1, 4) + ',';
        table += (fail && row % 101 == 5   ? std::string("n/a")
                  : fail && row % 103 == 7 ? std::string("1e13")
                                           : number(1, 999));
        table += ',' + number(50, 450) + '\n';
    }
    return table;
}

}  // namespace veltrane::batch::testing
