#pragma once
// How a run-time error that ends the calculate command reaches the user: a message box
// with the error's number and its Chinese message. The program then goes on.

#include <windows.h>

#include "runtime/error.h"

namespace veltrane::win32 {

void showRuntimeError(HWND owner, const runtime::RuntimeError& error);

}  // namespace veltrane::win32
