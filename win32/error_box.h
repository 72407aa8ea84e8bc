#pragma once
// An error box over the window, with the program's title, as the window's commands show a
// failure; returns once the engineer has closed it.

#include <windows.h>

#include <string>

namespace veltrane::win32 {

void showErrorBox(HWND owner, const std::wstring& text);

}  // namespace veltrane::win32
