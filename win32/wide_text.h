#pragma once
// The window description and the runtime keep their texts in UTF-8 or UTF-16 (char16_t);
// Windows wants wchar_t. On Windows both are 16-bit code units, so only the type changes;
// UTF-8 is widened by the file room's one conversion.

#include <string>
#include <string_view>

#include "files/wide_text.h"

namespace veltrane::win32 {

using files::widen;

std::wstring toWide(std::u16string_view text);
std::u16string toUtf16(std::wstring_view text);

}  // namespace veltrane::win32
