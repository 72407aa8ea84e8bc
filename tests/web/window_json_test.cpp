#include "web/window_json.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>

#include "runtime/error.h"

namespace veltrane::web {
namespace {

// What the page's script does with the text: JSON.parse, then a member by its path, here
// written back as JSON into out.
EM_JS(void, readParsedMember, (const char* json, const char* path, char* out, int size), {
    let value = JSON.parse(UTF8ToString(json));
    for (const step of UTF8ToString(path).split(".")) value = value[step];
    stringToUTF8(JSON.stringify(value), out, size);
});

std::string parsedMember(const std::string& json, const char* path) {
    char value[1024];
    readParsedMember(json.c_str(), path, value, sizeof value);
    return value;
}

TEST(WindowJson, EachControlAtItsPixelPlaceWithItsCaptionAndTabIndex) {
    const std::string json = windowDescriptionJson();
    // Text9 shows k and is named by Label10 on screen.
    EXPECT_NE(json.find(R"({"name":"Text9","kind":"textBox","parent":"Picture1","left":480,"top":240,"width":65,)"
                        R"("height":25,"caption":"","tabIndex":7,"align":"left","labelledBy":"Label10"})"),
              std::string::npos);
    EXPECT_NE(json.find(R"({"name":"Command1","kind":"commandButton","parent":"Picture1","left":64,"top":376,)"
                        R"("width":137,"height":33,"caption":"计算","tabIndex":10,"align":"left"})"),
              std::string::npos);
    EXPECT_NE(json.find(R"({"name":"Picture1","kind":"pictureBox","parent":"Form1","left":0,"top":0,"width":705,)"
                        R"("height":497,"caption":"","tabIndex":0,"align":"left"})"),
              std::string::npos);
}

TEST(WindowJson, ThePageReadsTheWindowAndItsControls) {
    const std::string json = windowDescriptionJson();
    EXPECT_EQ(parsedMember(json, "window.caption"), R"("堆石棱体排水土石坝Veltrane程序")");
    EXPECT_EQ(parsedMember(json, "window.width"), "702");
    EXPECT_EQ(parsedMember(json, "window.height"), "492");
    EXPECT_EQ(parsedMember(json, "controls.length"), "25");
    EXPECT_EQ(parsedMember(json, "applicationTitle"), R"("Veltrane")");
    // The mended captions; the title's trailing blank kept.
    EXPECT_EQ(parsedMember(json, "controls.22.caption"), R"("坝顶宽度b")");
    EXPECT_EQ(parsedMember(json, "controls.20.caption"), R"("渗流量 Q 10^(-8)m^3/s")");
    EXPECT_EQ(parsedMember(json, "controls.19.caption"), R"("堆石棱体排水土石坝Veltrane程序 ")");
}

TEST(WindowJson, EachQuantityByTheBoxItIsTypedInto) {
    const std::string json = windowDescriptionJson();
    EXPECT_EQ(parsedMember(json, "inputs.length"), "10");
    EXPECT_EQ(parsedMember(json, "inputs.0"), R"({"quantity":"H1","box":"Text1"})");
    EXPECT_EQ(parsedMember(json, "inputs.8"), R"({"quantity":"k","box":"Text9"})");
    EXPECT_EQ(parsedMember(json, "inputs.9"), R"({"quantity":"L","box":"Text11"})");
    EXPECT_EQ(parsedMember(json, "dischargeBox"), R"("Text10")");
}

TEST(WindowJson, SheetOptionsFieldsInOrderWithoutAccessKeys) {
    const std::string json = sheetOptionsJson();
    EXPECT_EQ(parsedMember(json, "title"), R"("计算书选项")");
    EXPECT_EQ(parsedMember(json, "clear"), R"("清空")");
    EXPECT_EQ(parsedMember(json, "fields.0.symbol"), R"("工程")");
    EXPECT_EQ(parsedMember(json, "fields.0.caption"), R"("工程")");
    EXPECT_EQ(parsedMember(json, "fields.2.caption"), R"("级别")");
    EXPECT_EQ(parsedMember(json, "fields.2.remembered"), R"("grade")");
    EXPECT_EQ(parsedMember(json, "fields.12.caption"), R"("坝基底面高程")");
    EXPECT_EQ(parsedMember(json, "fields.12.unit"), R"("m")");
    EXPECT_EQ(parsedMember(json, "fields.length"), "14");
}

TEST(WindowJson, ReasonsKeepTheirOrderAndTheEmptyOnes) {
    EXPECT_EQ(parsedMember(reasonsJson({"", "应为 1～5 的整数", ""}), "1"), R"("应为 1～5 的整数")");
    EXPECT_EQ(parsedMember(reasonsJson({"", "x"}), "length"), "2");
    EXPECT_EQ(reasonsJson({}), "[]");
}

TEST(WindowJson, TheTitleHasItsOwnFontAndColour) {
    const std::string json = windowDescriptionJson();
    EXPECT_EQ(parsedMember(json, "controls.19.name"), R"("Label11")");
    EXPECT_EQ(parsedMember(json, "controls.19.font"),
              R"({"face":"宋体","points":14.25,"weight":700,"style":"normal","decoration":"none"})");
    EXPECT_EQ(parsedMember(json, "controls.19.colour"), R"("InactiveCaptionText")");
    EXPECT_EQ(parsedMember(json, "controls.19.align"), R"("left")");
    EXPECT_EQ(parsedMember(json, "font.points"), "9");
    EXPECT_EQ(parsedMember(json, "fontLineLimit"), "12");
}

TEST(WindowJson, ARunTimeErrorKeepsItsLineBreaksQuotesAndBackslashes) {
    const runtime::RuntimeError error(440, "自动化错误：\"Text5\\\" 的\t文本");
    const std::string json = runtimeErrorJson(error);
    EXPECT_EQ(parsedMember(json, "number"), "440");
    EXPECT_EQ(parsedMember(json, "message"), R"("自动化错误：\"Text5\\\" 的\t文本")");
    EXPECT_EQ(parsedMember(json, "report"), R"("运行时错误 '440':\n\n自动化错误：\"Text5\\\" 的\t文本")");
}

}  // namespace
}  // namespace veltrane::web
