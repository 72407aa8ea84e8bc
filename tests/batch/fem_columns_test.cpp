// --fem: the finite-element check's columns after Q, or why the check was not made.
// The check's digits are not the same on every platform (fem/seepage_solver.h), so the numbers
// are read back and compared to a tolerance; the rest of each row is compared as text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "fem/fem_check.h"
#include "files/memory_streams.h"
#include "runtime/number_text.h"
#include "tests/batch/worked_example_row.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::batch {
namespace {

using veltrane::testing::DamInputs;

// The ten numbers as a table's row, each in its shortest text.
std::string shortest(double value) {
    char text[runtime::kMaxDoubleTextLength];
    return std::string(text, runtime::formatDouble(text, value));
}

std::string rowOf(const DamInputs& in) {
    std::string row;
    for (double value : {in.H1, in.H2, in.Hd, in.m1, in.m2, in.h, in.m, in.b, in.k, in.L})
        (row += row.empty() ? "" : ",") += shortest(value);
    return row;
}

std::vector<std::string> fieldsOf(const std::string& line, char delimiter = ',') {
    std::vector<std::string> fields(1);
    for (char c : line)
        if (c == delimiter)
            fields.emplace_back();
        else
            fields.back() += c;
    return fields;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string run(const std::string& input, bool fem, unsigned computeThreads = 1) {
    files::MemorySource source(input);
    files::MemorySink sink;
    RunOptions options;
    options.fem = fem;
    options.computeThreads = computeThreads;
    runBatch(source, sink, options);
    return sink.text;
}

// Each computed row's check, as fem::checkWithFem gives it for the same numbers, in six
// columns between Q and error; a check not done leaves the numbers empty and says why in
// femError, and error keeps the formula's failure alone.
TEST(FemColumns, EachComputedRowCarriesTheCheckOrSaysWhyNot) {
    struct Row {
        const char* what;
        DamInputs in;
        double qFem;  // 0: the check was not done, or the formula failed
        fem::FemError femError;
        const char* error;  // the formula's
    };
    const std::vector<Row> rows = {
        // The independent solution's q (tests/fem/reference_cases.h).
        {"worked example", {}, 570.62, fem::FemError::None, ""},
        // Charny: k·(H1² − H2²) ÷ (2·b) per metre, exactly, through a rectangle.
        {"rectangle",
         {.m1 = 0, .m2 = 0, .m = 0, .b = 30},
         100 * (30.0 * 30 - 5 * 5) / (2 * 30),
         fem::FemError::None,
         ""},
        {"no flow", {.H1 = 5, .H2 = 30}, 0, fem::FemError::NoWater, ""},
        {"reservoir at the crest", {.H1 = 33}, 0, fem::FemError::ReservoirOverCrest, ""},
        {"no dam length", {.L = 0}, 0, fem::FemError::NoDamLength, ""},
        {"formula fails", {.m1 = -0.5}, 0, fem::FemError::None, "11 除数为零"},
    };
    std::string input = testing::quantityHeader() + "\n";
    for (const Row& row : rows) input += rowOf(row.in) + "\n";

    const std::vector<std::string> lines = linesOf(run(input, true));
    ASSERT_EQ(lines.size(), rows.size() + 1);
    EXPECT_EQ(lines[0], testing::quantityHeader() + ",Lb,dL,Le,a0,Q,qFEM,QFEM,偏差%,yExitFEM,JExitFEM,femError,error");
    const std::vector<std::string> without = linesOf(run(input, false));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const std::vector<std::string> f = fieldsOf(lines[r + 1]);
        ASSERT_EQ(f.size(), 10u + 5 + 6 + 1) << row.what;
        // Up to Q as without the check; the formula's error last, as without it.
        const std::vector<std::string> plain = fieldsOf(without[r + 1]);
        EXPECT_EQ(std::vector(f.begin(), f.begin() + 15), std::vector(plain.begin(), plain.begin() + 15)) << row.what;
        EXPECT_EQ(f[21], plain[15]) << row.what;
        EXPECT_EQ(f[21], row.error) << row.what;
        EXPECT_EQ(f[20], fem::femErrorText(row.femError)) << row.what;
        if (row.qFem == 0) {
            EXPECT_EQ(f[15] + f[16] + f[17] + f[18] + f[19], "") << row.what;
            continue;
        }
        // The numbers are the check's own, in their shortest text.
        const fem::FemCheck check = fem::checkWithFem(veltrane::testing::calculated(row.in));
        const std::vector<std::string> expected{shortest(check.q), shortest(check.Q), shortest(check.deviation),
                                                shortest(check.exitPoint.y), shortest(check.exitGradient)};
        EXPECT_EQ(std::vector(f.begin() + 15, f.begin() + 20), expected) << row.what;
        // And they mean what their headers say.
        const double q = std::stod(f[15]), Q = std::stod(f[16]), deviation = std::stod(f[17]);
        EXPECT_NEAR(q / row.qFem, 1, 5e-3) << row.what;
        EXPECT_NEAR(Q, row.in.L * q, 1e-12 * Q) << row.what;
        const double formulaQ = std::stod(f[14]);
        EXPECT_NEAR(deviation, (formulaQ - Q) / Q * 100, 1e-9) << row.what;
        const double yExit = std::stod(f[18]);
        EXPECT_GE(yExit, row.in.H2) << row.what;
        EXPECT_LE(yExit, row.in.Hd) << row.what;
        EXPECT_GE(std::stod(f[19]), 0.0) << row.what;
    }
}

// The check's batches are a few rows each, so that two threads share even a short table; the
// rows must still come out in the table's order.
TEST(FemColumns, TwoThreadsWriteWhatOneWrites) {
    std::string input = testing::quantityHeader() + "\n";
    for (int h2 = 0; h2 < 40; ++h2) {
        const int tailwater = h2 % 8;
        input += "30," + std::to_string(tailwater) + ",33,3,2.5,8,1.5," + std::to_string(2 + h2 % 3) + ",100,200\n";
        if (h2 % 13 == 0) input += "30,5,33,-0.5,2.5,8,1.5,2,100,200\n";  // the formula fails
    }
    const std::string single = run(input, true, 1);
    EXPECT_EQ(linesOf(single).size(), 1u + 40 + 4);
    EXPECT_EQ(run(input, true, 2), single);
}

TEST(FemColumns, WrittenInTheTablesEncoding) {
    // A GBK label ("坝" is B0 D3) makes the table GBK; the column's name and a reason follow it.
    const std::string input = "name," + testing::quantityHeader() + "\n\xB0\xD3,5,30,33,3,2.5,8,1.5,2,100,200\n";
    const std::vector<std::string> lines = linesOf(run(input, true));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(",\xC6\xAB\xB2\xEE%,yExitFEM,JExitFEM,femError,error")) << lines[0];  // 偏差%
    EXPECT_TRUE(
        lines[1].ends_with(",,,,,,\xD3\xD0\xCF\xDE\xD4\xAA\xD0\xA3\xBA\xCB\xCE\xB4\xD7\xF6\xA3\xBA"
                           "\xC9\xCF\xD3\xCE\xCB\xAE\xC9\xEE\xB2\xBB\xB8\xDF\xD3\xDA\xCF\xC2\xD3\xCE"
                           "\xCB\xAE\xC9\xEE\xA3\xAC\xB0\xD3\xC4\xDA\xC3\xBB\xD3\xD0\xC9\xF8\xC1\xF7,"))
        << lines[1];
}

TEST(FemColumns, AskedForOnTheCommandLine) {
    const std::vector<std::string> with{"--fem", "cases.csv"}, without{"cases.csv"};
    EXPECT_TRUE(parseCommandLine(with).fem);
    EXPECT_FALSE(parseCommandLine(without).fem);
    EXPECT_NE(helpText().find("--fem"), std::string::npos);
}

}  // namespace
}  // namespace veltrane::batch
