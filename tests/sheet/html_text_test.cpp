// Whatever a table's cells hold reaches the sheet as text a browser and an XML parser accept,
// and symbols and formulas are typeset as an engineer writes them.
#include "sheet/html_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "sheet/svg_canvas.h"

namespace veltrane::sheet {
namespace {

struct Escape {
    const char* name;
    std::string_view in;
    std::string_view out;
};

class TextEscaping : public ::testing::TestWithParam<Escape> {};

TEST_P(TextEscaping, Writes) {
    std::string out;
    appendText(out, GetParam().in);
    EXPECT_EQ(out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextEscaping,
                         ::testing::Values(Escape{"Markup", "<script>&\"x\"", "&lt;script&gt;&amp;&quot;x&quot;"},
                                           Escape{"ChineseAndFullWidth", "大坝 Ａ，西", "大坝 Ａ，西"},
                                           Escape{"FourByteCharacter", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                                           Escape{"TabAndLineBreaksStay", "a\tb\r\nc", "a\tb\r\nc"},
                                           Escape{"ControlCharacters", std::string_view("a\0b\x1B\x7F", 5),
                                                  "a\xEF\xBF\xBD"
                                                  "b\xEF\xBF\xBD\xEF\xBF\xBD"},
                                           Escape{"GbkBytes", "\xB0\xD3", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                                           Escape{"OverlongSlash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                                           Escape{"Surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                                           Escape{"C1Control", "\xC2\x85", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                                           Escape{"BeyondUnicode", "\xF4\x90\x80\x80",
                                                  "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                                           Escape{"CutShortAtTheEnd", "ab\xE5\xA4", "ab\xEF\xBF\xBD\xEF\xBF\xBD"}),
                         [](const ::testing::TestParamInfo<Escape>& info) { return std::string(info.param.name); });

TEST(Numbers, ShortestRoundTripOrOutOfRange) {
    const auto text = [](double value) {
        std::string out;
        appendNumber(out, value);
        return out;
    };
    EXPECT_EQ(text(12.857142857142858), "12.857142857142858");
    EXPECT_EQ(text(-0.000533372668), "-0.000533372668");
    EXPECT_EQ(text(1e16), "1E+16");
    EXPECT_EQ(text(std::numeric_limits<double>::infinity()), "超出范围");
    EXPECT_EQ(text(std::numeric_limits<double>::quiet_NaN()), "超出范围");
}

struct Typesetting {
    const char* name;
    void (*append)(std::string&, std::string_view);
    std::string_view in;
    std::string_view out;
};

class MathTypesetting : public ::testing::TestWithParam<Typesetting> {};

TEST_P(MathTypesetting, Writes) {
    std::string out;
    GetParam().append(out, GetParam().in);
    EXPECT_EQ(out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MathTypesetting,
    ::testing::Values(Typesetting{"Formula", appendFormula, "m1·H1 ÷ (1 + 2·m1)",
                                  "<i>m</i><sub>1</sub>·<i>H</i><sub>1</sub> ÷ (1 + 2·<i>m</i><sub>1</sub>)"},
                      Typesetting{"PowerInFormula", appendFormula, "Q × 10^-8 × 86400",
                                  "<i>Q</i> × 10<sup>\xE2\x88\x92"
                                  "8</sup> × 86400"},
                      Typesetting{"Comparison", appendFormula, "H2 + a0 ≤ h",
                                  "<i>H</i><sub>2</sub> + <i>a</i><sub>0</sub> ≤ <i>h</i>"},
                      Typesetting{"UnitStaysUpright", appendUnit, "10^-8 m^3/s",
                                  "10<sup>\xE2\x88\x92"
                                  "8</sup> m<sup>3</sup>/s"},
                      Typesetting{"RatioHasNoUnit", appendUnit, "", ""}),
    [](const ::testing::TestParamInfo<Typesetting>& info) { return std::string(info.param.name); });

// A symbol is set by one rule in the tables and in the drawing: the same name in italics, the
// same lowered index.
struct SymbolSetting {
    std::string_view symbol;
    std::string_view html;
    std::string_view svg;
};

TEST(Symbols, SetAlikeInTablesAndDrawing) {
    const SymbolSetting table[] = {
        {"H1", "<i>H</i><sub>1</sub>",
         "<tspan class=\"symbol\">H</tspan><tspan class=\"index\" dy=\"0.6\">1</tspan><tspan dy=\"-0.6\"> = "
         "9</tspan>"},
        {"Hd", "<i>H</i><sub>d</sub>",
         "<tspan class=\"symbol\">H</tspan><tspan class=\"index\" dy=\"0.6\">d</tspan><tspan dy=\"-0.6\"> = "
         "9</tspan>"},
        {"k", "<i>k</i>", "<tspan class=\"symbol\">k</tspan><tspan> = 9</tspan>"},
        {"dL", "<i>d</i><i>L</i>", "<tspan class=\"symbol\">dL</tspan><tspan> = 9</tspan>"},
    };
    for (const SymbolSetting& row : table) {
        std::string html;
        appendSymbol(html, row.symbol);
        EXPECT_EQ(html, row.html);
        EXPECT_EQ(SvgCanvas::label(row.symbol, " = 9"), row.svg);
    }
    EXPECT_EQ(SvgCanvas::label("a0", ""),
              "<tspan class=\"symbol\">a</tspan><tspan class=\"index\" dy=\"0.6\">0</tspan>");
}

}  // namespace
}  // namespace veltrane::sheet
