// Form1 built in the test's own process, where the fonts, colours and picture of its real
// controls can be read: a font handle means nothing in another process.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/windows/resource_ids.h"
#include "tests/win32/form1_fixture.h"
#include "tests/win32/window_probe.h"
#include "ui/window_description.h"
#include "win32/application.h"
#include "win32/com_apartment.h"
#include "win32/device_context.h"
#include "win32/edit_text_boxes.h"
#include "win32/form1.h"
#include "win32/photograph.h"
#include "win32/wide_text.h"
#include "win32/window_classes.h"

namespace veltrane::win32::testing {
namespace {

using ui::ControlDescription;
using ui::ControlKind;

int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool faceInstalled(const std::wstring& face, BYTE charset) {
    LOGFONTW query{};
    query.lfCharSet = charset;
    face.copy(query.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    const ScreenDc screen;
    EnumFontFamiliesExW(screen.get(), &query, noteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// What a device context makes of a font: its face, its line height, and whether it has a
// glyph for every character of a text.
struct RealisedFont {
    std::wstring face;
    int lineHeight = 0;
    bool drawsAll = false;
};

RealisedFont realise(HFONT font, const std::wstring& text) {
    RealisedFont realised;
    const ScreenDc screen;
    const Selection selected(screen.get(), font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(screen.get(), LF_FACESIZE, face);
    realised.face = face;
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen.get(), &metrics);
    realised.lineHeight = metrics.tmHeight;
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(screen.get(), text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    realised.drawsAll = std::find(glyphs.begin(), glyphs.end(), 0xFFFF) == glyphs.end();
    return realised;
}

COLORREF pixelOf(HBITMAP picture, int x, int y) {
    const MemoryDc memory(nullptr);
    const Selection selected(memory.get(), picture);
    return GetPixel(memory.get(), x, y);
}

COLORREF screenPixelOf(HWND window, int x, int y) {
    const WindowDc dc(window);
    return GetPixel(dc.get(), x, y);
}

TEST_F(Form1Test, ControlsUseSongTiOrAnInstalledFontThatDrawsTheirCaptions) {
    const bool songTiInstalled = faceInstalled(L"宋体", GB2312_CHARSET);
    HFONT windowFont = fontOf(control("Text1"));
    for (const ControlDescription& described : ui::form1Description().subspan(2)) {
        SCOPED_TRACE(std::string(described.name));
        HFONT font = fontOf(control(described.name));
        ASSERT_TRUE(font);
        LOGFONTW asked{};
        GetObjectW(font, sizeof asked, &asked);
        EXPECT_EQ(asked.lfCharSet, GB2312_CHARSET);
        EXPECT_FALSE(asked.lfItalic || asked.lfUnderline || asked.lfStrikeOut);
        if (songTiInstalled) {
            EXPECT_STREQ(asked.lfFaceName, L"宋体");
        }
        const RealisedFont realised = realise(font, widen(described.caption));
        EXPECT_TRUE(realised.drawsAll) << "caption shows boxes in " << realised.face;
        if (described.ownFont) {
            EXPECT_EQ(asked.lfWeight, 700);
            EXPECT_EQ(asked.lfHeight, -19);  // 14.25 pt at 96 dpi
        } else {
            EXPECT_EQ(font, windowFont);
            EXPECT_EQ(asked.lfWeight, FW_NORMAL);
            EXPECT_LE(realised.lineHeight, 12);  // Label7's two lines fit its 25 pixels
        }
    }
}

TEST_F(Form1Test, LabelsAreOpaqueCentredAndColoured) {
    const MemoryDc memory(nullptr);
    HDC dc = memory.get();
    for (const ControlDescription& described : ui::form1Description()) {
        if (described.kind != ControlKind::Label) continue;
        SCOPED_TRACE(std::string(described.name));
        HWND label = control(described.name);
        const auto brush = SendMessageW(GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                        reinterpret_cast<LPARAM>(label));
        EXPECT_NE(brush, 0);
        EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
        const bool title = described.name == "Label11";
        EXPECT_EQ(GetTextColor(dc), GetSysColor(title ? COLOR_INACTIVECAPTIONTEXT : COLOR_BTNTEXT));
        EXPECT_EQ(GetWindowLongW(label, GWL_STYLE) & SS_TYPEMASK, title ? SS_LEFT : SS_CENTER);
    }
}

TEST_F(Form1Test, TextBoxesAreSingleLineWithoutALimitAndTheButtonIsNoDefault) {
    for (const ControlDescription& described : ui::form1Description()) {
        if (described.kind != ControlKind::TextBox) continue;
        HWND box = control(described.name);
        EXPECT_EQ(GetWindowLongW(box, GWL_STYLE) & (ES_MULTILINE | ES_READONLY), 0) << described.name;
        EXPECT_GE(static_cast<DWORD>(SendMessageW(box, EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEu) << described.name;
    }
    EXPECT_EQ(GetWindowLongW(control("Command1"), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST_F(Form1Test, PhotographFillsTheInnerTopLeftOfPicture1) {
    HWND picture = control("Picture1");
    EXPECT_TRUE(GetWindowLongW(picture, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    RECT inner;
    GetClientRect(picture, &inner);
    EXPECT_EQ(inner.right, 705 - 4);
    EXPECT_EQ(inner.bottom, 497 - 4);

    const Photograph photograph = Photograph::fromResource(GetModuleHandleW(nullptr), VELTRANE_PHOTOGRAPH).value();
    ASSERT_FALSE(photograph.empty()) << "the JPEG was not decoded";
    EXPECT_EQ(photograph.sizeAt(96).cx, 699);
    EXPECT_EQ(photograph.sizeAt(96).cy, 488);
    const UniqueBitmap expected = photograph.renderAt(96);
    // Corners of the photograph and places between the controls; then just beyond its edges,
    // where Form1's client area still shows Picture1.
    for (const POINT at :
         {POINT{0, 0}, POINT{698, 0}, POINT{0, 487}, POINT{698, 487}, POINT{350, 450}, POINT{620, 200}})
        EXPECT_TRUE(waitUntil([&] {
            return screenPixelOf(picture, at.x, at.y) == pixelOf(expected.get(), at.x, at.y);
        })) << at.x
            << "," << at.y;
    for (const POINT at : {POINT{699, 100}, POINT{100, 488}, POINT{699, 489}})
        EXPECT_EQ(screenPixelOf(picture, at.x, at.y), GetSysColor(COLOR_BTNFACE)) << at.x << "," << at.y;
    EXPECT_TRUE(GetClassLongPtrW(form_->window(), GCLP_HICON)) << "no program icon on the window";
}

TEST_F(Form1Test, LayoutAndPhotographFollowTheMonitorResolution) {
    RECT suggested{0, 0, 1200, 900};
    SendMessageW(form_->window(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    const RECT place = placeOf(control("Text1"));
    EXPECT_EQ(place.left, 240);
    EXPECT_EQ(place.top, 156);
    EXPECT_EQ(place.right - place.left, 98);  // 97.5 pixels, rounded
    EXPECT_EQ(place.bottom - place.top, 38);
    LOGFONTW title{};
    GetObjectW(fontOf(control("Label11")), sizeof title, &title);
    EXPECT_EQ(title.lfHeight, -29);  // 14.25 pt at 144 dpi, 28.5 pixels rounded

    const UniqueBitmap expected =
        Photograph::fromResource(GetModuleHandleW(nullptr), VELTRANE_PHOTOGRAPH).value().renderAt(144);
    HWND picture = control("Picture1");
    for (const POINT at : {POINT{1000, 700}, POINT{1047, 731}})
        EXPECT_TRUE(waitUntil([&] {
            return screenPixelOf(picture, at.x, at.y) == pixelOf(expected.get(), at.x, at.y);
        })) << at.x
            << "," << at.y;
}

// A caption that ran past its label would be cut off: every one, broken into lines as the
// label breaks it, lies whole inside its label.
TEST_F(Form1Test, EveryCaptionFitsItsLabel) {
    const ScreenDc screen;
    for (const ControlDescription& described : ui::form1Description()) {
        if (described.kind != ControlKind::Label) continue;
        HWND label = control(described.name);
        RECT inside;
        GetClientRect(label, &inside);
        RECT drawn{0, 0, inside.right, 0};
        const Selection selected(screen.get(), fontOf(label));
        const std::wstring caption = textOf(label);
        DrawTextW(screen.get(), caption.c_str(), -1, &drawn, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
        EXPECT_LE(drawn.right, inside.right) << described.name;
        EXPECT_LE(drawn.bottom, inside.bottom) << described.name;
    }
}

// A screen reader names each box by the caption of the label beside it, and still hears an
// editable text with the box's content.
TEST_F(Form1Test, ScreenReadersNameEachBoxByItsLabel) {
    for (const ControlDescription& described : ui::form1Description()) {
        if (described.kind != ControlKind::TextBox) continue;
        HWND box = control(described.name);
        setText(box, L"2.5");
        const AccessibleAnswer answer = askAsAScreenReader(box);
        ASSERT_EQ(answer.object, S_OK) << described.name;
        EXPECT_EQ(answer.name, textOf(control(ui::labelOf(ui::boxOf(described).value()).name))) << described.name;
        EXPECT_EQ(answer.role, ROLE_SYSTEM_TEXT) << described.name;
        EXPECT_EQ(answer.value, L"2.5") << described.name;
        // The system's own guess, the static text just before the box in z-order, agrees.
        EXPECT_EQ(GetWindow(box, GW_HWNDPREV), control(ui::labelOf(ui::boxOf(described).value()).name))
            << described.name;
    }
    // The button keeps the name the system gives it, its caption.
    EXPECT_EQ(askAsAScreenReader(control("Command1")).name, L"计算");
}

TEST_F(Form1Test, TextBoxAdapterReadsAndWritesTheWholeText) {
    EditTextBox box(control("Text11"));
    EXPECT_EQ(box.writeText(u"200 米"), ui::kOk);
    std::u16string text = u"old";
    EXPECT_EQ(box.readText(text), ui::kOk);
    EXPECT_EQ(text, u"200 米");
    EXPECT_EQ(box.writeText(u""), ui::kOk);
    EXPECT_EQ(box.readText(text), ui::kOk);
    EXPECT_EQ(text, u"");
}

TEST(EditTextBoxTest, AGoneControlAnswersWithANegativeStatus) {
    HWND edit = CreateWindowExW(0, L"Edit", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(edit);
    DestroyWindow(edit);
    EditTextBox box(edit);
    std::u16string text;
    EXPECT_LT(box.readText(text), 0);
    EXPECT_LT(box.writeText(u"1"), 0);
}

// A program whose resources are not all there, or a system that refuses a part of the
// window, must not run on with a window that lacks it: it says what failed and ends.
struct MissingResource {
    Form1Resources resources;
    std::wstring said;
};

class StartUpTest : public ::testing::TestWithParam<MissingResource> {};

constexpr int kNoSuchResource = 4711;

INSTANTIATE_TEST_SUITE_P(
    , StartUpTest,
    ::testing::Values(MissingResource{{kNoSuchResource, VELTRANE_ICON_GROUP, VELTRANE_SHEET_OPTIONS},
                                      L"Veltrane 无法启动：未能载入坝的照片"},
                      MissingResource{{VELTRANE_PHOTOGRAPH, kNoSuchResource, VELTRANE_SHEET_OPTIONS},
                                      L"Veltrane 无法启动：未能载入程序图标"},
                      MissingResource{{VELTRANE_PHOTOGRAPH, VELTRANE_ICON_GROUP, kNoSuchResource},
                                      L"Veltrane 无法启动：未能载入对话框“计算书选项”"}));

TEST_P(StartUpTest, AMissingPartIsSaidInChineseAndTheProgramEndsWithAFailedStatus) {
    dropQuitOfEarlierWindows();
    std::wstring said;
    // The box is modal: another thread reads it and presses its OK, as a user would.
    std::thread user([&] {
        HWND box = nullptr;
        if (!waitUntil([&] { return (box = findTopLevel(GetCurrentProcessId(), L"#32770", L"Veltrane")); })) return;
        said = messageOf(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    const int status = runApplication(GetModuleHandleW(nullptr), SW_SHOWNORMAL, GetParam().resources);
    user.join();
    EXPECT_EQ(status, kStartFailedStatus);
    EXPECT_EQ(said.substr(0, GetParam().said.size()), GetParam().said) << said;
    // The system's own reason: no such resource in the program (its name or, for a group
    // that looks its images up by type, its type).
    const bool resourceNotFound = said.ends_with(L"（系统错误 1814）。") || said.ends_with(L"（系统错误 1813）。");
    EXPECT_TRUE(resourceNotFound) << said;
    EXPECT_FALSE(FindWindowW(kForm1Class, nullptr)) << "a window was left behind";
}

}  // namespace
}  // namespace veltrane::win32::testing
