#pragma once
// How a table run ends for the engineer: a summary box over the window (how many cases were
// computed, how many failed and the first reasons, the files written) with a button that
// shows the results in their folder; a refused table says the batch's reason in an error box.
// A run the engineer stopped, or whose files were kept, ends without a box.

#include <windows.h>

#include "batch/table_beside.h"
#include "win32/file_dialogs.h"

namespace veltrane::win32 {

// The summary box's button that shows the folder.
inline constexpr int kShowInFolderButton = 101;

void showTableSummary(HWND window, const batch::BesideSummary& summary, FileDialogs& dialogs);

}  // namespace veltrane::win32
