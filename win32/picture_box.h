#pragma once
// Picture1: a child window with a sunken border that shows a picture at the top-left corner
// of its inner area, unscaled, on the button-face colour, and holds the other controls. It
// takes the keyboard focus (it shows no caret), and hands its controls' notifications up to
// Form1, which owns the behaviour.

#include <windows.h>

namespace veltrane::win32 {

// False when the system refuses the class (the thread's last error says why); a class this
// program registered before stands.
bool registerPictureBoxClass(HINSTANCE instance);
// The picture stays the caller's; it must outlive its showing.
void showPicture(HWND pictureBox, HBITMAP picture);

}  // namespace veltrane::win32
