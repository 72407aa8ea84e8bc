#include "tests/win32/window_probe.h"

#include <dlgs.h>
#include <oleacc.h>

#include <thread>
#include <vector>

namespace veltrane::win32::testing {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

namespace {

std::wstring takeText(BSTR text) {
    std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return taken;
}

}  // namespace

AccessibleAnswer askAsAScreenReader(HWND control) {
    AccessibleAnswer answer;
    IAccessible* object = nullptr;
    answer.object = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                               reinterpret_cast<void**>(&object));
    if (FAILED(answer.object) || !object) return answer;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text))) answer.name = takeText(text);
    VARIANT role{};
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) answer.role = role.lVal;
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(self, &text))) answer.value = takeText(text);
    object->Release();
    return answer;
}

namespace {

struct Search {
    DWORD processId;
    std::wstring_view windowClass;
    std::wstring_view caption;
    HWND found = nullptr;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<Search*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search.processId || !IsWindowVisible(window) || classOf(window) != search.windowClass ||
        textOf(window) != search.caption)
        return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

namespace {

struct OwnedSearch {
    HWND owner;
    std::wstring_view windowClass;
    HWND found = nullptr;
};

BOOL CALLBACK matchOwned(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<OwnedSearch*>(parameter);
    if (GetWindow(window, GW_OWNER) != search.owner || !IsWindowVisible(window) ||
        classOf(window) != search.windowClass)
        return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

HWND findOwnedBy(HWND owner, std::wstring_view windowClass) {
    OwnedSearch search{owner, windowClass};
    EnumWindows(matchOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND fileNameBoxOf(HWND fileDialog) {
    // Windows keeps the name in a combo box (cmb13) with an edit inside, Wine in an edit (edt1).
    if (HWND combo = GetDlgItem(fileDialog, cmb13)) {
        if (HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr)) return edit;
        return combo;
    }
    return GetDlgItem(fileDialog, edt1);
}

HWND findTopLevel(DWORD processId, std::wstring_view windowClass, std::wstring_view caption) {
    Search search{processId, windowClass, caption};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring messageOf(HWND messageBox) {
    std::wstring message;
    for (HWND child = GetWindow(messageBox, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (_wcsicmp(classOf(child).c_str(), L"Static") == 0) message += textOf(child);
    return message;
}

std::wstring textOf(HWND window) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 10000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 10000,
                        &copied);
    text.resize(copied);
    return text;
}

void setText(HWND window, std::wstring_view text) {
    const std::wstring terminated(text);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()), SMTO_ABORTIFHUNG, 10000,
                        &result);
}

std::wstring classOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

RECT placeOf(HWND child) {
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

HWND focusOf(DWORD threadId) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(threadId, &info) ? info.hwndFocus : nullptr;
}

namespace {

INPUT keyInput(WORD key, WORD character, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = character;
    input.ki.dwFlags = flags;
    return input;
}

}  // namespace

void pressKey(WORD key, std::initializer_list<WORD> held) {
    std::vector<INPUT> inputs;
    for (WORD modifier : held) inputs.push_back(keyInput(modifier, 0, 0));
    inputs.push_back(keyInput(key, 0, 0));
    inputs.push_back(keyInput(key, 0, KEYEVENTF_KEYUP));
    for (auto modifier = std::rbegin(held); modifier != std::rend(held); ++modifier)
        inputs.push_back(keyInput(*modifier, 0, KEYEVENTF_KEYUP));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void clickAt(POINT onScreen, bool rightButton) {
    // Absolute positions run from 0 to 65535 across the primary screen.
    const auto scaled = [](LONG at, int size) { return static_cast<LONG>((at * 65535 + size / 2) / (size - 1)); };
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = scaled(onScreen.x, GetSystemMetrics(SM_CXSCREEN));
        input.mi.dy = scaled(onScreen.y, GetSystemMetrics(SM_CYSCREEN));
    }
    inputs[0].mi.dwFlags =
        MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | (rightButton ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    inputs[1].mi.dwFlags =
        MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | (rightButton ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
    SendInput(2, inputs, sizeof(INPUT));
}

void typeText(std::wstring_view text) {
    std::vector<INPUT> inputs;
    for (wchar_t character : text) {
        inputs.push_back(keyInput(0, character, KEYEVENTF_UNICODE));
        inputs.push_back(keyInput(0, character, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace veltrane::win32::testing
