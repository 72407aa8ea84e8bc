// The Windows program as a user meets it: started as a process of its own, its window found
// by its caption, worked with real key strokes and the button, and closed.
#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/worked_example.h"
#include "tests/win32/window_probe.h"
#include "ui/window_description.h"
#include "win32/com_apartment.h"
#include "win32/wide_text.h"
#include "win32/window_classes.h"

namespace veltrane::win32::testing {
namespace {

using ui::ControlKind;

using BoxTexts = std::vector<std::pair<std::string_view, std::wstring>>;

// Inputs box by box, as the window's own text.
BoxTexts boxTexts(std::span<const veltrane::testing::TypedInput> inputs) {
    BoxTexts texts;
    for (const auto& [box, text] : inputs) texts.emplace_back(ui::boxName(box), widen(text));
    return texts;
}

const BoxTexts kWorkedExample = boxTexts(veltrane::testing::kWorkedExample);
const std::wstring kWorkedDischarge = widen(veltrane::testing::kWorkedExampleDischarge);

// The focus order of the window: the right column from the top, the output box and the button,
// the left column from the bottom, then the dam's length.
constexpr std::array<std::string_view, 13> kTabOrder{"Picture1", "Text6",    "Text7", "Text8", "Text9",
                                                     "Text10",   "Command1", "Text5", "Text4", "Text3",
                                                     "Text2",    "Text1",    "Text11"};

class RunningProgram {
public:
    RunningProgram() {
        const std::wstring file = widen(ui::kInternalName) + L".exe";
        // Arguments the program is to ignore.
        std::wstring commandLine = L"\"" + file + L"\" /unused argument";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &started))
            return;
        process_ = started.hProcess;
        processId_ = started.dwProcessId;
        threadId_ = started.dwThreadId;
        CloseHandle(started.hThread);
        waitUntil([this] {
            window_ = findTopLevel(processId_, kForm1Class, widen(ui::form1Window().caption));
            return window_ != nullptr;
        });
    }
    ~RunningProgram() {
        if (!process_) return;
        if (running()) TerminateProcess(process_, 1);
        CloseHandle(process_);
    }

    HWND window() const { return window_; }
    HANDLE process() const { return process_; }
    DWORD processId() const { return processId_; }
    bool running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }
    HWND focus() const { return focusOf(threadId_); }

    HWND control(std::string_view name) const {
        const ui::ControlDescription& control = *ui::findControl(name);
        HWND parent = control.parent == 0 ? window_ : GetDlgItem(window_, ui::findControl("Picture1")->number);
        return GetDlgItem(parent, control.number);
    }

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
};

// A program of the test's own, for what only a program just started shows and for ending it.
class FreshProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(program_.window()) << "the program's window did not appear"; }

    HWND control(std::string_view name) const { return program_.control(name); }

    RunningProgram program_;
};

TEST_F(FreshProgramTest, OpensWithEmptyBoxesAndTheFocusOnPicture1) {
    for (const ui::ControlDescription& box : ui::form1Description())
        if (box.kind == ControlKind::TextBox) {
            EXPECT_EQ(textOf(control(box.name)), L"") << box.name;
        }
    EXPECT_TRUE(waitUntil([&] { return program_.focus() == control("Picture1"); }));
}

TEST_F(FreshProgramTest, ClosingEndsTheProgramWithoutAQuestion) {
    setText(control("Text1"), L"half");
    PostMessageW(program_.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(program_.process(), 60000), WAIT_OBJECT_0);
}

// One program for the tests that work it as a user would; each sets out the boxes it needs.
class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The test speaks COM to the program's accessibility objects, as a screen reader does.
        apartment_ = std::make_unique<ComApartment>();
        program_ = std::make_unique<RunningProgram>();
    }
    static void TearDownTestSuite() {
        program_.reset();
        apartment_.reset();
    }

    void SetUp() override { ASSERT_TRUE(program_->window()) << "the program's window did not appear"; }

    HWND control(std::string_view name) const { return program_->control(name); }

    void activate() {
        SetForegroundWindow(program_->window());
        ASSERT_TRUE(waitUntil([] { return GetForegroundWindow() == program_->window(); }));
    }

    // Presses Tab until the control has the focus: at most once round the window.
    void tabTo(std::string_view name) {
        for (std::size_t i = 0; i <= kTabOrder.size() && program_->focus() != control(name); ++i) {
            const HWND before = program_->focus();
            pressKey(VK_TAB);
            ASSERT_TRUE(waitUntil([&] { return program_->focus() != before; }));
        }
        ASSERT_EQ(program_->focus(), control(name)) << name;
    }

    void fill(const BoxTexts& texts) {
        for (const auto& [box, text] : texts) setText(control(box), text);
    }

    void expectWorkedExampleResult() {
        EXPECT_EQ(textOf(control("Text10")), kWorkedDischarge);
        for (const auto& [box, typed] : kWorkedExample) EXPECT_EQ(textOf(control(box)), typed) << box;
    }

    static std::unique_ptr<ComApartment> apartment_;
    static std::unique_ptr<RunningProgram> program_;
};

