// veltrane-batch as Explorer starts it for a table dropped onto the program: in a console
// window of its own, which the program must recognise as its own, asking there before it
// replaces earlier results and waiting for a key before the window closes. The test reads
// the window and presses the keys as the engineer would.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "batch/program.h"
#include "files/wide_text.h"
#include "tests/batch/program_fixture.h"
#include "tests/batch/program_path.h"

namespace veltrane::batch {
namespace {

namespace fs = std::filesystem;

constexpr auto kPatience = std::chrono::seconds(30);
constexpr std::wstring_view kQuestion = L"要替换吗？（Y 替换，N 不替换）";
constexpr std::wstring_view kPressAKey = L"按任意键关闭窗口…";

// veltrane-batch started with its arguments; killed if the test gives up on it.
class Program {
public:
    Program(const std::vector<std::string>& arguments, DWORD creationFlags) {
        std::wstring commandLine = L"\"" + testing::programPath().wstring() + L"\"";
        for (const std::string& argument : arguments) commandLine += L" \"" + files::widen(argument) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, creationFlags, nullptr, nullptr,
                                  &startup, &process_);
    }
    ~Program() {
        if (!started_) return;
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return started_; }
    DWORD id() const { return process_.dwProcessId; }
    HANDLE handle() const { return process_.hProcess; }
    bool ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }
    // The exit status; nothing while the program still runs after the test's patience.
    std::optional<DWORD> exitStatus() const {
        DWORD status = 0;
        if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(kPatience / std::chrono::milliseconds(1))) !=
                WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process_.hProcess, &status))
            return std::nullopt;
        return status;
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION process_{};
};

// Polls until done() holds; false once the program has ended or the patience is spent first.
bool waitUntil(const std::function<bool()>& done, const Program& program) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (program.ended() || std::chrono::steady_clock::now() > deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Whether the process holds the file open, found among the handles it has. veltrane-batch
// opens the table only once it has counted the processes in its console: a test that joined
// the console before would be counted and make it run as from a command prompt.
bool holdsOpen(const Program& program, const fs::path& file) {
    const HANDLE own = CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION wanted{};
    const bool known = own != INVALID_HANDLE_VALUE && GetFileInformationByHandle(own, &wanted);
    if (own != INVALID_HANDLE_VALUE) CloseHandle(own);
    // Handles are multiples of four; a program that has opened a few files holds a few dozen.
    for (ULONG value = 4; known && value < 0x1000; value += 4) {
        HANDLE copy = nullptr;
        if (!DuplicateHandle(program.handle(), ULongToHandle(value), GetCurrentProcess(), &copy, 0, FALSE,
                             DUPLICATE_SAME_ACCESS))
            continue;
        BY_HANDLE_FILE_INFORMATION info{};
        const bool same = GetFileType(copy) == FILE_TYPE_DISK && GetFileInformationByHandle(copy, &info) &&
                          info.dwVolumeSerialNumber == wanted.dwVolumeSerialNumber &&
                          info.nFileIndexHigh == wanted.nFileIndexHigh && info.nFileIndexLow == wanted.nFileIndexLow;
        CloseHandle(copy);
        if (same) return true;
    }
    return false;
}

// The rows of the console the test is attached to, as far as the cursor, without the blanks
// that fill out each row.
std::wstring screenText() {
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE) return L"";
    std::wstring text;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(screen, &info)) {
        std::wstring row(info.dwSize.X, L' ');
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            DWORD read = 0;
            if (!ReadConsoleOutputCharacterW(screen, row.data(), info.dwSize.X, {0, y}, &read)) break;
            const std::wstring_view shown(row.data(), read);
            text += shown.substr(0, shown.find_last_not_of(L' ') + 1);
            text += L'\n';
        }
    }
    CloseHandle(screen);
    return text;
}

// One key pressed and let go on the console the test is attached to. The virtual key codes
// of letters and the space bar are their capitals' codes.
bool press(wchar_t key) {
    const HANDLE keyboard = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    if (keyboard == INVALID_HANDLE_VALUE) return false;
    INPUT_RECORD stroke[2]{};
    for (INPUT_RECORD& record : stroke) {
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(towupper(key));
        record.Event.KeyEvent.uChar.UnicodeChar = key;
    }
    stroke[0].Event.KeyEvent.bKeyDown = TRUE;
    DWORD written = 0;
    const bool pressed = WriteConsoleInputW(keyboard, stroke, 2, &written) && written == 2;
    CloseHandle(keyboard);
    return pressed;
}

