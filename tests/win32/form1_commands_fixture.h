#pragma once
// Form1 built in the test for its commands beyond 计算: a folder of the test's own for the
// files they write, the boxes filled and read, the system menu's items run, and the boxes
// and dialogs they show answered from another thread of the test, which plays the engineer
// while the window's modal loop runs.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "files/local_date.h"
#include "sheet/calculation_sheet.h"
#include "tests/support/memory_window.h"
#include "tests/support/worked_example.h"
#include "tests/win32/form1_fixture.h"
#include "ui/calculate_command.h"
#include "ui/window_commands.h"
#include "win32/wide_text.h"

namespace veltrane::win32::testing {

using veltrane::testing::TypedInput;

struct MenuItem {
    std::wstring text;
    UINT id;
};

inline std::vector<MenuItem> itemsOf(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        items.push_back({text, GetMenuItemID(menu, i)});
    }
    return items;
}

inline std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::wstring> listing(const std::filesystem::path& folder) {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The sheet 计算书… writes today for the worked example, computed here without a window.
inline std::string workedExampleSheet() {
    ui::testing::MemoryWindow window;
    for (const TypedInput& typed : veltrane::testing::kWorkedExample)
        window.box(typed.box).text = toUtf16(widen(typed.text));
    return sheet::sheetOfOneCase(ui::computeCase(window).value(), ui::kVersionText, files::todaysLocalDate());
}

// The texts of a visible box with this caption, closed with `answer`; empty when none came.
inline std::wstring answerBox(std::wstring_view caption, int answer = IDOK) {
    HWND box = nullptr;
    if (!waitUntil([&] { return (box = findTopLevel(GetCurrentProcessId(), L"#32770", caption)); })) return L"";
    const std::wstring said = messageOf(box);
    PostMessageW(box, WM_COMMAND, answer, 0);
    return said;
}

// The engineer's part, played on a thread of its own; the test's thread turns the window's
// message loop until it is over.
class Engineer {
public:
    template <class Part>
    explicit Engineer(Part part)
        : thread_([this, part] {
              part();
              over_ = true;
          }) {}
    ~Engineer() { thread_.join(); }
    bool waitForTheEnd() {
        return waitUntil([this] { return over_.load(); }, std::chrono::minutes(3));
    }

private:
    std::atomic<bool> over_ = false;
    std::thread thread_;
};

inline void pressButton(HWND dialog, int id) {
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

    // 计算书… makes its sheet on a thread of its own: its end is the sheet opened.
    template <class Dialogs>
    static bool sheetEnded(const Dialogs& dialogs) {
        return waitUntil([&] { return !dialogs.opened.empty(); });
    }

    std::filesystem::path folder_;
};

}  // namespace veltrane::win32::testing
