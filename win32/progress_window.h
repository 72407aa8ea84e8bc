#pragma once
// The small window over Form1 that work on a thread of its own shows once it has lasted longer
// than a moment: what runs, a bar, and 取消 (Esc too). It appears without taking the keyboard
// from Form1, where the engineer may be typing; Tab, Enter and Esc work in it as in a dialog.
// Its owner hears of 取消 and of the messages the work's thread posts or sends to it.

#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "win32/gdi_objects.h"
#include "win32/owned_window.h"

namespace veltrane::win32 {

inline constexpr wchar_t kProgressWindowClass[] = L"Veltrane.Progress";
// How long work goes before its progress window shows.
inline constexpr std::chrono::milliseconds kMoment{500};
// The messages a work's thread sends its progress window start here.
inline constexpr UINT kFirstWorkMessage = WM_APP + 1;

class ProgressWindow {
public:
    class Owner {
    public:
        // 取消, Esc, or the window's close button.
        virtual void cancelPressed() = 0;
        // A message of the work's (kFirstWorkMessage and above); what it returns answers a sent one.
        virtual LRESULT fromWork(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    protected:
        ~Owner() = default;
    };

    // Hidden until a moment has passed. steps: the bar counts the work's share (setShare);
    // without, it is a busy bar for work that cannot tell how far it has come. Nothing when
    // the system refuses the window (the thread's last error says why).
    static std::unique_ptr<ProgressWindow> create(HWND over, const wchar_t* title, const std::wstring& text, bool steps,
                                                  Owner& owner);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    HWND handle() const { return window_; }
    // From any thread: 0 to 1.
    void setShare(double share) { shareInThousandths_ = static_cast<int>(share * kSteps); }
    // Not shown while the window asks a question of its own; the moment starts again after it.
    void hold() { held_ = true; }
    void waitAMoment();
    // What runs now (正在取消…), with 取消 no longer offered.
    void sayCancelling(const wchar_t* text);
    // Brought to the front, shown at once.
    void bringToFront();
    void hide();
    // The window gone now, before its object: what the work's thread sends it from then on is
    // answered 0 and nothing shows.
    void destroyWindow();
    // Tab, Enter and Esc in the window, as in a dialog; true when used up.
    bool handleKey(const MSG& message);

private:
    ProgressWindow(Owner& owner, bool steps) : owner_(owner), steps_(steps) {}
    bool build(HWND over, const wchar_t* title, const std::wstring& text);
    template <class Window>
    friend LRESULT CALLBACK ownedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    void attach(HWND window) { window_ = window; }
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    static constexpr int kSteps = 1000;

    Owner& owner_;
    bool steps_;
    HWND window_ = nullptr;
    UniqueFont font_;
    std::chrono::steady_clock::time_point shownAfter_;
    bool held_ = false;
    std::atomic<int> shareInThousandths_ = 0;
};

}  // namespace veltrane::win32
