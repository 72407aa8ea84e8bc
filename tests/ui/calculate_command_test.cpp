// The click of 计算 on a window whose boxes are scripted.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "runtime/error.h"
#include "tests/support/scripted_window.h"
#include "tests/support/worked_example.h"
#include "ui/calculate_command.h"

namespace veltrane::ui {
namespace {

using testing::ScriptedWindow;
using veltrane::testing::kWorkedExampleDischarge;
using veltrane::testing::workedExampleTexts;

const std::u16string kDischargeShown(kWorkedExampleDischarge,
                                     kWorkedExampleDischarge + sizeof kWorkedExampleDischarge - 1);

// The worked example with one of its ten texts typed otherwise.
std::vector<std::u16string> workedExampleWith(std::size_t quantity, std::u16string text) {
    std::vector<std::u16string> texts = workedExampleTexts();
    texts[quantity] = std::move(text);
    return texts;
}

class CalculateCommand : public ::testing::Test {
protected:
    // Runs one click; returns the number of the run-time error the window was asked to show,
    // 0 when the click ran to its end. A click shows at most one error, and says so.
    int click() {
        window.shownErrors.clear();
        const bool ranToItsEnd = calculateCommand(window, fields);
        EXPECT_LE(window.shownErrors.size(), 1u);
        EXPECT_EQ(ranToItsEnd, window.shownErrors.empty());
        return window.shownErrors.empty() ? 0 : window.shownErrors.front().number();
    }

    std::array<std::u16string, kBoxCount> snapshot() {
        std::array<std::u16string, kBoxCount> texts;
        for (std::size_t i = 0; i < kBoxCount; ++i) texts[i] = window.text(static_cast<Box>(i));
        return texts;
    }

    // What Text1 .. Text9 show after the click, the first nine of expected; Text11, which a
    // click never writes, is checked apart.
    void expectText1To9(const std::vector<std::u16string>& expected) {
        ASSERT_GE(expected.size(), 9u);
        for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(window.text(static_cast<Box>(i)), expected[i]) << "Text" << i + 1;
    }

