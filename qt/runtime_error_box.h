#pragma once
// How a run-time error that leaves the calculate command reaches the engineer: a message box
// over the window with the error's number and its message. When it is closed the window goes
// on, with whatever the boxes show, so nothing typed is lost.

#include <QString>

#include "runtime/error.h"

class QWidget;

namespace veltrane::qt {

// The program's error box over the window: an error icon, the title "Veltrane", the text and
// one 确定. Returns once it is closed.
void showErrorBox(QWidget* window, const QString& text);

void showRuntimeError(QWidget* window, const runtime::RuntimeError& error);

}  // namespace veltrane::qt
