#pragma once
// 计算书… on Windows: the ten boxes read as 计算 reads them, the case computed (a failure shows
// 计算's own error box and ends the command), the save dialog over the window, the one-page
// sheet of the case written whole or not at all, and the sheet opened with the program
// Windows keeps for .html files. A failure to write or to open says why in an error box.

#include <windows.h>

#include "ui/text_boxes.h"
#include "win32/file_dialogs.h"

namespace veltrane::win32 {

void saveSheet(HWND window, ui::TextBoxes& boxes, FileDialogs& dialogs);

}  // namespace veltrane::win32
