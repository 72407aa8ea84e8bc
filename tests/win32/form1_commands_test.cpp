// The commands beyond 计算 on Form1 built in the test: the system menu, 计算书… through the
// system's real save dialog with its replace question, the sheet's failures, and 关于 Veltrane.
// Another thread of the test plays the engineer while the window's modal loop runs.
#include <windows.h>

#include <commctrl.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/win32/answering_dialogs.h"
#include "tests/win32/form1_commands_fixture.h"
#include "win32/file_dialogs.h"

namespace veltrane::win32::testing {
namespace {

// The window has no menu bar: its commands beyond 计算 follow a separator in the system menu.
TEST_F(Form1CommandsTest, SystemMenuEndsWithTheCommandsAndAboutSaysWhatBAndQMean) {
    HMENU system = GetSystemMenu(form_->window(), FALSE);
    ASSERT_TRUE(system);
    std::vector<std::wstring> items;
    for (const MenuItem& item : itemsOf(system)) items.push_back(item.text);
    const std::vector<std::wstring> ours{L"计算书…(&P)\tCtrl+P", L"批量计算…(&B)\tCtrl+B", L"关于 Veltrane(&A)"};
    const auto first = std::search(items.begin(), items.end(), ours.begin(), ours.end());
    ASSERT_NE(first, items.end()) << "the commands are not in the system menu";
    EXPECT_EQ(*(first - 1), L"") << "no separator before them";
    const auto state = [&](std::size_t offset) {
        return GetMenuState(system, static_cast<UINT>(first - items.begin() + static_cast<std::ptrdiff_t>(offset)),
                            MF_BYPOSITION);
    };
    for (std::size_t offset : {0u, 1u, 2u}) EXPECT_FALSE(state(offset) & MF_GRAYED) << ours[offset];

    std::wstring about;
    std::thread engineer([&] { about = answerBox(L"关于 Veltrane"); });
    runFromSystemMenu(ui::WindowCommand::About);
    engineer.join();
    EXPECT_NE(about.find(widen(ui::kVersionText)), std::wstring::npos) << about;
    EXPECT_NE(about.find(L"b：坝顶宽度"), std::wstring::npos) << about;
    EXPECT_NE(about.find(L"Q：整个坝段的渗流量"), std::wstring::npos) << about;
    EXPECT_NE(about.find(L"说明.txt"), std::wstring::npos) << about;
    EXPECT_NE(about.find(L"MIT"), std::wstring::npos) << about;
    // Every way to the commands of a window without a menu bar.
    for (const wchar_t* way : {L"右键", L"Alt+空格", L"Ctrl+P", L"Ctrl+B", L"拖到窗口上", L"计算书选项"})
        EXPECT_NE(about.find(way), std::wstring::npos) << way;
}

TEST_F(Form1CommandsTest, ThePhotographSaysThatItsRightClickHasAMenu) {
    HWND tip = nullptr;
    for (HWND owned = GetTopWindow(nullptr); owned; owned = GetWindow(owned, GW_HWNDNEXT))
        if (GetWindow(owned, GW_OWNER) == form_->window() && classOf(owned) == TOOLTIPS_CLASSW) tip = owned;
    ASSERT_NE(tip, nullptr);
    wchar_t text[80] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(reinterpret_cast<HWND>(tool.uId), control("Picture1"));
    EXPECT_EQ(std::wstring(text), L"右键：计算书、批量计算");
}

// The real save dialog: it opens in the documents folder with the suggested name, the
// engineer types another name and presses OK, and the sheet of the case is written and opened.
TEST_F(Form1CommandsTest, SheetIsSavedWhereTheSystemSaveDialogSaysAndOpened) {
    SystemDialogsNotingShown dialogs;
    form_->useFileDialogs(dialogs);
    fill(veltrane::testing::kWorkedExample);
    const std::vector<std::wstring> before = allTexts();
    const std::filesystem::path chosen = folder_ / L"坝 A.html";

    std::wstring suggested, startFolder;
    std::thread engineer([&] {
        HWND dialog = nullptr;
        if (!waitUntil([&] { return (dialog = findTopLevel(GetCurrentProcessId(), L"#32770", L"保存计算书")); }))
            return;
        suggested = textOf(fileNameBoxOf(dialog));
        wchar_t folder[MAX_PATH] = {};
        SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
        startFolder = folder;
        setText(fileNameBoxOf(dialog), chosen.wstring());
        pressButton(dialog, IDOK);
    });
    runFromSystemMenu(ui::WindowCommand::SaveSheet);
    engineer.join();
    ASSERT_TRUE(sheetEnded(dialogs));

    EXPECT_EQ(suggested, L"计算书.html");
    EXPECT_EQ(startFolder, documentsFolder());
    EXPECT_FALSE(documentsFolder().empty());
    EXPECT_EQ(contentsOf(chosen), workedExampleSheet());
    EXPECT_EQ(dialogs.opened, std::vector<std::wstring>{chosen.wstring()});
    EXPECT_EQ(listing(folder_), std::vector<std::wstring>{L"坝 A.html"});
    // The boxes are read as 计算 reads them, and none is written.
    EXPECT_EQ(allTexts(), before);
    EXPECT_EQ(textOf(control("Text10")), L"");
}

// A file that is there is replaced only once the engineer says yes; no keeps it and the
// dialog open for another name.
TEST_F(Form1CommandsTest, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
    SystemDialogsNotingShown dialogs;
    form_->useFileDialogs(dialogs);
    fill(veltrane::testing::kWorkedExample);
    const std::filesystem::path existing = folder_ / L"计算书.html";
    std::ofstream(existing) << "earlier";

    std::wstring question;
    std::string afterNo;
    bool dialogStayed = false;
    std::thread engineer([&] {
        HWND dialog = nullptr;
        if (!waitUntil([&] { return (dialog = findTopLevel(GetCurrentProcessId(), L"#32770", L"保存计算书")); }))
            return;
        setText(fileNameBoxOf(dialog), existing.wstring());
        for (int answer : {IDNO, IDYES}) {
            pressButton(dialog, IDOK);
            HWND asked = nullptr;
            if (!waitUntil([&] { return (asked = findOwnedBy(dialog, L"#32770")); })) return;
            question = messageOf(asked);
            PostMessageW(asked, WM_COMMAND, answer, 0);
            if (!waitUntil([&] { return !IsWindow(asked); })) return;
            if (answer == IDNO) {
                afterNo = contentsOf(existing);
                dialogStayed = IsWindowVisible(dialog);
            }
        }
    });
    runFromSystemMenu(ui::WindowCommand::SaveSheet);
    engineer.join();
    ASSERT_TRUE(sheetEnded(dialogs));

    // The question is the system's own, in the system's language.
    EXPECT_FALSE(question.empty());
    EXPECT_EQ(afterNo, "earlier");
    EXPECT_TRUE(dialogStayed);
    EXPECT_EQ(contentsOf(existing), workedExampleSheet());
    EXPECT_EQ(dialogs.opened, std::vector<std::wstring>{existing.wstring()});
}

// A file that cannot be written is said in Chinese with the system's reason; nothing is
// opened and nothing is left in the folder.
TEST_F(Form1CommandsTest, AnUnwritableSheetSaysWhyAndLeavesNothingBehind) {
    AnsweringDialogs dialogs;
    form_->useFileDialogs(dialogs);
    fill(veltrane::testing::kWorkedExample);
    std::filesystem::create_directory(folder_ / L"文件夹.html");
    const std::filesystem::path readOnly = folder_ / L"只读.html";
    std::ofstream(readOnly) << "earlier";
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    const std::vector<std::wstring> before = listing(folder_);

    for (const std::filesystem::path& target :
         {folder_ / L"没有的文件夹" / L"计算书.html", folder_ / L"文件夹.html", readOnly}) {
        SCOPED_TRACE(files::narrow(target.wstring()));
        dialogs.answer = target.wstring();
        std::wstring said;
        Engineer engineer([&] { said = answerBox(widen(ui::kApplicationTitle)); });
        runFromSystemMenu(ui::WindowCommand::SaveSheet);
        ASSERT_TRUE(engineer.waitForTheEnd());
        EXPECT_TRUE(said.starts_with(L"计算书未能保存。")) << files::narrow(said);
        EXPECT_NE(said.find(target.filename().wstring()), std::wstring::npos) << files::narrow(said);
        EXPECT_TRUE(dialogs.opened.empty());
        EXPECT_EQ(listing(folder_), before);
    }
    EXPECT_EQ(contentsOf(readOnly), "earlier");
}

// Dialogs that answer with a file and cannot open it with any program, for the given reason.
class FailingToOpen : public Answering {
public:
    bool openWithShell(HWND, const std::wstring&, DWORD& error) override {
        error = why;
        return false;
    }
    bool showInFolder(HWND, const std::wstring&, DWORD&) override { return true; }
    DWORD why = ERROR_SUCCESS;
};

// A sheet saved whole that no program opens is said as it is: a machine without a program for
// .html is told as information, and a failure the system gives no number for is not "系统错误 0".
TEST_F(Form1CommandsTest, ASavedSheetThatCannotBeOpenedIsSaidAsItIs) {
    FailingToOpen dialogs;
    form_->useFileDialogs(dialogs);
    fill(veltrane::testing::kWorkedExample);
    const std::filesystem::path chosen = folder_ / L"计算书.html";
    dialogs.answer = chosen.wstring();
    const struct {
        DWORD why;
        std::wstring said;
        LPCWSTR icon;
    } cases[] = {
        {ERROR_NO_ASSOCIATION, L"计算书已保存在 " + chosen.wstring() + L"；本机没有打开 .html 的程序。",
         IDI_INFORMATION},
        {ERROR_SUCCESS, L"计算书已保存在 " + chosen.wstring() + L"，但未能打开它。", IDI_ERROR},
        {ERROR_ACCESS_DENIED, L"计算书已保存在 " + chosen.wstring() + L"，但未能打开它（系统错误 5）。", IDI_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        dialogs.why = c.why;
        std::wstring said;
        bool iconAsExpected = false;
        // The sheet is made on a thread of its own: the box comes while this thread turns the
        // window's messages.
        Engineer engineer([&] {
            HWND box = nullptr;
            if (!waitUntil([&] {
                    return (box = findTopLevel(GetCurrentProcessId(), L"#32770", widen(ui::kApplicationTitle)));
                }))
                return;
            said = messageOf(box);
            // The box's icon, in the static control a message box keeps it in: 0x14 on Windows,
            // 0x440 (stc1) under Wine.
            HICON shown = nullptr;
            for (int id : {0x14, 0x440})
                if (!shown) shown = reinterpret_cast<HICON>(SendDlgItemMessageW(box, id, STM_GETICON, 0, 0));
            iconAsExpected = shown != nullptr && shown == LoadIconW(nullptr, c.icon);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        runFromSystemMenu(ui::WindowCommand::SaveSheet);
        ASSERT_TRUE(engineer.waitForTheEnd());
        EXPECT_EQ(said, c.said) << files::narrow(said);
        EXPECT_TRUE(iconAsExpected);
        EXPECT_EQ(contentsOf(chosen), workedExampleSheet());
    }
}

TEST_F(Form1CommandsTest, ACaseThatFailsShowsTheErrorBoxOfTheClickAndAsksNothing) {
    AnsweringDialogs dialogs;
    form_->useFileDialogs(dialogs);
    fill(veltrane::testing::kZeroDivisorExample);
    setText(control("Text10"), L"earlier");
    const std::vector<std::wstring> before = allTexts();
    std::wstring said;
    std::thread engineer([&] { said = answerBox(widen(ui::kApplicationTitle)); });
    runFromSystemMenu(ui::WindowCommand::SaveSheet);
    engineer.join();
    EXPECT_EQ(said, L"运行时错误 '11':\n\n除数为零");
    EXPECT_EQ(dialogs.asked, 0);
    EXPECT_EQ(allTexts(), before);
}

}  // namespace
}  // namespace veltrane::win32::testing
