// 计算书选项 on Form1 built in the test, the program's own dialog from its resource template:
// it comes before the save dialog with a row for each field, named for screen readers and
// reached by its access key; a bad value is refused beside its field with the batch's reason
// and nothing is written until it is mended; the sheet then carries the checks and the
// project; what was typed is there again the next time, from the registry, until 清空.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/win32/answering_dialogs.h"
#include "tests/win32/form1_commands_fixture.h"
#include "ui/sheet_options.h"
#include "win32/com_apartment.h"
#include "win32/sheet_options_dialog.h"
#include "win32/window_fonts.h"

namespace veltrane::win32::testing {
namespace {

// What an engineer types for the worked example's dam, by the name each field is kept under.
const std::vector<std::pair<std::string_view, std::wstring>> kEveryOption{
    {"project", L"某水库大坝"},
    {"label", L"正常蓄水位"},
    {"grade", L"2"},
    {"operation", L"正常"},
    {"Gs", L"2.7"},
    {"n", L"0.35"},
    {"safetyFactor", L"2"},
    {"kLow", L"50"},
    {"kHigh", L"200"},
    {"frostDepth", L"1.2"},
    {"foundationElevation", L"100"},
};

int rowOf(std::string_view remembered) {
    const auto fields = ui::sheetOptionFields();
    for (std::size_t row = 0; row < fields.size(); ++row)
        if (fields[row].remembered == remembered) return static_cast<int>(row);
    ADD_FAILURE() << remembered;
    return 0;
}

HWND boxOf(HWND dialog, std::string_view remembered) { return GetDlgItem(dialog, kFirstBoxId + rowOf(remembered)); }
std::wstring besideOf(HWND dialog, std::string_view remembered) {
    return textOf(GetDlgItem(dialog, kFirstBesideId + rowOf(remembered)));
}
std::wstring hintOf(std::string_view remembered) {
    return widen(ui::sheetOptionFields()[static_cast<std::size_t>(rowOf(remembered))].hint);
}

HWND optionsDialog() {
    HWND dialog = nullptr;
    waitUntil([&] { return (dialog = findTopLevel(GetCurrentProcessId(), L"#32770", L"计算书选项")); });
    return dialog;
}

std::wstring keptValue(std::string_view remembered) {
    wchar_t kept[256] = {};
    DWORD size = sizeof kept;
    if (RegGetValueW(HKEY_CURRENT_USER, kSheetOptionsKey, widen(remembered).c_str(), RRF_RT_REG_SZ, nullptr, kept,
                     &size) != ERROR_SUCCESS)
        return L"(none)";
    return kept;
}

std::size_t notChecked(const std::string& sheet) {
    std::size_t count = 0;
    for (std::size_t at = sheet.find("class=\"not-checked\""); at != std::string::npos;
         at = sheet.find("class=\"not-checked\"", at + 1))
        ++count;
    return count;
}

class Form1SheetOptionsTest : public Form1CommandsTest {
protected:
    void SetUp() override {
        Form1CommandsTest::SetUp();
        RegDeleteKeyW(HKEY_CURRENT_USER, kSheetOptionsKey);
        form_->useFileDialogs(dialogs_);
        dialogs_.realOptions = true;
        dialogs_.answer = (folder_ / L"坝 A.html").wstring();
        fill(veltrane::testing::kWorkedExample);
    }
    void TearDown() override {
        RegDeleteKeyW(HKEY_CURRENT_USER, kSheetOptionsKey);
        Form1CommandsTest::TearDown();
    }
    // 计算书…, with the engineer's part played on the dialog once it shows.
    template <class Part>
    void withDialog(Part part) {
        Engineer engineer([&] {
            if (HWND dialog = optionsDialog())
                part(dialog);
            else
                ADD_FAILURE() << "no 计算书选项 showed";
        });
        runFromSystemMenu(ui::WindowCommand::SaveSheet);
        ASSERT_TRUE(engineer.waitForTheEnd());
    }
    static void fillIn(HWND dialog, const std::vector<std::pair<std::string_view, std::wstring>>& texts) {
        for (const auto& [name, text] : texts) setText(boxOf(dialog, name), text);
    }

