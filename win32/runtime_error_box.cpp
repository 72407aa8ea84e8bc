#include "win32/runtime_error_box.h"

#include "ui/window_description.h"
#include "win32/wide_text.h"

namespace veltrane::win32 {

void showRuntimeError(HWND owner, const runtime::RuntimeError& error) {
    MessageBoxW(owner, widen(error.report()).c_str(), widen(ui::kApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace veltrane::win32
