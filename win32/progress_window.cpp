#include "win32/progress_window.h"

#include <commctrl.h>

#include "win32/dpi.h"
#include "win32/window_classes.h"
#include "win32/window_fonts.h"

namespace veltrane::win32 {
namespace {

constexpr UINT_PTR kTick = 1;
constexpr UINT kTickMilliseconds = 100;

// The window's parts; 取消 is IDCANCEL, which Esc presses too.
constexpr int kTextId = 1;
constexpr int kBarId = 2;

struct Part {
    const wchar_t* windowClass;
    int id;
    DWORD style;
    RECT place;  // in pixels at 96 dpi
};

}  // namespace

std::unique_ptr<ProgressWindow> ProgressWindow::create(HWND over, const wchar_t* title, const std::wstring& text,
                                                       bool steps, Owner& owner) {
    std::unique_ptr<ProgressWindow> progress(new ProgressWindow(owner, steps));
    if (!progress->build(over, title, text)) {
        const DWORD error = GetLastError();
        progress.reset();
        SetLastError(error);
        return nullptr;
    }
    progress->waitAMoment();
    SetTimer(progress->window_, kTick, kTickMilliseconds, nullptr);
    return progress;
}

ProgressWindow::~ProgressWindow() { destroyWindow(); }

void ProgressWindow::destroyWindow() {
    if (IsWindow(window_)) DestroyWindow(window_);
}

bool ProgressWindow::build(HWND over, const wchar_t* title, const std::wstring& text) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerWindowClass(plainWindowClass(instance, kProgressWindowClass, ownedWindowProcedure<ProgressWindow>)))
        return false;

    // A small window over the middle of Form1, as a dialog would stand.
    const int dpi = dpiOfWindow(over);
    const auto scaled = [dpi](LONG pixels) { return MulDiv(pixels, dpi, 96); };
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const SIZE size = windowSizeForClient({scaled(360), scaled(108)}, style, WS_EX_DLGMODALFRAME, dpi);
    RECT place;
    GetWindowRect(over, &place);
    if (!CreateWindowExW(WS_EX_DLGMODALFRAME, kProgressWindowClass, title, style,
                         (place.left + place.right - size.cx) / 2, (place.top + place.bottom - size.cy) / 2, size.cx,
                         size.cy, over, nullptr, instance, this))
        return false;

    font_ = createWindowFont(dpi);
    const Part parts[] = {
        {L"Static", kTextId, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, {12, 14, 348, 34}},
        {PROGRESS_CLASSW, kBarId, steps_ ? 0u : static_cast<DWORD>(PBS_MARQUEE), {12, 40, 348, 58}},
        {L"Button", IDCANCEL, WS_TABSTOP | BS_DEFPUSHBUTTON, {264, 72, 348, 98}},
    };
    for (const Part& part : parts) {
        const wchar_t* caption = part.id == kTextId ? text.c_str() : part.id == IDCANCEL ? L"取消" : L"";
        HWND made =
            CreateWindowExW(0, part.windowClass, caption, WS_CHILD | WS_VISIBLE | part.style, scaled(part.place.left),
                            scaled(part.place.top), scaled(part.place.right - part.place.left),
                            scaled(part.place.bottom - part.place.top), window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(part.id)), instance, nullptr);
        if (!made) return false;
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    }
    if (steps_)
        SendDlgItemMessageW(window_, kBarId, PBM_SETRANGE32, 0, kSteps);
    else
        SendDlgItemMessageW(window_, kBarId, PBM_SETMARQUEE, TRUE, 0);
    return true;
}

void ProgressWindow::waitAMoment() {
    held_ = false;
    shownAfter_ = std::chrono::steady_clock::now() + kMoment;
}

void ProgressWindow::sayCancelling(const wchar_t* text) {
    EnableWindow(GetDlgItem(window_, IDCANCEL), FALSE);
    SetDlgItemTextW(window_, kTextId, text);
}

void ProgressWindow::bringToFront() {
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
}

void ProgressWindow::hide() {
    KillTimer(window_, kTick);
    ShowWindow(window_, SW_HIDE);
}

bool ProgressWindow::handleKey(const MSG& message) {
    if (!IsWindow(window_) || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
    MSG copy = message;
    return IsDialogMessageW(window_, &copy);
}

LRESULT ProgressWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= kFirstWorkMessage && message <= 0xBFFF) return owner_.fromWork(message, wParam, lParam);
    switch (message) {
    case WM_TIMER:
        if (steps_)
            SendDlgItemMessageW(window_, kBarId, PBM_SETPOS, static_cast<WPARAM>(shareInThousandths_.load()), 0);
        // Shown without taking the keyboard from Form1, where the engineer may be typing.
        if (!held_ && !IsWindowVisible(window_) && std::chrono::steady_clock::now() >= shownAfter_)
            ShowWindow(window_, SW_SHOWNOACTIVATE);
        return 0;
    case WM_SETFOCUS:
        SetFocus(GetDlgItem(window_, IDCANCEL));
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) owner_.cancelPressed();
        return 0;
    case WM_CLOSE:
        owner_.cancelPressed();
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

}  // namespace veltrane::win32
