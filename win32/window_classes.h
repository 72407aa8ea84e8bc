#pragma once
// Window class names of Form1's parts. The text boxes, labels and button use the system's
// own classes; these two are ours.

namespace veltrane::win32 {

inline constexpr wchar_t kForm1Class[] = L"Veltrane.Form1";
inline constexpr wchar_t kPictureBoxClass[] = L"Veltrane.PictureBox";
inline constexpr wchar_t kTextBoxClass[] = L"Edit";
inline constexpr wchar_t kLabelClass[] = L"Static";
inline constexpr wchar_t kCommandButtonClass[] = L"Button";

}  // namespace veltrane::win32
