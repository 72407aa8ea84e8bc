#pragma once
// Window class names of Form1's parts. The text boxes, labels and button use the system's
// own classes; these two are ours.

#include <windows.h>

namespace veltrane::win32 {

inline constexpr wchar_t kForm1Class[] = L"Veltrane.Form1";
inline constexpr wchar_t kPictureBoxClass[] = L"Veltrane.PictureBox";
inline constexpr wchar_t kTextBoxClass[] = L"Edit";
inline constexpr wchar_t kLabelClass[] = L"Static";
inline constexpr wchar_t kCommandButtonClass[] = L"Button";

// Registers one of our classes; false when the system refuses it (the thread's last error
// says why). Registered already, by an earlier window of this program, counts as done.
inline bool registerWindowClass(const WNDCLASSEXW& windowClass) {
    return RegisterClassExW(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace veltrane::win32