class OwnConsoleWindow : public testing::ProgramFixture {
protected:
    // A test that stopped half way may still be attached to the program's console.
    void TearDown() override {
        FreeConsole();
        ProgramFixture::TearDown();
    }

    // What `veltrane-batch TABLE -o expected.csv --sheet expected.html` writes, started
    // without a console; the two files are gone afterwards.
    std::pair<std::string, std::string> whatTheBatchWrites(const std::string& table) {
        const std::string results = file("expected.csv");
        const std::string sheet = file("expected.html");
        {
            const Program program({table, "-o", results, "--sheet", sheet}, DETACHED_PROCESS);
            EXPECT_TRUE(program.started()) << GetLastError();
            EXPECT_EQ(program.exitStatus(), std::optional<DWORD>(kAllRowsComputed));
        }
        std::pair<std::string, std::string> written{contents(results), contents(sheet)};
        fs::remove(files::pathFromUtf8(results));
        fs::remove(files::pathFromUtf8(sheet));
        return written;
    }
};

// Y replaces the earlier results with what the program writes from a command prompt; N
// leaves them and writes nothing. Either way the window says so in Chinese and closes on a key.
TEST_F(OwnConsoleWindow, AsksBeforeReplacingAndClosesOnAKey) {
    // Explorer names the table in full, with backslashes.
    file("工况.csv", &testing::kTable);
    const std::string table = files::narrow((folder_ / L"工况.csv").wstring());
    const auto [results, sheet] = whatTheBatchWrites(table);
    ASSERT_NE(results, "");
    const std::string earlier = "an earlier result\n";
    struct Case {
        wchar_t answer;
        DWORD status;
        std::vector<std::wstring> shown;
        std::vector<std::string> folder;
        std::string resultsAfter;
        std::string sheetAfter;  // empty where there is none
    };
    const std::vector<Case> cases = {
        {L'y',
         kAllRowsComputed,
         {std::wstring(kQuestion) + L" Y\n", L"\n全部 1 个工况均已计算。\n", L"\n结果表：", L"\n计算书："},
         {"工况-结果.csv", "工况-计算书.html", "工况.csv"},
         results,
         sheet},
        {L'n',
         kRunFailed,
         {std::wstring(kQuestion) + L" N\n", L"\n没有替换，也没有写入任何文件。\n"},
         {"工况-结果.csv", "工况.csv"},
         earlier,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(files::narrow(std::wstring(1, c.answer)));
        fs::remove(files::pathFromUtf8(file("工况-计算书.html")));
        file("工况-结果.csv", &earlier);

        const Program program({table}, CREATE_NEW_CONSOLE);
        ASSERT_TRUE(program.started()) << GetLastError();
        ASSERT_TRUE(waitUntil([&] { return holdsOpen(program, files::pathFromUtf8(table)); }, program))
            << "the program never opened the table";
        // The test leaves the console it was started in (ctest's, under Wine) for the program's.
        FreeConsole();
        ASSERT_TRUE(AttachConsole(program.id())) << GetLastError();
        const auto shows = [](std::wstring_view text) { return screenText().find(text) != std::wstring::npos; };
        ASSERT_TRUE(waitUntil([&] { return shows(kQuestion); }, program)) << files::narrow(screenText());
        ASSERT_TRUE(press(c.answer)) << GetLastError();
        ASSERT_TRUE(waitUntil([&] { return shows(kPressAKey); }, program)) << files::narrow(screenText());
        ASSERT_TRUE(press(L' ')) << GetLastError();
        const std::optional<DWORD> status = program.exitStatus();
        ASSERT_TRUE(status) << "the window did not close on a key";
        EXPECT_EQ(*status, c.status);

        const std::wstring screen = screenText();
        FreeConsole();
        for (const std::wstring& text : c.shown)
            EXPECT_NE(screen.find(text), std::wstring::npos) << files::narrow(text) << " in\n" << files::narrow(screen);
        EXPECT_TRUE(screen.ends_with(L"\n\n" + std::wstring(kPressAKey) + L"\n")) << files::narrow(screen);
        EXPECT_EQ(folderListing(), c.folder);
        EXPECT_EQ(contents(file("工况-结果.csv")), c.resultsAfter);
        EXPECT_EQ(contents(file("工况-计算书.html")), c.sheetAfter);
    }
}

}  // namespace
}  // namespace veltrane::batch