std::unique_ptr<ComApartment> ProgramTest::apartment_;
std::unique_ptr<RunningProgram> ProgramTest::program_;

TEST_F(ProgramTest, ControlsStandWhereTheDescriptionPutsThem) {
    RECT client;
    GetClientRect(program_->window(), &client);
    EXPECT_EQ(client.right, 702);
    EXPECT_EQ(client.bottom, 492);
    EXPECT_EQ(textOf(program_->window()), widen(ui::form1Window().caption));

    // The boxes, labels and button are the system's own controls, which screen readers and
    // other tools know; the picture box is ours.
    const std::pair<ControlKind, std::wstring> kClasses[] = {{ControlKind::PictureBox, kPictureBoxClass},
                                                             {ControlKind::TextBox, L"Edit"},
                                                             {ControlKind::CommandButton, L"Button"},
                                                             {ControlKind::Label, L"Static"}};
    for (const ui::ControlDescription& described : ui::form1Description().subspan(1)) {
        SCOPED_TRACE(std::string(described.name));
        HWND handle = control(described.name);
        ASSERT_TRUE(handle);
        for (const auto& [kind, windowClass] : kClasses)
            if (kind == described.kind) {
                EXPECT_EQ(_wcsicmp(classOf(handle).c_str(), windowClass.c_str()), 0);
            }
        const RECT place = placeOf(handle);
        EXPECT_EQ(place.left, described.left / 15);
        EXPECT_EQ(place.top, described.top / 15);
        EXPECT_EQ(place.right - place.left, described.width / 15);
        EXPECT_EQ(place.bottom - place.top, described.height / 15);
        if (described.kind != ControlKind::TextBox) {
            EXPECT_EQ(textOf(handle), widen(described.caption));
        }
    }
}

TEST_F(ProgramTest, TabAndShiftTabFollowTheTabIndexAndWrap) {
    activate();
    tabTo("Picture1");
    for (std::size_t step = 1; step <= kTabOrder.size(); ++step) {
        pressKey(VK_TAB);
        const HWND expected = control(kTabOrder[step % kTabOrder.size()]);
        EXPECT_TRUE(waitUntil([&] { return program_->focus() == expected; })) << "Tab " << step;
    }
    for (std::size_t step = 1; step <= kTabOrder.size(); ++step) {
        pressKey(VK_TAB, {VK_SHIFT});
        const HWND expected = control(kTabOrder[kTabOrder.size() - step]);
        EXPECT_TRUE(waitUntil([&] { return program_->focus() == expected; })) << "Shift+Tab " << step;
    }
}

TEST_F(ProgramTest, EnterInATextBoxRunsNothing) {
    fill(kWorkedExample);
    setText(control("Text10"), L"");
    activate();
    for (std::string_view name : kTabOrder) {
        if (ui::findControl(name)->kind != ControlKind::TextBox) continue;
        tabTo(name);
        pressKey(VK_RETURN);
    }
    // Key strokes are handled in order: once this one has arrived, so have the Enters.
    typeText(L"x");
    ASSERT_TRUE(waitUntil([&] { return textOf(control("Text11")) == L"x"; }));
    EXPECT_EQ(textOf(control("Text10")), L"");
    EXPECT_TRUE(program_->running());
}

TEST_F(ProgramTest, WorkedExampleTypedAndClickedShowsTheDischarge) {
    for (const auto& [box, typed] : kWorkedExample) setText(control(box), L"");
    setText(control("Text10"), L"");
    activate();
    tabTo("Picture1");
    // Tab selects a box's text, so typing replaces it, as in a dialog.
    for (std::string_view name : std::span(kTabOrder).subspan(1)) {
        pressKey(VK_TAB);
        for (const auto& [box, typed] : kWorkedExample)
            if (box == name) typeText(typed);
    }
    ASSERT_TRUE(waitUntil([&] { return textOf(control("Text11")) == L"200"; }));
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control("Command1"), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 30000, &result);
    ASSERT_TRUE(waitUntil([&] { return textOf(control("Text10")) == kWorkedDischarge; }));
    expectWorkedExampleResult();

    // The rewritten boxes hold the numbers as read, and Text11 what was typed.
    setText(control("Text1"), L"3e1");
    setText(control("Text11"), L"200 米");
    SendMessageTimeoutW(control("Command1"), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 30000, &result);
    ASSERT_TRUE(waitUntil([&] { return textOf(control("Text1")) == L"30"; }));
    EXPECT_EQ(textOf(control("Text10")), kWorkedDischarge);
    EXPECT_EQ(textOf(control("Text11")), L"200 米");
}

TEST_F(ProgramTest, SpaceOrEnterOnTheFocusedButtonRunsTheCommand) {
    fill(kWorkedExample);
    activate();
    for (WORD key : {VK_SPACE, VK_RETURN}) {
        setText(control("Text10"), L"");
        tabTo("Command1");
        pressKey(key);
        EXPECT_TRUE(waitUntil([&] { return textOf(control("Text10")) == kWorkedDischarge; })) << "key " << key;
    }
}

