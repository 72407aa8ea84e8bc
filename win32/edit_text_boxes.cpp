#include "win32/edit_text_boxes.h"

#include <string>

#include "win32/runtime_error_box.h"
#include "win32/wide_text.h"

namespace veltrane::win32 {
namespace {

// GetWindowTextW answers 0 both for an empty box and for a failure; only the thread's last
// error tells them apart.
ui::Status lastErrorStatus() {
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? ui::kFailed : static_cast<ui::Status>(HRESULT_FROM_WIN32(error));
}

}  // namespace

ui::Status EditTextBox::readText(std::u16string& text) {
    SetLastError(ERROR_SUCCESS);
    const int length = GetWindowTextLengthW(edit_);
    if (length == 0 && GetLastError() != ERROR_SUCCESS) return lastErrorStatus();
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    SetLastError(ERROR_SUCCESS);
    const int copied = GetWindowTextW(edit_, buffer.data(), length + 1);
    if (copied == 0 && GetLastError() != ERROR_SUCCESS) return lastErrorStatus();
    buffer.resize(static_cast<std::size_t>(copied));
    text = toUtf16(buffer);
    return ui::kOk;
}

ui::Status EditTextBox::writeText(std::u16string_view text) {
    SetLastError(ERROR_SUCCESS);
    if (!SetWindowTextW(edit_, toWide(text).c_str())) return lastErrorStatus();
    return ui::kOk;
}

void EditTextBoxes::showRuntimeError(const runtime::RuntimeError& error) { win32::showRuntimeError(window_, error); }

}  // namespace veltrane::win32
