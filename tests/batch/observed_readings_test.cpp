// A dam's measurements through the real program: the measured discharge's k反算 columns, the
// piezometers' readings table matched to its cases, and every reading that cannot be placed
// refused with its row and reason, nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/text_encoding.h"
#include "tests/batch/program_fixture.h"

namespace veltrane::batch {
namespace {

using testing::quantityHeader;
using testing::workedExampleRow;

// Two cases of the worked example (Q = 100631.7736 × 10^-8 m³/s = 1.006317736 L/s): one
// measured at exactly the computed discharge, one at 2.1 L/s; the first with its foundation
// at ▽100.
const std::string kCases = "工况," + quantityHeader() + ",底高程,实测渗流量\n" + "正常蓄水位," + workedExampleRow() +
                           ",100,1.006317736\n" + "汛限水位," + workedExampleRow() + ",,2.1\n";
// P1 as an elevation, P2 as a height, P3 on the second case.
const std::string kReadings =
    "工况,测点,x,水位,水位高\n正常蓄水位,P1,95,125.1,\n正常蓄水位,P2,120,,17.5\n汛限水位,P3,140,,9\n";

std::string gbk(std::string_view utf8) { return files::gbkFromUtf8(utf8).value(); }

std::string contentsOf(const std::string& path) {
    std::ifstream in(std::filesystem::path(reinterpret_cast<const char8_t*>(path.c_str())), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ObservedReadings : public testing::ProgramFixture {};

TEST_F(ObservedReadings, KBackCalculatedToTheLastBit) {
    const std::string cases = file("cases.csv", &kCases);
    ASSERT_EQ(run({cases}), kAllRowsComputed) << error.text;
    // The derived columns end in the error column's delimiter: k反算 comes before it.
    const std::string derived = testing::workedExampleDerived();
    EXPECT_EQ(output.text, "工况," + quantityHeader() + ",底高程,实测渗流量,Lb,dL,Le,a0,Q,k反算,error\n" +
                               "正常蓄水位," + workedExampleRow() + ",100,1.006317736" + derived + "100,\n" +
                               "汛限水位," + workedExampleRow() + ",,2.1" + derived + "208.6816047133646,\n");
    // With the check, k反算FEM beside it: k × 1.006317736 ÷ (QFEM ÷ 10^5), QFEM about 114550.
    ASSERT_EQ(run({cases, "--fem"}), kAllRowsComputed) << error.text;
    EXPECT_NE(output.text.find(",k反算,k反算FEM,error\n"), std::string::npos);
    EXPECT_NE(output.text.find(",,100,87.8"), std::string::npos) << output.text;

    // A row that fails leaves both empty, its error in its place.
    const std::string failing = "工况," + quantityHeader() + ",实测渗流量\n丙,30,5,33,-0.5,2.5,8,1.5,2,100,200,1\n";
    ASSERT_EQ(run({file("failing.csv", &failing), "--fem"}), kSomeRowsFailed);
    EXPECT_EQ(output.text,
              "工况," + quantityHeader() +
                  ",实测渗流量,Lb,dL,Le,a0,Q,qFEM,QFEM,偏差%,yExitFEM,JExitFEM,femError,k反算,k反算FEM,error\n"
                  "丙,30,5,33,-0.5,2.5,8,1.5,2,100,200,1,,,,,,,,,,,,,,11 除数为零\n");
}

TEST_F(ObservedReadings, ReadingsOnTheirCasesPages) {
    const std::string cases = file("cases.csv", &kCases);
    const std::string readings = file("readings.csv", &kReadings);
    const std::string sheet = file("sheet.html");
    ASSERT_EQ(run({cases, "--observed", readings, "--sheet", sheet}), kAllRowsComputed) << error.text;
    const std::string html = contentsOf(sheet);
    // P1: ▽125.10 over a foundation at ▽100 is 25.10 m; the line there by hand 26.84 m
    // (tests/core/back_calculation_test.cpp), so −1.74; P2 17.50 against 21.65, −4.15.
    const auto row = [&](std::string_view name) {
        const std::size_t at = html.find("<tr><td>" + std::string(name) + "</td>");
        return at == std::string::npos ? std::string() : html.substr(at, html.find("</tr>", at) - at);
    };
    EXPECT_NE(row("P1").find("25.10"), std::string::npos) << row("P1");
    EXPECT_NE(row("P1").find("▽125.10"), std::string::npos);
    EXPECT_NE(row("P1").find("26.84"), std::string::npos);
    EXPECT_NE(row("P1").find("−1.74"), std::string::npos);
    EXPECT_NE(row("P2").find("21.65"), std::string::npos);
    EXPECT_NE(row("P2").find("−4.15"), std::string::npos);
    EXPECT_NE(row("P3").find("9.00"), std::string::npos);
    EXPECT_NE(html.find("实测对比"), std::string::npos);
    EXPECT_EQ(testing::summaryLine(2, 0), error.text);
}

TEST_F(ObservedReadings, GbkReadingsTable) {
    const std::string cases = file("cases.csv", &kCases);
    const std::string text = gbk("工况,测点,x,水位高\r\n汛限水位,左岸一号管,140,9\r\n");
    const std::string readings = file("readings.csv", &text);
    const std::string sheet = file("sheet.html");
    ASSERT_EQ(run({cases, "--observed", readings, "--sheet", sheet}), kAllRowsComputed) << error.text;
    EXPECT_NE(contentsOf(sheet).find("<tr><td>左岸一号管</td>"), std::string::npos);
}

// Each refused with its row and reason; neither the result nor the sheet is written, whether
// the rows go to a file or to standard output.
TEST_F(ObservedReadings, RefusedWithRowAndReasonNothingWritten) {
    const std::string cases = file("cases.csv", &kCases);
    struct Case {
        std::string readings;
        std::string message;
    };
    const Case refused[] = {
        {"工况,测点,x,水位高\n正常蓄水位,P1,95,20\n校核洪水位,P9,95,20\n",
         "第 3 行：工况表中没有标签为 校核洪水位 的工况"},
        {"工况,测点,x,水位高\n正常蓄水位,P1,170,2\n",
         "第 2 行：x = 170 不在断面内（断面自上游坝脚 x = 0 至排水棱体顶的上游角点 x = 163.50 m）"},
        {"工况,测点,x,水位高\n正常蓄水位,P1,-1,20\n", "第 2 行：x = -1 不在断面内"},
        {"工况,测点,x,水位\n正常蓄水位,P1,95,125\n汛限水位,P3,140,109\n",
         "第 3 行：给的是 水位（高程），而工况 汛限水位 没有 底高程"},
        {"工况,测点,x,x,水位高\n正常蓄水位,P1,95,95,20\n", "第 1 行：表头中 x 列出现了两次"},
        {"工况,测点,水位高\n正常蓄水位,P1,20\n", "第 1 行：表头缺少 x 列"},
        {"工况,测点,x,水位,水位高\n正常蓄水位,P1,95,125,25\n", "第 2 行：水位 与 水位高 只应填一个"},
        {"工况,测点,x,水位高\n正常蓄水位,P1,九十五,20\n", "第 2 行：x 列不是数字"},
        {gbk("工况,测点,x,水位高\r\n正常蓄水位,P1,95,20\r\n校核洪水位,P9,95,20\r\n"),
         "第 3 行：工况表中没有标签为 校核洪水位 的工况"},
    };
    for (const Case& c : refused) {
        const std::string readings = file("readings.csv", &c.readings);
        const std::string result = file("result.csv");
        const std::string sheet = file("sheet.html");
        EXPECT_EQ(run({cases, "--observed", readings, "-o", result, "--sheet", sheet}), kRunFailed) << c.message;
        EXPECT_NE(error.text.find("实测水位表 " + readings + " " + c.message), std::string::npos) << error.text;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(reinterpret_cast<const char8_t*>(result.c_str()))));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(reinterpret_cast<const char8_t*>(sheet.c_str()))));
        EXPECT_EQ(run({cases, "--observed", readings}), kRunFailed) << c.message;
        EXPECT_EQ(output.text, "") << c.message;
    }
}

// A label two cases share cannot say which of them a reading belongs to.
TEST_F(ObservedReadings, LabelOfTwoCasesRefused) {
    const std::string twice =
        "工况," + quantityHeader() + "\n甲," + workedExampleRow() + "\n甲," + workedExampleRow() + "\n";
    const std::string cases = file("cases.csv", &twice);
    const std::string text = "工况,测点,x,水位高\n甲,P1,95,20\n";
    const std::string readings = file("readings.csv", &text);
    EXPECT_EQ(run({cases, "--observed", readings}), kRunFailed);
    EXPECT_NE(error.text.find("第 2 行：工况表中有不止一个工况的标签是 甲"), std::string::npos) << error.text;
}

}  // namespace
}  // namespace veltrane::batch
