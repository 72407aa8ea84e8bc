#pragma once
// How a run-time error that leaves the calculate command reaches the engineer: a message box
// over the window with the error's number and its message. When it is closed the window goes
// on, with whatever the boxes show, so nothing typed is lost.

#include "runtime/error.h"

class QWidget;

namespace veltrane::qt {

void showRuntimeError(QWidget* window, const runtime::RuntimeError& error);

}  // namespace veltrane::qt
