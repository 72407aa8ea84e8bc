#include "win32/start_failure.h"

#include <utility>

#include "ui/window_description.h"
#include "win32/wide_text.h"

namespace veltrane::win32 {

StartFailure failedTo(std::wstring what) {
    const DWORD error = GetLastError();
    return {std::move(what), error};
}

std::wstring startFailureMessage(const StartFailure& failure) {
    return L"Veltrane 无法启动：未能" + failure.what + L"（系统错误 " + std::to_wstring(failure.systemError) + L"）。";
}

void showStartFailure(const StartFailure& failure) {
    MessageBoxW(nullptr, startFailureMessage(failure).c_str(), widen(ui::kApplicationTitle).c_str(),
                MB_OK | MB_ICONERROR);
}

}  // namespace veltrane::win32