TEST_F(ProgramTest, FormulaErrorIsReportedAndTheProgramGoesOn) {
    const BoxTexts inputs = boxTexts(veltrane::testing::kZeroDivisorExample);
    fill(inputs);
    setText(control("Text10"), L"earlier");
    activate();
    // Posted: the message box is modal, and the click returns only once it is closed.
    PostMessageW(control("Command1"), BM_CLICK, 0, 0);
    HWND box = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (box = findTopLevel(program_->processId(), L"#32770", L"Veltrane")); }));

    const std::wstring message = messageOf(box);
    EXPECT_NE(message.find(L"11"), std::wstring::npos) << message;
    EXPECT_NE(message.find(L"除数为零"), std::wstring::npos) << message;

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }));
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutW(program_->window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer));
    EXPECT_TRUE(program_->running());
    EXPECT_EQ(textOf(control("Text10")), L"earlier");
    for (const auto& [name, typed] : inputs) EXPECT_EQ(textOf(control(name)), typed) << name;
}

// 计算书… and 批量计算… are reached from the system menu (Alt+Space, then the item's key), from
// the menu on a right click on the photograph, and by Ctrl with their key wherever the focus
// is; each brings its file dialog, and cancelling it leaves the window as it was.
void fromSystemMenu(HWND, WORD key) {
    pressKey(VK_SPACE, {VK_MENU});
    // The menu needs a moment to open before its key reaches it.
    Sleep(1500);
    pressKey(key);
}

void fromThePhotographsMenu(HWND photograph, WORD key) {
    RECT place;
    GetWindowRect(photograph, &place);
    clickAt({place.left + 40, place.top + 40}, true);
    Sleep(1500);
    pressKey(key);
}

void withCtrl(HWND, WORD key) { pressKey(key, {VK_CONTROL}); }

struct WayToACommand {
    const char* name;
    std::string_view focusedControl;
    void (*ask)(HWND photograph, WORD key);
    WORD key;
    std::wstring_view dialogTitle;
    std::wstring_view suggestedName;
};

const WayToACommand kWaysToTheCommands[] = {
    {"system menu, 计算书", "Text3", fromSystemMenu, 'P', L"保存计算书", L"计算书.html"},
    {"photograph's menu, 计算书", "Text7", fromThePhotographsMenu, 'P', L"保存计算书", L"计算书.html"},
    {"Ctrl+P in a text box", "Text3", withCtrl, 'P', L"保存计算书", L"计算书.html"},
    {"Ctrl+P on the button", "Command1", withCtrl, 'P', L"保存计算书", L"计算书.html"},
    {"system menu, 批量计算", "Text11", fromSystemMenu, 'B', L"选择要批量计算的表", L""},
    {"photograph's menu, 批量计算", "Picture1", fromThePhotographsMenu, 'B', L"选择要批量计算的表", L""},
    {"Ctrl+B in a text box", "Text1", withCtrl, 'B', L"选择要批量计算的表", L""},
};

TEST_F(ProgramTest, MenusAndShortcutsBringTheFileDialogsOfTheCommands) {
    fill(kWorkedExample);
    setText(control("Text10"), L"");
    for (const WayToACommand& way : kWaysToTheCommands) {
        SCOPED_TRACE(way.name);
        activate();
        tabTo(way.focusedControl);
        way.ask(control("Picture1"), way.key);
        // 计算书… asks first what the sheet should say beyond the boxes; 确定 goes on.
        if (way.key == 'P') {
            HWND options = nullptr;
            ASSERT_TRUE(
                waitUntil([&] { return (options = findTopLevel(program_->processId(), L"#32770", L"计算书选项")); }));
            PostMessageW(options, WM_COMMAND, IDOK, 0);
        }
        HWND dialog = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (dialog = findTopLevel(program_->processId(), L"#32770", way.dialogTitle)); }));
        EXPECT_EQ(textOf(fileNameBoxOf(dialog)), way.suggestedName);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
        // Nothing written, and the key went to the command, not into the box with the focus.
        EXPECT_EQ(textOf(control("Text10")), L"");
        for (const auto& [box, typed] : kWorkedExample) EXPECT_EQ(textOf(control(box)), typed) << box;
    }
    EXPECT_TRUE(program_->running());
}

// A screen reader runs in a process of its own and asks each box across the process boundary.
TEST_F(ProgramTest, ScreenReadersInAnotherProcessNameEachBoxByItsLabel) {
    for (const ui::ControlDescription& described : ui::form1Description()) {
        if (described.kind != ControlKind::TextBox) continue;
        const AccessibleAnswer answer = askAsAScreenReader(control(described.name));
        ASSERT_EQ(answer.object, S_OK) << described.name;
        EXPECT_EQ(answer.name, textOf(control(ui::labelOf(ui::boxOf(described).value()).name))) << described.name;
        EXPECT_EQ(answer.role, ROLE_SYSTEM_TEXT) << described.name;
    }
}

}  // namespace
}  // namespace veltrane::win32::testing
