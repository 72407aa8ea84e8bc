// Prints, for seeded random cases, every value the batch and the sheet derive from a row (Lb,
// dL, Le, a0, the exit height, q, Q in its three units) or the row's error, for the first
// computed ones and the worked example the finite-element check (q_FEM, Q_FEM, the deviation,
// the exit point, the iterations and every point of the flow net), and for random Doubles the
// runtime's conversions. Built natively, as WebAssembly and as a 32-bit Windows program, the
// outputs must agree to the last byte.
//
// Usage: digits_table SEED COUNT [CHECKED_ROWS]: the check for the first CHECKED_ROWS computed
// rows (150 unless given).

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <variant>

#include "batch/row_calculation.h"
#include "fem/fem_check.h"
#include "runtime/currency.h"
#include "runtime/error.h"
#include "runtime/number_text.h"

namespace {

using veltrane::batch::QuantityTexts;

// Emscripten's C++ library has no std::bit_cast yet.
double toDouble(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

unsigned long long toBits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class CaseMaker {
public:
    explicit CaseMaker(std::uint64_t seed) : random_(seed) {}

    // A number as an engineer might type it, or now and then (about one field in eleven) one
    // that no row can read or that breaks a step.
    std::string quantity(int index) {
        switch (pick(100)) {
        case 0:
            return "";
        case 1:
            return "abc";
        case 2:
            return "-0.5";  // 1 + 2·m1 = 0 as m1
        case 3:
            return text(toDouble(random_()));  // any Double at all
        case 4:
            return "1e" + std::to_string(pick(700) - 350);
        case 5:
            return std::to_string(pick(3)) + " ";
        case 6:
            return "0";
        case 7:
        case 9:
        case 10:
            return number(-50.0, 50.0);
        case 8: {
            // The mantissa first: in which order the operands of + are evaluated is the compiler's.
            const std::string mantissa = std::to_string(random_() % 100000000000000000ULL);
            return mantissa + "e" + std::to_string(pick(640) - 330);
        }
        default:
            return number(0.0, kTypical[index]);
        }
    }

    std::string number(double low, double high) {
        // Drawn by hand: each C++ library has its own uniform_real_distribution.
        const double value = low + (high - low) * (static_cast<double>(random_() >> 11) * 0x1p-53);
        // Mostly short decimals as typed, sometimes every digit.
        return pick(3) == 0 ? text(value) : trimmed(value, pick(6));
    }

    std::uint64_t bits() { return random_(); }
    // An amount of either sign from about 0.001 to beyond the currency's range.
    double amount() {
        const std::uint64_t mantissa = random_() & 0x800FFFFFFFFFFFFFull;  // sign and fraction
        return std::ldexp(toDouble(mantissa | 0x3FF0000000000000ull), pick(62) - 10);
    }
    int pick(int count) { return static_cast<int>(random_() % static_cast<std::uint64_t>(count)); }

private:
    static std::string text(double value) {
        char buffer[veltrane::runtime::kMaxDoubleTextLength];
        return std::string(buffer, veltrane::runtime::formatDouble(buffer, value));
    }
    static std::string trimmed(double value, int decimals) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return buffer;
    }
    // H1, H2, Hd, m1, m2, h, m, b, k, L: the upper end of a plausible range.
    static constexpr double kTypical[10] = {120, 40, 150, 5, 5, 30, 3, 20, 1e6, 2000};
    std::mt19937_64 random_;
};

// Each value a case derives, as the result table writes its columns: a Double in its
// shortest text, a currency as the window shows it.
void appendValue(std::string& line, const veltrane::core::DerivedValue& value) {
    char text[veltrane::runtime::kMaxDoubleTextLength];
    if (const double* number = std::get_if<double>(&value))
        line.append(text, veltrane::runtime::formatDouble(text, *number));
    else
        line += veltrane::runtime::currencyToUtf8(std::get<veltrane::runtime::Currency>(value));
}

std::string shortest(double value) {
    char text[veltrane::runtime::kMaxDoubleTextLength];
    return std::string(text, veltrane::runtime::formatDouble(text, value));
}

// A float's bits into a running FNV-1a hash: the net's points, compared without printing
// some two hundred of them a case.
void hashFloat(std::uint64_t& hash, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int byte = 0; byte < 4; ++byte) {
        hash ^= (bits >> (8 * byte)) & 0xFFu;
        hash *= 0x100000001B3ull;
    }
}

