#include "win32/runtime_error_box.h"

#include "ui/window_description.h"
#include "win32/error_box.h"
#include "win32/wide_text.h"

namespace veltrane::win32 {

void showErrorBox(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), widen(ui::kApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

void showRuntimeError(HWND owner, const runtime::RuntimeError& error) { showErrorBox(owner, widen(error.report())); }

}  // namespace veltrane::win32
