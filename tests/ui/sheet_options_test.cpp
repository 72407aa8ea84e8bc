// 计算书选项 as every front end builds it: a field for each input the batch reads, each value
// read by the batch's own reader and refused with its reason, said beside the field.
#include "ui/sheet_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ui/sheet_command.h"

namespace veltrane::ui {
namespace {

std::size_t indexOf(std::string_view symbol) {
    const auto fields = sheetOptionFields();
    const auto found =
        std::find_if(fields.begin(), fields.end(), [&](const SheetOptionField& f) { return f.symbol == symbol; });
    EXPECT_NE(found, fields.end()) << symbol;
    return static_cast<std::size_t>(found - fields.begin());
}

// Every field empty but these.
std::vector<std::string> typed(std::initializer_list<std::pair<std::string_view, std::string>> given) {
    std::vector<std::string> texts(sheetOptionFields().size());
    for (const auto& [symbol, text] : given) texts[indexOf(symbol)] = text;
    return texts;
}

TEST(SheetOptionFields, OneForEachInputTheBatchReadsAndForTheProjectAndTheCasesName) {
    std::set<std::string_view> symbols;
    for (const SheetOptionField& field : sheetOptionFields()) symbols.insert(field.symbol);
    for (const core::OptionalInput& input : core::kOptionalInputs)
        EXPECT_TRUE(symbols.contains(input.symbol)) << input.symbol << " has no field in 计算书选项";
    EXPECT_TRUE(symbols.contains("工程"));
    EXPECT_EQ(symbols.size(), core::kOptionalInputs.size() + 2) << "a field named twice";
}

TEST(SheetOptionFields, EachHasAnAccessKeyOfItsOwnAHintAndANameToBeRememberedBy) {
    std::set<char> keys{'C'};  // 清空
    std::set<std::string_view> remembered;
    for (const SheetOptionField& field : sheetOptionFields()) {
        SCOPED_TRACE(std::string(field.symbol));
        const std::size_t amp = field.caption.find('&');
        ASSERT_NE(amp, std::string_view::npos);
        EXPECT_TRUE(keys.insert(field.caption[amp + 1]).second) << "access key taken twice: " << field.caption;
        EXPECT_FALSE(field.hint.empty());
        EXPECT_EQ(field.hint.find('\n'), std::string::npos) << "a hint is one line";
        EXPECT_TRUE(
            std::all_of(field.remembered.begin(), field.remembered.end(), [](char c) { return c > ' ' && c < 0x7F; }));
        EXPECT_TRUE(remembered.insert(field.remembered).second);
    }
}

TEST(SheetOptionFields, TheUnitsAndHintsAreTheBatchs) {
    const auto fields = sheetOptionFields();
    EXPECT_EQ(fields[indexOf("k下限")].unit, "10^-8 m/s");
    EXPECT_EQ(fields[indexOf("冻深")].unit, "m");
    EXPECT_EQ(fields[indexOf("Gs")].unit, "");
    EXPECT_EQ(fields[indexOf("级别")].hint, "应为 1～5 的整数；不填：未给出，只作各级别结论相同的校核");
    EXPECT_EQ(fields[indexOf("安全系数")].hint, "应不小于 1；不填：2.0");
    EXPECT_EQ(fields[indexOf("底高程")].hint, "任意数；不填：未给出，只列高度，不列高程");
}

TEST(ReadSheetOptions, NothingTypedIsNothingGivenAndNoReason) {
    const SheetOptionsReading reading = readSheetOptions(typed({}));
    EXPECT_TRUE(reading.ok());
    EXPECT_EQ(reading.options.project, "");
    EXPECT_EQ(reading.options.label, "");
    EXPECT_FALSE(reading.options.options.grade);
    EXPECT_EQ(reading.options.options.safetyFactor, 2.0);
    EXPECT_FALSE(reading.options.options.foundationElevation);
}

TEST(ReadSheetOptions, EveryFieldTakenAsTheBatchTakesIt) {
    const SheetOptionsReading reading = readSheetOptions(typed({{"工程", "  某水库大坝 "},
                                                                {"名称", "正常蓄水位"},
                                                                {"级别", "３"},
                                                                {"运用", " 非常运用\t"},
                                                                {"Gs", "2.7"},
                                                                {"n", "0.35"},
                                                                {"安全系数", "1.5"},
                                                                {"k下限", "50"},
                                                                {"k上限", "200"},
                                                                {"冻深", "0"},
                                                                {"底高程", "-12.5"}}));
    ASSERT_TRUE(reading.ok());
    const core::CaseOptions& o = reading.options.options;
    EXPECT_EQ(reading.options.project, "某水库大坝");
    EXPECT_EQ(reading.options.label, "正常蓄水位");
    EXPECT_EQ(o.grade, 3);
    EXPECT_EQ(o.operation, core::Operation::Unusual);
    EXPECT_EQ(o.Gs, 2.7);
    EXPECT_EQ(o.n, 0.35);
    EXPECT_EQ(o.safetyFactor, 1.5);
    EXPECT_EQ(o.kLow, 50.0);
    EXPECT_EQ(o.kHigh, 200.0);
    EXPECT_EQ(o.frostDepth, 0.0);
    EXPECT_EQ(o.foundationElevation, -12.5);
}

struct Refused {
    std::string_view symbol;
    std::string text;
    std::string_view reason;  // as said beside the field
};

TEST(ReadSheetOptions, ABadValueIsRefusedBesideItsFieldWithTheBatchsReason) {
    const Refused cases[] = {
        {"级别", "6", "应为 1～5 的整数"}, {"级别", "二", "不是数字"}, {"运用", "校核", "应为“正常”或“非常”"},
        {"Gs", "1", "应大于 1"},           {"Gs", "1E400", "6 溢出"},  {"n", "1", "应大于 0 且小于 1"},
        {"安全系数", "0.5", "应不小于 1"}, {"k下限", "0", "应大于 0"}, {"冻深", "-1", "应不小于 0"},
        {"底高程", "12 m", "不是数字"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + c.text);
        const SheetOptionsReading reading =
            readSheetOptions(typed({{c.symbol, c.text}, {"级别", c.symbol == "级别" ? c.text : "2"}}));
        EXPECT_FALSE(reading.ok());
        for (std::size_t i = 0; i < reading.reasons.size(); ++i)
            EXPECT_EQ(reading.reasons[i], i == indexOf(c.symbol) ? c.reason : "") << sheetOptionFields()[i].symbol;
    }
}

TEST(ReadSheetOptions, TwoFieldsThatDoNotFitAreSaidBesideTheLater) {
    const SheetOptionsReading reading = readSheetOptions(typed({{"k下限", "300"}, {"k上限", "200"}}));
    EXPECT_FALSE(reading.ok());
    EXPECT_EQ(reading.reasons[indexOf("k下限")], "");
    EXPECT_EQ(reading.reasons[indexOf("k上限")], "k下限 大于 k上限");
}

TEST(SheetCase, TheDialogsOptionsTakeThePlaceOfTheCases) {
    core::ComputedCase computed{};
    computed.options.grade = 5;
    SheetOptions options;
    options.project = "某工程";
    options.label = "校核洪水位";
    options.options.frostDepth = 1.2;
    const SheetCase made = sheetCase(computed, options);
    EXPECT_FALSE(made.computed.options.grade);
    EXPECT_EQ(made.computed.options.frostDepth, 1.2);
    EXPECT_EQ(made.label, "校核洪水位");
    EXPECT_EQ(made.project, "某工程");
}

}  // namespace
}  // namespace veltrane::ui
