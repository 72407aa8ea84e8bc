// Reading the boxes' texts as numbers and writing numbers back as text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "runtime/error.h"
#include "runtime/number_text.h"
#include "tests/support/raises.h"
#include "tests/support/worked_example.h"

namespace veltrane::runtime {
namespace {

std::uint64_t bitsOf(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double fromBits(std::uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

std::string ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

struct Reading {
    std::u16string text;
    double value;
};

TEST(TextToDouble, ReadsAsABoxDoes) {
    const Reading table[] = {
        {u"30", 30},
        {u"2.5", 2.5},
        {u"", 0},
        {u"   ", 0},
        {u"abc", 0},
        {u".", 0},
        {u"-", 0},
        {u"  2.5", 2.5},
        {u"\t\r\n4", 4},
        {u"\u30003", 3},   // ideographic space
        {u"1 000", 1000},  // blanks inside a number are skipped
        {u"- 1 . 5 e 3", -1500},
        {u"+7", 7},
        {u"-1.5e3", -1500},
        {u"2.5E-3", 0.0025},
        {u"1e", 1},  // an exponent needs digits
        {u"1e+", 1},
        {u"1ex", 1},
        {u"1.2.3", 1.2},  // longest prefix that is a number
        {u"3abc", 3},
        {u"200米", 200},
        {u"12-3", 12},
        {u".5", 0.5},
        {u"5.", 5},
        {u"007", 7},
        {u"0.1", 0.1},
        {u"\uFF11\uFF12\uFF0E\uFF15", 12.5},  // full-width 12.5
        {u"\uFF0D\uFF13", -3},                // full-width −3
        {u"\uFF0B\uFF11\uFF25\uFF13", 1000},  // full-width +1E3
        {u"\uFF11\uFF45\uFF0D\uFF12", 0.01},  // full-width 1e−2
        {u"1e-400", 0},                       // too small: zero
        {u"4.9406564584124654e-324", 4.9406564584124654e-324},
        {u"1.7976931348623157e308", 1.7976931348623157e308},
        {u"123456789012345678901234567890", 1.2345678901234568e29},
        {u"0.30000000000000004", 0.30000000000000004},
        {u"9007199254740993", 9007199254740992},  // halfway: ties to even
        {u"1e0000000000000000000000000002", 100},
        {u"0.000000000000000000000000000000000000000000000000000000000000001e64", 10},
    };
    for (const Reading& r : table) EXPECT_EQ(textToDouble(r.text), r.value) << ascii(r.text);
    EXPECT_TRUE(std::signbit(textToDouble(u"-0")));
}

TEST(TextToDouble, BeyondTheDoubleRangeOverflows) {
    for (std::u16string text : {u"1e309", u"1.8e308", u"-1e400", u"1e99999999999999999999", u"１ｅ４００"}) {
        EXPECT_THAT([&] { textToDouble(text); }, testing::raises(kOverflow)) << ascii(text);
    }
}

TEST(TextToDouble, ManyDigitsRoundCorrectly) {
    // Halfway between 1 and the next Double, then a nonzero digit 800 places on: rounds up.
    std::string digits = "1.00000000000000011102230246251565404236316680908203125";
    std::string longer = digits + std::string(800, '0') + "1";
    EXPECT_EQ(textToDouble(std::u16string(longer.begin(), longer.end())), 1.0000000000000002);
    EXPECT_EQ(textToDouble(std::u16string(digits.begin(), digits.end())), 1.0);
}

TEST(ScanNumber, TellsWhereTheNumberEnds) {
    const struct {
        std::string utf8;
        bool hasDigits, onlyNumber;
        std::size_t consumed;
        double value;
    } table[] = {
        {"12", true, true, 2, 12},
        {" 12 ", true, true, 3, 12},
        {"12x", true, false, 2, 12},
        {"1e5", true, true, 3, 1e5},
        {"1e", true, false, 1, 1},
        {"5.", true, true, 2, 5},
        {"", false, false, 0, 0},
        {"-", false, false, 0, 0},
        {"\xEF\xBC\x91\xEF\xBC\x92", true, true, 6, 12},  // full-width 12 in UTF-8
        {"\xE3\x80\x80"
         "3\xE3\x80\x80",
         true, true, 4, 3},                    // ideographic spaces around 3
        {"3\xE7\xB1\xB3", true, false, 1, 3},  // 3米
        {"\xFF"
         "3",
         false, false, 0, 0},  // malformed UTF-8 ends it
    };
    for (const auto& row : table) {
        const ScannedNumber scanned = scanNumber(std::string_view(row.utf8));
        EXPECT_EQ(scanned.hasDigits, row.hasDigits) << row.utf8;
        EXPECT_EQ(scanned.onlyNumber, row.onlyNumber) << row.utf8;
        EXPECT_EQ(scanned.consumed, row.consumed) << row.utf8;
        EXPECT_EQ(scanned.value, row.value) << row.utf8;
    }
}

TEST(DoubleToText, ShortestPlainOrExponent) {
    const std::pair<double, const char*> table[] = {
        {30, "30"},
        {2.5, "2.5"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {0.0, "0"},
        {-0.0, "0"},
        {testing::kWorkedExampleQuotient, "100631.77358583601"},
        {16474858.932766868, "16474858.932766868"},
        {1e-5, "0.00001"},
        {9.999999999999999e-6, "9.999999999999999E-06"},
        {2.5e-7, "2.5E-07"},
        {999999999999999.9, "999999999999999.9"},
        {1e15, "1E+15"},
        {1e16, "1E+16"},
        {-1.0063e16, "-1.0063E+16"},
        {1e100, "1E+100"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
    };
    for (const auto& [value, text] : table) EXPECT_EQ(ascii(doubleToText(value)), text) << value;
}

// Every Double written to a box reads back as the very same Double, so a second click
// computes with exactly what the first one did.
TEST(DoubleToText, RoundTripsThroughTheReader) {
    std::mt19937_64 random(20261212);
    for (int i = 0; i < 200000; ++i) {
        const double x = fromBits(random());
        if (!std::isfinite(x) || x == 0.0) continue;
        const std::u16string text = doubleToText(x);
        ASSERT_LE(text.size(), kMaxDoubleTextLength);
        ASSERT_EQ(bitsOf(textToDouble(text)), bitsOf(x)) << ascii(text);
    }
}

// The reader rounds like the C library's reader in the "C" locale, for random 17-digit texts.
TEST(TextToDouble, AgreesWithStrtodOnRandomTexts) {
    std::mt19937_64 random(81);
    char text[64];
    for (int i = 0; i < 100000; ++i) {
        const unsigned long long mantissa = random() % 100000000000000000ULL;
        const int exponent = static_cast<int>(random() % 640) - 330;
        std::snprintf(text, sizeof text, "%llue%d", mantissa, exponent);
        const double expected = std::strtod(text, nullptr);
        if (!std::isfinite(expected)) continue;
        ASSERT_EQ(bitsOf(textToDouble(std::u16string(text, text + std::strlen(text)))), bitsOf(expected)) << text;
    }
}

}  // namespace
}  // namespace veltrane::runtime
