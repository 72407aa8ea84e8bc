#include "win32/table_run.h"

#include <commctrl.h>

#include <system_error>

#include "files/wide_text.h"
#include "win32/dpi.h"
#include "win32/table_summary_box.h"
#include "win32/window_classes.h"
#include "win32/window_fonts.h"

namespace veltrane::win32 {
namespace {

// What the run's thread sends the progress window.
constexpr UINT kAskReplace = WM_APP + 1;  // lParam: the files there already; TRUE replaces them
constexpr UINT kFinished = WM_APP + 2;

constexpr UINT_PTR kTick = 1;
constexpr UINT kTickMilliseconds = 100;
constexpr int kProgressRange = 1000;

// The progress window's parts; 取消 is IDCANCEL, which Esc presses too.
constexpr int kTextId = 1;
constexpr int kBarId = 2;

std::wstring fileNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

struct Part {
    const wchar_t* windowClass;
    int id;
    DWORD style;
    RECT place;  // in pixels at 96 dpi
};

}  // namespace

std::unique_ptr<TableRun> TableRun::start(HWND window, const std::wstring& table, FileDialogs& dialogs) {
    std::unique_ptr<TableRun> run(new TableRun(window, dialogs));
    run->table_ = table;
    if (!run->createProgressWindow()) {
        const DWORD error = GetLastError();
        run.reset();
        SetLastError(error);
        return nullptr;
    }
    run->shownAfter_ = std::chrono::steady_clock::now() + kMoment;
    SetTimer(run->progress_, kTick, kTickMilliseconds, nullptr);
    run->done_ = false;
    run->ended_ = false;
    try {
        run->thread_ = std::thread([self = run.get()] {
            self->summary_ = batch::runTableBeside(files::narrow(self->table_), *self);
            self->done_ = true;
            PostMessageW(self->progress_, kFinished, 0, 0);
        });
    } catch (const std::system_error&) {
        run->done_ = true;  // no thread to wait for
        run.reset();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return run;
}

TableRun::~TableRun() {
    cancelled_ = true;
    if (IsWindow(progress_)) DestroyWindow(progress_);
    // The run's thread may be waiting for the answer to its question: take the question, now
    // to a window that is gone, so that the thread goes on to its end.
    while (!done_) {
        MSG sent;
        PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_SENDMESSAGE);
    }
    if (thread_.joinable()) thread_.join();
}

bool TableRun::createProgressWindow() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerWindowClass(plainWindowClass(instance, kTableProgressClass, ownedWindowProcedure<TableRun>)))
        return false;

    // A small window over the middle of Form1, as a dialog would stand.
    const int dpi = dpiOfWindow(window_);
    const auto scaled = [dpi](LONG pixels) { return MulDiv(pixels, dpi, 96); };
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const SIZE size = windowSizeForClient({scaled(360), scaled(108)}, style, WS_EX_DLGMODALFRAME, dpi);
    RECT over;
    GetWindowRect(window_, &over);
    progress_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kTableProgressClass, kTableProgressTitle, style,
                                (over.left + over.right - size.cx) / 2, (over.top + over.bottom - size.cy) / 2, size.cx,
                                size.cy, window_, nullptr, instance, this);
    if (!progress_) return false;

    font_ = createWindowFont(dpi);
    const std::wstring running = L"正在计算 " + fileNameOf(table_) + L"…";
    const Part parts[] = {
        {L"Static", kTextId, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, {12, 14, 348, 34}},
        {PROGRESS_CLASSW, kBarId, 0, {12, 40, 348, 58}},
        {L"Button", IDCANCEL, WS_TABSTOP | BS_DEFPUSHBUTTON, {264, 72, 348, 98}},
    };
    for (const Part& part : parts) {
        const wchar_t* text = part.id == kTextId ? running.c_str() : part.id == IDCANCEL ? L"取消" : L"";
        HWND made =
            CreateWindowExW(0, part.windowClass, text, WS_CHILD | WS_VISIBLE | part.style, scaled(part.place.left),
                            scaled(part.place.top), scaled(part.place.right - part.place.left),
                            scaled(part.place.bottom - part.place.top), progress_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(part.id)), instance, nullptr);
        if (!made) return false;
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    }
    SendDlgItemMessageW(progress_, kBarId, PBM_SETRANGE32, 0, kProgressRange);
    return true;
}

void TableRun::showProgress() {
    if (!IsWindow(progress_) || ended_) return;
    ShowWindow(progress_, SW_SHOWNORMAL);
    SetForegroundWindow(progress_);
}

bool TableRun::handleKey(const MSG& message) {
    if (!IsWindow(progress_) || (message.hwnd != progress_ && !IsChild(progress_, message.hwnd))) return false;
    MSG copy = message;
    return IsDialogMessageW(progress_, &copy);
}

LRESULT TableRun::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        SendDlgItemMessageW(progress_, kBarId, PBM_SETPOS, static_cast<WPARAM>(shareInThousandths_.load()), 0);
        // Shown without taking the keyboard from Form1, where the engineer may be typing.
        if (!asking_ && !IsWindowVisible(progress_) && std::chrono::steady_clock::now() >= shownAfter_)
            ShowWindow(progress_, SW_SHOWNOACTIVATE);
        return 0;
    case WM_SETFOCUS:
        SetFocus(GetDlgItem(progress_, IDCANCEL));
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) cancel();
        return 0;
    case WM_CLOSE:
        cancel();
        return 0;
    case kAskReplace: {
        const auto& existing = *reinterpret_cast<const std::span<const std::string>*>(lParam);
        asking_ = true;
        // No is the default: a stray Enter keeps the engineer's files.
        const int answer = MessageBoxW(window_, files::widen(batch::replaceQuestion(existing)).c_str(),
                                       kTableProgressTitle, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        asking_ = false;
        shownAfter_ = std::chrono::steady_clock::now() + kMoment;
        return answer == IDYES;
    }
    case kFinished:
        finish();
        return 0;
    default:
        return DefWindowProcW(progress_, message, wParam, lParam);
    }
}

void TableRun::cancel() {
    if (done_ || cancelled_) return;
    cancelled_ = true;
    EnableWindow(GetDlgItem(progress_, IDCANCEL), FALSE);
    SetDlgItemTextW(progress_, kTextId, L"正在取消…");
}

void TableRun::finish() {
    KillTimer(progress_, kTick);
    thread_.join();
    ShowWindow(progress_, SW_HIDE);
    showTableSummary(window_, summary_, dialogs_);
    ended_ = true;
}

bool TableRun::mayReplace(std::span<const std::string> existingUtf8) {
    return SendMessageW(progress_, kAskReplace, 0, reinterpret_cast<LPARAM>(&existingUtf8)) == TRUE;
}

}  // namespace veltrane::win32
