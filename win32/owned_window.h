#pragma once
// Windows of our own classes, each belonging to an object: the class's plain description,
// and the procedure that hands every message to the window's object.

#include <windows.h>

namespace veltrane::win32 {

// A class with the arrow cursor and the dialog colour behind, its windows' messages to
// `procedure`.
inline WNDCLASSEXW plainWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = name;
    return windowClass;
}

// The procedure of a class whose every window belongs to an object: the object handed to
// CreateWindowExW as its creation parameter learns its window at once (Owner::attach) and
// handles every message from then until the window is gone (Owner::handle).
template <class Owner>
LRESULT CALLBACK ownedWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        owner->attach(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!owner) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return owner->handle(message, wParam, lParam);
}

}  // namespace veltrane::win32
