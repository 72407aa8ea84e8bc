#pragma once
// Looking at windows from a test: their texts (also across processes), their places, the
// focus of a thread, and waiting for something to happen on a slow emulated machine.

#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace veltrane::win32::testing {

inline constexpr std::chrono::seconds kPatience{60};

// True once the condition holds; false if it still does not after the given time.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience = kPatience);

// The text through WM_GETTEXT, which also reads an edit box of another process.
std::wstring textOf(HWND window);
void setText(HWND window, std::wstring_view text);
std::wstring classOf(HWND window);
// The first visible top-level window of a process with this class and caption; null if none.
HWND findTopLevel(DWORD processId, std::wstring_view windowClass, std::wstring_view caption);
// What a message box says: the texts of its static controls, one after the other.
std::wstring messageOf(HWND messageBox);
// A child's rectangle in its parent's client coordinates.
RECT placeOf(HWND child);
HWND focusOf(DWORD threadId);

// What a screen reader learns of a control: it asks the control's window for its
// accessibility object (AccessibleObjectFromWindow, OBJID_CLIENT), then the object for the
// control's name, role and value. `object` is how the first question was answered.
struct AccessibleAnswer {
    HRESULT object = E_FAIL;
    std::wstring name;
    long role = 0;
    std::wstring value;
};
AccessibleAnswer askAsAScreenReader(HWND control);

// A visible window of this class that `owner` owns (a question over a dialog); null if none.
HWND findOwnedBy(HWND owner, std::wstring_view windowClass);
// The box where the system's open and save dialogs take the file's name.
HWND fileNameBoxOf(HWND fileDialog);

// Real key strokes, as the keyboard gives them, to whatever has the focus: the key pressed
// while the held ones (VK_SHIFT, VK_CONTROL, VK_MENU) are down.
void pressKey(WORD key, std::initializer_list<WORD> held = {});
void typeText(std::wstring_view text);
// A real click of the left or right button at a point of the screen.
void clickAt(POINT onScreen, bool rightButton = false);

}  // namespace veltrane::win32::testing