    AnsweringDialogs dialogs_;
};

TEST_F(Form1SheetOptionsTest, ComesBeforeTheSaveDialogARowForEachFieldNamedForScreenReaders) {
    withDialog([&](HWND dialog) {
        const ComApartment screenReader;  // asks as a screen reader does, from a thread of its own
        EXPECT_EQ(dialogs_.asked, 0) << "the save dialog came first";
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), form_->window());
        EXPECT_EQ(textOf(GetDlgItem(dialog, kSheetOptionsIntroId)), widen(ui::kSheetOptionsIntro));
        EXPECT_EQ(textOf(GetDlgItem(dialog, IDOK)), L"确定");
        EXPECT_EQ(textOf(GetDlgItem(dialog, IDCANCEL)), L"取消");
        EXPECT_EQ(textOf(GetDlgItem(dialog, kSheetOptionsClearId)), L"清空(&C)");
        const auto fields = ui::sheetOptionFields();
        RECT previous{};
        for (std::size_t row = 0; row < fields.size(); ++row) {
            const ui::SheetOptionField& field = fields[row];
            SCOPED_TRACE(std::string(field.symbol));
            const int number = static_cast<int>(row);
            HWND caption = GetDlgItem(dialog, kFirstCaptionId + number);
            HWND box = GetDlgItem(dialog, kFirstBoxId + number);
            ASSERT_TRUE(caption && box);
            EXPECT_EQ(textOf(caption), widen(field.caption));
            EXPECT_EQ(textOf(box), L"");
            EXPECT_EQ(textOf(GetDlgItem(dialog, kFirstBesideId + number)), widen(field.hint));
            if (!field.unit.empty()) {
                EXPECT_EQ(textOf(GetDlgItem(dialog, kFirstUnitId + number)), widen(field.unit));
            }
            // Each caption in a font that draws it, Chinese and all.
            const auto font = reinterpret_cast<HFONT>(SendMessageW(caption, WM_GETFONT, 0, 0));
            EXPECT_TRUE(drawsEvery(font, widen(field.caption) + widen(field.hint)));
            // The caption stands just before its box, where the access key is looked for.
            EXPECT_EQ(GetWindow(box, GW_HWNDPREV), caption);
            const AccessibleAnswer answer = askAsAScreenReader(box);
            EXPECT_EQ(answer.object, S_OK);
            EXPECT_EQ(answer.name + L"(&", widen(field.caption.substr(0, field.caption.find("(&") + 2)));
            const RECT place = placeOf(box);
            if (row > 0) {
                EXPECT_GE(place.top, previous.bottom) << "rows overlap";
            }
            previous = place;
            EXPECT_LT(previous.bottom, placeOf(GetDlgItem(dialog, IDOK)).top);
        }
        // Tab goes from box to box, in the rows' order.
        EXPECT_EQ(GetNextDlgTabItem(dialog, boxOf(dialog, "project"), FALSE), boxOf(dialog, "label"));
        EXPECT_EQ(GetNextDlgTabItem(dialog, boxOf(dialog, "kLow"), FALSE), boxOf(dialog, "kHigh"));
        EXPECT_EQ(GetNextDlgTabItem(dialog, boxOf(dialog, fields.back().remembered), FALSE), GetDlgItem(dialog, IDOK));
        pressButton(dialog, IDCANCEL);
        EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
    });
    EXPECT_EQ(dialogs_.asked, 0) << "取消 ends the command";
    EXPECT_TRUE(listing(folder_).empty());
}

