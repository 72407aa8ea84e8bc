#pragma once
// A name for screen readers. A screen reader asks a control for its accessibility object
// (WM_GETOBJECT) and the object for its name (IAccessible::get_accName). An edit box has no
// text of its own to offer as a name, only a guess the system makes from the controls around
// it; so a box answers with an object of the system's own kind whose name is given here.

#include <windows.h>

#include <string>

namespace veltrane::win32 {

// From now until the control is destroyed, its accessibility object is named `name`;
// everything else (role, state, value, place) is what the system says for the control.
void nameForScreenReaders(HWND control, std::wstring name);

}  // namespace veltrane::win32
