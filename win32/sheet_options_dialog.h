#pragma once
// 计算书选项 on Windows: a modal dialog from the program's resource template (the system's
// dialog font, so it grows with the system's DPI and text size), holding the intro line and
// the buttons; a row for each field of ui::sheetOptionsFields() is laid out on it in dialog
// units: caption with its access key, the box, its unit, and beside it its hint, or the
// reason once 确定 has found the value bad. Nothing is taken while a reason stands. 确定
// keeps what was typed under HKCU\Software\Veltrane\SheetOptions for the next time, 取消
// keeps nothing, 清空 empties the boxes and the key.

#include <windows.h>

#include <optional>

#include "ui/sheet_options.h"

namespace veltrane::win32 {

// The dialog's own controls: each row's box is kFirstBoxId plus the row's number, its
// caption, unit and hint the same number past kFirstCaptionId, kFirstUnitId, kFirstBesideId.
inline constexpr int kSheetOptionsIntroId = 1001;
inline constexpr int kSheetOptionsClearId = 1002;
inline constexpr int kFirstBoxId = 1100;
inline constexpr int kFirstCaptionId = 1200;
inline constexpr int kFirstUnitId = 1300;
inline constexpr int kFirstBesideId = 1400;

// Where what was typed is kept, under HKEY_CURRENT_USER: a value for each field, by the name
// the field is remembered under.
inline constexpr wchar_t kSheetOptionsKey[] = L"Software\\Veltrane\\SheetOptions";

// The dialog from template `dialogTemplate` of the program's module, over owner: what it said
// after 确定, nothing after 取消 (or when the system could not make it).
std::optional<ui::SheetOptions> askSheetOptions(HWND owner, int dialogTemplate);

}  // namespace veltrane::win32