TEST_F(Form1SheetOptionsTest, ABadValueIsRefusedBesideItsFieldTheSheetThenCarriesTheChecksAndTheProject) {
    withDialog([&](HWND dialog) {
        fillIn(dialog, kEveryOption);
        fillIn(dialog, {{"grade", L"6"}, {"kLow", L"300"}});
        pressButton(dialog, IDOK);
        ASSERT_TRUE(waitUntil([&] { return besideOf(dialog, "grade") != hintOf("grade"); }));
        EXPECT_TRUE(IsWindow(dialog)) << "taken with a bad value";
        EXPECT_EQ(besideOf(dialog, "grade"), L"应为 1～5 的整数");
        EXPECT_EQ(besideOf(dialog, "kHigh"), L"k下限 大于 k上限");
        EXPECT_EQ(besideOf(dialog, "Gs"), hintOf("Gs")) << "a good field keeps its hint";
        EXPECT_EQ(dialogs_.asked, 0);
        EXPECT_EQ(keptValue("grade"), L"(none)") << "nothing kept while a reason stands";
        // Mended, each reason goes as it is typed.
        fillIn(dialog, {{"grade", L"2"}, {"kLow", L"50"}});
        EXPECT_EQ(besideOf(dialog, "grade"), hintOf("grade"));
        EXPECT_EQ(besideOf(dialog, "kHigh"), hintOf("kHigh"));
        pressButton(dialog, IDOK);
        EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
    });
    ASSERT_TRUE(sheetEnded(dialogs_));
    EXPECT_EQ(dialogs_.asked, 1);
    const std::string sheet = contentsOf(dialogs_.answer.value());
    EXPECT_EQ(notChecked(sheet), 0u) << "still 未校核 with every option given";
    EXPECT_NE(sheet.find("某水库大坝"), std::string::npos);
    EXPECT_NE(sheet.find("正常蓄水位"), std::string::npos);
    EXPECT_NE(sheet.find("100631.7736"), std::string::npos) << "the ten boxes are the case";
}

TEST_F(Form1SheetOptionsTest, AnAccessKeyReachesItsField) {
    withDialog([&](HWND dialog) {
        SetForegroundWindow(dialog);
        ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == dialog; }));
        pressKey('G', {VK_MENU});
        EXPECT_TRUE(
            waitUntil([&] { return focusOf(GetWindowThreadProcessId(dialog, nullptr)) == boxOf(dialog, "grade"); }));
        pressKey('E', {VK_MENU});
        EXPECT_TRUE(waitUntil([&] {
            return focusOf(GetWindowThreadProcessId(dialog, nullptr)) == boxOf(dialog, "foundationElevation");
        }));
        pressButton(dialog, IDCANCEL);
        EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
    });
}

TEST_F(Form1SheetOptionsTest, WhatWasTypedIsThereTheNextTimeUntil清空) {
    dialogs_.answer.reset();  // no sheet: the save dialog is cancelled
    withDialog([&](HWND dialog) {
        fillIn(dialog, kEveryOption);
        pressButton(dialog, IDOK);
        EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
    });
    for (const auto& [name, text] : kEveryOption) EXPECT_EQ(keptValue(name), text) << name;
    withDialog([&](HWND dialog) {
        for (const auto& [name, text] : kEveryOption) EXPECT_EQ(textOf(boxOf(dialog, name)), text) << name;
        pressButton(dialog, kSheetOptionsClearId);
        EXPECT_TRUE(waitUntil([&] { return textOf(boxOf(dialog, "project")).empty(); }));
        for (const auto& [name, text] : kEveryOption) EXPECT_EQ(textOf(boxOf(dialog, name)), L"") << name;
        EXPECT_EQ(keptValue("project"), L"(none)") << "清空 forgets what was kept";
        // 取消 keeps nothing of what was typed.
        fillIn(dialog, {{"project", L"另一工程"}});
        pressButton(dialog, IDCANCEL);
        EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
    });
    EXPECT_EQ(keptValue("project"), L"(none)");
}

}  // namespace
}  // namespace veltrane::win32::testing