    ScriptedWindow window;
    core::Form1Fields fields;
};

TEST_F(CalculateCommand, WorkedExampleShowsQAndRewritesTheInputs) {
    window.type(workedExampleWith(9, u"200米"));
    ASSERT_EQ(click(), 0);
    EXPECT_EQ(window.text(Box::Text10), kDischargeShown);
    expectText1To9(workedExampleTexts());
    EXPECT_EQ(window.text(Box::Text11), u"200米");  // kept as typed, read as 200
    EXPECT_EQ(fields.L.toDouble(), 200);
}

TEST_F(CalculateCommand, InputsAreRewrittenAsTheNumbersRead) {
    window.type({u" 30 ", u"５", u"33m", u"3e0", u"2.50", u"", u"1,5", u"abc", u"1 00", u"200"});
    ASSERT_EQ(click(), 0);
    expectText1To9({u"30", u"5", u"33", u"3", u"2.5", u"0", u"1", u"0", u"100"});
}

TEST_F(CalculateCommand, ReadsThenComputesThenWritesQFirst) {
    window.type(workedExampleTexts());
    ASSERT_EQ(click(), 0);
    std::vector<std::string> expected;
    for (const char* box :
         {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text11"}) {
        expected.push_back(std::string("get ") + box);
        expected.push_back(std::string("read ") + box);
    }
    for (const char* box :
         {"Text10", "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"}) {
        expected.push_back(std::string("get ") + box);
        expected.push_back(std::string("write ") + box);
    }
    EXPECT_EQ(window.log, expected);
}

TEST_F(CalculateCommand, FailingReadStopsBeforeAnyWrite) {
    window.type(workedExampleTexts());
    fields.m1 = runtime::Variant::fromDouble(-9);  // left by an earlier click
    window.failReadOf(Box::Text4);
    const auto before = snapshot();
    EXPECT_EQ(click(), runtime::kAutomation);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(window.log.back(), "read Text4");
    EXPECT_EQ(fields.Hd.toDouble(), 33);  // read before the failure
    EXPECT_EQ(fields.m1.toDouble(), -9);  // not reached
}

TEST_F(CalculateCommand, FailingFormulaStepLeavesEveryBoxAsItWas) {
    window.type(workedExampleWith(3, u"-0.5"));
    const auto before = snapshot();
    EXPECT_EQ(click(), runtime::kDivisionByZero);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(fields.Lb.toDouble(), 58.5);
}

TEST_F(CalculateCommand, FailingWriteOfText5KeepsTheBoxesAfterIt) {
    window.type({u"30.0", u"5.0", u"33.0", u"3.0", u"2.50", u"8.0", u"1.50", u"2.0", u"100.0", u"200"});
    window.text(Box::Text10) = u"old";
    window.failWriteOf(Box::Text5);
    EXPECT_EQ(click(), runtime::kAutomation);
    EXPECT_EQ(window.text(Box::Text10), kDischargeShown);
    expectText1To9({u"30", u"5", u"33", u"3", u"2.50", u"8.0", u"1.50", u"2.0", u"100.0"});
    EXPECT_EQ(window.log.back(), "write Text5");
}

TEST_F(CalculateCommand, FailingWriteOfQLeavesTheInputsAsTyped) {
    window.type(workedExampleTexts());
    window.text(Box::Text1) = u"30.00";
    window.failWriteOf(Box::Text10);
    EXPECT_EQ(click(), runtime::kAutomation);
    EXPECT_EQ(window.text(Box::Text1), u"30.00");
    EXPECT_EQ(fields.Q.tenThousandths, veltrane::testing::kWorkedExampleDischargeCount);  // computed, just not shown
}

TEST_F(CalculateCommand, SecondClickReadsWhatTheFirstWrote) {
    window.type({u"３０", u"5", u"33", u"3", u"2.5", u"8", u"1.5", u"2", u"1e2", u"2e2"});
    ASSERT_EQ(click(), 0);
    const auto afterFirst = snapshot();
    const core::Form1Fields firstFields = fields;
    window.log.clear();
    ASSERT_EQ(click(), 0);
    EXPECT_EQ(snapshot(), afterFirst);
    EXPECT_EQ(window.text(Box::Text11), u"2e2");
    EXPECT_EQ(fields.Q, firstFields.Q);
    EXPECT_EQ(fields.a0.toDouble(), firstFields.a0.toDouble());
}

TEST_F(CalculateCommand, ShownErrorIsTheBoxTextOfTheFailedStep) {
    window.type(workedExampleTexts());
    window.failWriteOf(Box::Text2);
    ASSERT_EQ(click(), runtime::kAutomation);
    EXPECT_EQ(window.shownErrors.front().report(),
              "运行时错误 '440':\n\n自动化错误：Text2 的文本写入失败 (0x80004005)");
}

TEST_F(CalculateCommand, EmptyWindowFailsOnZeroDivisor) {
    window.text(Box::Text10) = u"earlier";
    EXPECT_EQ(click(), runtime::kDivisionByZero);  // all ten zero: 0 ÷ 0 at the last division
    EXPECT_EQ(window.text(Box::Text10), u"earlier");
}

// The sheet's command: the boxes read as the click reads them, the case computed, no box written.
class ComputeCase : public CalculateCommand {};

TEST_F(ComputeCase, ReadsAsTheClickAndWritesNoBox) {
    window.type(workedExampleWith(9, u"200米"));
    const auto before = snapshot();
    const std::optional<core::ComputedCase> computed = computeCase(window);
    ASSERT_TRUE(computed);
    EXPECT_TRUE(window.shownErrors.empty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(window.log.size(), 20u);  // get and read of the ten inputs, nothing more
    EXPECT_EQ(window.log.back(), "read Text11");
    EXPECT_EQ(computed->fields.Q.tenThousandths, veltrane::testing::kWorkedExampleDischargeCount);
    EXPECT_EQ(computed->fields.H1.toDouble(), 30);
    EXPECT_EQ(computed->fields.L.toDouble(), 200);
}

TEST_F(ComputeCase, ShowsTheErrorTheClickWouldShow) {
    window.type(workedExampleWith(3, u"-0.5"));
    const auto before = snapshot();
    EXPECT_FALSE(computeCase(window));
    ASSERT_EQ(window.shownErrors.size(), 1u);
    EXPECT_EQ(window.shownErrors.front().number(), runtime::kDivisionByZero);
    EXPECT_EQ(snapshot(), before);

    window.failReadOf(Box::Text11);
    window.shownErrors.clear();
    EXPECT_FALSE(computeCase(window));
    ASSERT_EQ(window.shownErrors.size(), 1u);
    EXPECT_EQ(window.shownErrors.front().number(), runtime::kAutomation);
}

}  // namespace
}  // namespace veltrane::ui
