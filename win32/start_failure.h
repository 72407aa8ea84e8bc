#pragma once
// A part of the window that the system refused to make at start-up: which part, in Chinese,
// and the system's error code. The program then says so in a message box and ends, rather
// than run on without that part.

#include <windows.h>

#include <string>

namespace veltrane::win32 {

struct StartFailure {
    std::wstring what;  // "注册窗口类 Veltrane.Form1", "载入程序图标", ...
    DWORD systemError = ERROR_SUCCESS;
};

// The failure with the thread's last error, taken now, before anything else can change it.
StartFailure failedTo(std::wstring what);

// "Veltrane 无法启动：未能<what>（系统错误 <code>）。"
std::wstring startFailureMessage(const StartFailure& failure);

// The message in an error box with the program's title and no owner; returns once it is closed.
void showStartFailure(const StartFailure& failure);

// The program's exit status after a failed start.
inline constexpr int kStartFailedStatus = 1;

}  // namespace veltrane::win32
