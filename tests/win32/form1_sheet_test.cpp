// 计算书… while its finite-element check runs, on Form1 built in the test: the check runs on a
// thread of its own behind a small progress window while the window computes, the sheet is then
// the same bytes, 取消 and closing the window let it go at once, and a check that fails ends in
// an error box with every box as it was typed. The check is held back, or made to fail,
// through the window's sheet maker.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/held_sheet_maker.h"
#include "tests/win32/answering_dialogs.h"
#include "tests/win32/form1_commands_fixture.h"
#include "ui/sheet_command.h"
#include "win32/sheet_run.h"

namespace veltrane::win32::testing {
namespace {

using veltrane::testing::HeldSheetMaker;

class Form1SheetTest : public Form1CommandsTest {
protected:
    void SetUp() override {
        Form1CommandsTest::SetUp();
        form_->useFileDialogs(dialogs_);
        dialogs_.answer = (folder_ / L"坝 A.html").wstring();
        fill(veltrane::testing::kWorkedExample);
    }
    HWND progressWindow() const {
        HWND progress = FindWindowW(kProgressWindowClass, kSheetProgressTitle);
        return progress && IsWindowVisible(progress) ? progress : nullptr;
    }

    AnsweringDialogs dialogs_;
};

TEST_F(Form1SheetTest, WhileTheCheckRunsAProgressWindowShowsAndTheWindowComputesThenTheSheetIsTheSame) {
    HeldSheetMaker held;
    form_->useSheetMaker(held.maker());
    runFromSystemMenu(ui::WindowCommand::SaveSheet);
    EXPECT_EQ(dialogs_.asked, 1) << "the file is asked for before the check";
    HWND progress = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (progress = progressWindow()); }));
    EXPECT_TRUE(held.started());
    EXPECT_EQ(GetWindow(progress, GW_OWNER), form_->window());
    EXPECT_EQ(textOf(GetDlgItem(progress, 1)), L"正在做有限元校核…");
    EXPECT_EQ(textOf(GetDlgItem(progress, IDCANCEL)), L"取消");
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(progress, 2), GWL_STYLE) & PBS_MARQUEE)
        << "a busy bar: the check cannot tell how far it has come";
    EXPECT_NE(GetForegroundWindow(), progress) << "the keyboard stays with Form1";

    // The window answers meanwhile: 计算 computes, and 计算书… starts no second sheet.
    SendMessageW(control("Command1"), BM_CLICK, 0, 0);
    EXPECT_EQ(textOf(control("Text10")), widen(veltrane::testing::kWorkedExampleDischarge));
    runFromSystemMenu(ui::WindowCommand::SaveSheet);
    EXPECT_EQ(dialogs_.asked, 1);
    EXPECT_TRUE(IsWindowVisible(progress));

    held.letGo();
    ASSERT_TRUE(sheetEnded(dialogs_));
    EXPECT_EQ(dialogs_.opened, std::vector<std::wstring>{dialogs_.answer.value()});
    EXPECT_TRUE(contentsOf(dialogs_.answer.value()) == workedExampleSheet()) << "not the sheet saved before";
    EXPECT_FALSE(IsWindowVisible(progress));
}

TEST_F(Form1SheetTest, ACheckThatFailsEndsInAnErrorBoxWithEveryBoxAsTyped) {
    struct Failing {
        const char* what;
        ui::SheetMaker maker;
        std::string_view said;
    };
    const Failing failings[] = {
        {"out of memory", [](const ui::SheetCase&) -> std::string { throw std::bad_alloc(); }, ui::kSheetOutOfMemory},
        {"a vector beyond its size", [](const ui::SheetCase&) -> std::string { throw std::length_error("mesh"); },
         ui::kSheetOutOfMemory},
        {"anything else", [](const ui::SheetCase&) -> std::string { throw 5339696; }, ui::kSheetInternalError},
    };
    const std::vector<std::wstring> typed = allTexts();
    for (const Failing& failing : failings) {
        SCOPED_TRACE(failing.what);
        form_->useSheetMaker(failing.maker);
        std::wstring said;
        Engineer engineer([&] { said = answerBox(widen(ui::kApplicationTitle)); });
        runFromSystemMenu(ui::WindowCommand::SaveSheet);
        ASSERT_TRUE(engineer.waitForTheEnd());
        EXPECT_EQ(said, widen(failing.said));
        EXPECT_EQ(allTexts(), typed);
        EXPECT_TRUE(dialogs_.opened.empty());
        EXPECT_TRUE(listing(folder_).empty());
    }
}

TEST_F(Form1SheetTest, CancelLetsTheCheckGoAndWritesNothing) {
    HeldSheetMaker held;
    form_->useSheetMaker(held.maker());
    runFromSystemMenu(ui::WindowCommand::SaveSheet);
    HWND progress = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (progress = progressWindow()); }));
    pressButton(progress, IDCANCEL);
    ASSERT_TRUE(waitUntil([&] { return !IsWindowVisible(progress); }));

    held.letGo();
    EXPECT_FALSE(waitUntil([&] { return !dialogs_.opened.empty(); }, std::chrono::seconds(1)));
    EXPECT_TRUE(listing(folder_).empty());
    // The next 计算书… runs.
    form_->useSheetMaker(ui::sheetOfCase);
    runFromSystemMenu(ui::WindowCommand::SaveSheet);
    EXPECT_EQ(dialogs_.asked, 2);
    ASSERT_TRUE(sheetEnded(dialogs_));
}

// The engineer closes the program while the check runs: the window goes at once, and the
// check, ending later, writes nothing and touches nothing of the window.
TEST_F(Form1SheetTest, AWindowClosedWhileTheCheckRunsGoesAtOnce) {
    HeldSheetMaker held;
    form_->useSheetMaker(held.maker());
    runFromSystemMenu(ui::WindowCommand::SaveSheet);
    ASSERT_TRUE(waitUntil([&] { return held.started(); }));
    // The check is held until after this: a window that waited for it would never go.
    SendMessageW(form_->window(), WM_CLOSE, 0, 0);
    form_.reset();
    EXPECT_FALSE(FindWindowW(kProgressWindowClass, kSheetProgressTitle));

    held.letGo();
    EXPECT_FALSE(waitUntil([&] { return !dialogs_.opened.empty(); }, std::chrono::seconds(1)));
    EXPECT_TRUE(listing(folder_).empty());
}

}  // namespace
}  // namespace veltrane::win32::testing
