// The commands beyond 计算 on Form1 built in the test: the system menu, 计算书… through the
// system's real save dialog with its replace question, the sheet's failures, and 关于 Veltrane.
// Another thread of the test plays the engineer while the window's modal loop runs.
#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "sheet/calculation_sheet.h"
#include "tests/support/memory_window.h"
#include "tests/support/worked_example.h"
#include "tests/win32/form1_fixture.h"
#include "ui/calculate_command.h"
#include "ui/window_commands.h"
#include "win32/file_dialogs.h"
#include "win32/wide_text.h"

namespace veltrane::win32::testing {
namespace {

using veltrane::testing::TypedInput;

struct MenuItem {
    std::wstring text;
    UINT id;
};

std::vector<MenuItem> itemsOf(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        items.push_back({text, GetMenuItemID(menu, i)});
    }
    return items;
}

// Answers the save dialog with a file chosen beforehand (nothing: cancel); notes the questions
// and what would have been opened.
class AnsweringDialogs final : public FileDialogs {
public:
    std::optional<std::wstring> askWhereToSave(HWND, const SaveQuestion&) override {
        ++asked;
        return answer;
    }
    bool openWithShell(HWND, const std::wstring& file, DWORD&) override {
        opened.push_back(file);
        return true;
    }
    std::optional<std::wstring> answer;
    int asked = 0;
    std::vector<std::wstring> opened;
};

// The system's own save dialog; only the opening is noted, so that no browser starts.
class SystemDialogsNotingOpened final : public SystemFileDialogs {
public:
    bool openWithShell(HWND, const std::wstring& file, DWORD&) override {
        opened.push_back(file);
        return true;
    }
    std::vector<std::wstring> opened;
};

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::wstring> listing(const std::filesystem::path& folder) {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The sheet 计算书… writes for the worked example, computed here without a window.
std::string workedExampleSheet() {
    ui::testing::MemoryWindow window;
    for (const TypedInput& typed : veltrane::testing::kWorkedExample)
        window.box(typed.box).text = toUtf16(widen(typed.text));
    return sheet::sheetOfOneCase(ui::computeCase(window).value(), ui::kVersionText);
}

// The texts of a visible box with this caption, closed with `answer`; empty when none came.
std::wstring answerBox(std::wstring_view caption, int answer = IDOK) {
    HWND box = nullptr;
    if (!waitUntil([&] { return (box = findTopLevel(GetCurrentProcessId(), L"#32770", caption)); })) return L"";
    const std::wstring said = messageOf(box);
    PostMessageW(box, WM_COMMAND, answer, 0);
    return said;
}

void pressButton(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class Form1CommandsTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        dropQuitOfEarlierWindows();
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        folder_ = std::filesystem::temp_directory_path() / (L"veltrane-sheet-" + std::to_wstring(now));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(folder_ / L"只读.html", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    void fill(std::span<const TypedInput> inputs) {
        for (const TypedInput& typed : inputs) setText(control(ui::boxName(typed.box)), widen(typed.text));
    }
    std::vector<std::wstring> allTexts() const {
        std::vector<std::wstring> texts;
        for (const ui::ControlDescription& described : ui::form1Description())
            if (described.kind == ui::ControlKind::TextBox) texts.push_back(textOf(control(described.name)));
        return texts;
    }

    // Runs a command from the system menu, as its item does; returns once the command is over.
    void runFromSystemMenu(ui::WindowCommand command) {
        const auto described = std::find_if(ui::kWindowCommands.begin(), ui::kWindowCommands.end(),
                                            [&](const auto& c) { return c.command == command; });
        const std::wstring caption = widen(described->caption);
        for (const MenuItem& item : itemsOf(GetSystemMenu(form_->window(), FALSE)))
            if (item.text.starts_with(caption)) {
                SendMessageW(form_->window(), WM_SYSCOMMAND, item.id, 0);
                return;
            }
        ADD_FAILURE() << "no such item in the system menu";
    }

    std::filesystem::path folder_;
};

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
    EXPECT_FALSE(state(0) & MF_GRAYED) << "计算书… is greyed";
    EXPECT_FALSE(state(2) & MF_GRAYED) << "关于 is greyed";

    std::wstring about;
    std::thread engineer([&] { about = answerBox(L"关于 Veltrane"); });
    runFromSystemMenu(ui::WindowCommand::About);
    engineer.join();
    EXPECT_NE(about.find(widen(ui::kVersionText)), std::wstring::npos) << about;
    EXPECT_NE(about.find(L"b：坝顶宽度"), std::wstring::npos) << about;
    EXPECT_NE(about.find(L"Q：整个坝段的渗流量"), std::wstring::npos) << about;
    EXPECT_NE(about.find(L"说明.txt"), std::wstring::npos) << about;
    EXPECT_NE(about.find(L"MIT"), std::wstring::npos) << about;
}

// The real save dialog: it opens in the documents folder with the suggested name, the
// engineer types another name and presses OK, and the sheet of the case is written and opened.
TEST_F(Form1CommandsTest, SheetIsSavedWhereTheSystemSaveDialogSaysAndOpened) {
    SystemDialogsNotingOpened dialogs;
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
    SystemDialogsNotingOpened dialogs;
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
        std::thread engineer([&] { said = answerBox(widen(ui::kApplicationTitle)); });
        runFromSystemMenu(ui::WindowCommand::SaveSheet);
        engineer.join();
        EXPECT_TRUE(said.starts_with(L"计算书未能保存。")) << files::narrow(said);
        EXPECT_NE(said.find(target.filename().wstring()), std::wstring::npos) << files::narrow(said);
        EXPECT_TRUE(dialogs.opened.empty());
        EXPECT_EQ(listing(folder_), before);
    }
    EXPECT_EQ(contentsOf(readOnly), "earlier");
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
