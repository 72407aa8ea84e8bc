// Every Q the batch writes is the text the window puts in Text10 for the same numbers, and
// every row it fails is one the window's command fails with the same error.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/quantity_columns.h"
#include "core/discharge.h"
#include "core/quantities.h"
#include "files/memory_streams.h"
#include "runtime/error.h"
#include "runtime/number_text.h"
#include "tests/support/memory_window.h"
#include "ui/calculate_command.h"
#include "ui/input_boxes.h"

namespace veltrane::batch {
namespace {

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back().push_back(c);
    }
    return fields;
}

// Doubles of every size: typed numbers, long fractions, huge and tiny ones, zeros, the
// divisor-zeroing slope, and now and then a sign flip.
std::string randomNumber(std::mt19937_64& draw) {
    char text[runtime::kMaxDoubleTextLength];
    double value = 0.0;
    switch (draw() % 8) {
    case 0:
        value = static_cast<double>(draw() % 100000) / 100.0;
        break;
    case 1:
        value = std::ldexp(static_cast<double>(draw() >> 11), -static_cast<int>(draw() % 60));
        break;
    case 2:
        value = std::ldexp(static_cast<double>(draw() >> 11), static_cast<int>(draw() % 520) - 300);
        break;
    case 3:
        value = 0.0;
        break;
    case 4:
        value = -0.5;
        break;
    default:
        value = 1.0 + static_cast<double>(draw() % 5000) / 100.0;
        break;
    }
    if (draw() % 5 == 0) value = -value;
    return std::string(text, runtime::formatDouble(text, value));
}

TEST(WindowAgreement, QIsWhatTheWindowShowsInText10) {
    std::mt19937_64 draw(1105);
    std::string input;
    for (const core::InputQuantity& quantity : core::kInputQuantities)
        (input += input.empty() ? "" : ",") += quantity.symbol;
    input += '\n';
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::string>& row = rows.emplace_back();
        for (std::size_t q = 0; q < kQuantityCount; ++q) {
            row.push_back(randomNumber(draw));
            input += row.back() + (q + 1 < kQuantityCount ? "," : "\n");
        }
    }
    files::MemorySource source(input);
    files::MemorySink sink;
    runBatch(source, sink, {});

    std::size_t computed = 0;
    std::size_t lineStart = sink.text.find('\n') + 1;
    for (const std::vector<std::string>& row : rows) {
        const std::size_t lineEnd = sink.text.find('\n', lineStart);
        const std::vector<std::string> fields = split(sink.text.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        ASSERT_EQ(fields.size(), kQuantityCount + kDerivedColumnNames.size());
        const auto column = [&](std::string_view name) -> const std::string& {
            return fields[kQuantityCount + static_cast<std::size_t>(std::ranges::find(kDerivedColumnNames, name) -
                                                                    kDerivedColumnNames.begin())];
        };
        const std::string& q = column("Q");
        const std::string& error = column(kErrorColumnName);

        ui::testing::MemoryWindow window;
        for (std::size_t i = 0; i < kQuantityCount; ++i)
            window.box(ui::kInputBoxes[i]).text = std::u16string(row[i].begin(), row[i].end());
        core::Form1Fields form1;
        if (ui::calculateCommand(window, form1)) {
            const std::u16string& text10 = window.box(ui::kDischargeBox).text;
            EXPECT_EQ(q, std::string(text10.begin(), text10.end())) << fields[0] << "," << fields[1];
            EXPECT_EQ(error, "");
            ++computed;
        } else {
            EXPECT_EQ(q, "");
            EXPECT_EQ(error, window.shownError.value().numberAndMessage());
        }
    }
    // Both kinds of row must be there in numbers for the comparison to mean anything.
    EXPECT_GT(computed, rows.size() / 4);
    EXPECT_LT(computed, rows.size() * 9 / 10);
}

}  // namespace
}  // namespace veltrane::batch
