#pragma once
// Dots per inch of the monitor a window is on. The program declares itself per-monitor
// DPI-aware and lays its twips out at this resolution (96: 15 twips a pixel).
// Windows before 10 lack the per-window calls; there the screen's resolution serves.

#include <windows.h>

namespace veltrane::win32 {

inline constexpr int kDefaultDpi = USER_DEFAULT_SCREEN_DPI;  // 96

// nullptr: the screen's resolution, where a window about to be made will most likely open.
int dpiOfWindow(HWND window);
int pixelsAt(int twips, int dpi);
// The outer size of a top-level window whose client area is the given size.
SIZE windowSizeForClient(SIZE client, DWORD style, DWORD exStyle, int dpi);

}  // namespace veltrane::win32