template <int Capacity>
void hashLine(std::uint64_t& hash, const veltrane::fem::NetLine<Capacity>& line) {
    for (int i = 0; i < line.count; ++i) {
        hashFloat(hash, line.points[static_cast<std::size_t>(i)].x);
        hashFloat(hash, line.points[static_cast<std::size_t>(i)].y);
    }
}

void printFem(const char* label, const veltrane::core::Form1Fields& completed) {
    const veltrane::fem::FemCheck fem = veltrane::fem::checkWithFem(completed);
    std::uint64_t net = 0xCBF29CE484222325ull;
    hashLine(net, fem.net.freeSurface);
    for (const auto& line : fem.net.equipotentials) hashLine(net, line);
    for (const auto& line : fem.net.streamLines) hashLine(net, line);
    std::printf("fem %s %d %s %s %s %s %s %s %s %s %d %d %d %016llx\n", label, static_cast<int>(fem.error),
                shortest(fem.q).c_str(), shortest(fem.Q).c_str(), shortest(fem.deviation).c_str(),
                shortest(fem.outflow).c_str(), shortest(fem.qError).c_str(), shortest(fem.exitPoint.x).c_str(),
                shortest(fem.exitPoint.y).c_str(), shortest(fem.exitGradient).c_str(), fem.nodes, fem.triangles,
                fem.iterations, static_cast<unsigned long long>(net));
}

// The solver is some ten milliseconds a case natively, several times that under Node and a
// hundred times under Wine on an emulated processor: the first computed rows are enough to
// compare it.
constexpr int kFemRows = 150;

void printRows(CaseMaker& maker, int count, int checkedRows) {
    int femRows = 0;
    for (int row = 0; row < count; ++row) {
        std::array<std::string, 10> cells;
        QuantityTexts texts;
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            cells[i] = maker.quantity(static_cast<int>(i));
            texts[i] = cells[i];
            line += cells[i];
            line += ';';
        }
        veltrane::core::ComputedCase computed;
        std::string reason;
        if (veltrane::batch::calculateRow(texts, {}, computed, reason)) {
            for (const veltrane::core::DerivedValue& value : computed.values) {
                appendValue(line, value);
                line += ';';
            }
        } else {
            line += reason;
        }
        std::printf("row %s\n", line.c_str());
        if (reason.empty() && femRows < checkedRows) {
            ++femRows;
            printFem(std::to_string(row).c_str(), computed.fields);
        }
    }
}

// The worked example: H1 30, H2 5, Hd 33, m1 3, m2 2.5, h 8, m 1.5, b 2, k 100, L 200.
void printWorkedExampleFem() {
    veltrane::core::ComputedCase computed;
    std::string reason;
    veltrane::batch::calculateRow({"30", "5", "33", "3", "2.5", "8", "1.5", "2", "100", "200"}, {}, computed, reason);
    printFem("worked-example", computed.fields);
}

// Any Double's shortest text and the Double read back from it; an amount as a currency.
void printConversions(CaseMaker& maker, int count) {
    for (int i = 0; i < count; ++i) {
        const double value = toDouble(maker.bits());
        char text[veltrane::runtime::kMaxDoubleTextLength + 1];
        *veltrane::runtime::formatDouble(text, value) = '\0';
        const double back = veltrane::runtime::textToDouble(std::u16string(text, text + std::string(text).size()));
        std::string currency;
        try {
            currency = veltrane::runtime::currencyToUtf8(veltrane::runtime::currencyFromDouble(maker.amount()));
        } catch (const veltrane::runtime::RuntimeError& error) {
            currency = error.numberAndMessage();
        }
        std::printf("double %016llx %s %016llx %s\n", toBits(value), text, toBits(back), currency.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: digits_table SEED COUNT [CHECKED_ROWS]\n");
        return 2;
    }
    CaseMaker maker(std::strtoull(argv[1], nullptr, 10));
    const int count = std::atoi(argv[2]);
    const int checkedRows = argc == 4 ? std::atoi(argv[3]) : kFemRows;
    printWorkedExampleFem();
    printRows(maker, count, checkedRows);
    printConversions(maker, count);
    return 0;
}
