#pragma once
// The program's life on Win32: one thread with a single-threaded COM apartment (the image
// decoder is a COM component), Form1 created and shown, and the message loop until the
// window is closed; closing it ends the program without a question.

#include <windows.h>

#include "win32/form1.h"

namespace veltrane::win32 {

// Returns the exit status once Form1 has been closed; when the window cannot be made, says
// why in a message box and returns kStartFailedStatus.
int runApplication(HINSTANCE instance, int showCommand, const Form1Resources& resources);

}  // namespace veltrane::win32
