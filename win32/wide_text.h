#pragma once
// The window description and the runtime keep their texts in UTF-8 or UTF-16 (char16_t);
// Windows wants wchar_t. On Windows both are 16-bit code units, so only the type changes.

#include <string>
#include <string_view>

namespace veltrane::win32 {

std::wstring widen(std::string_view utf8);
std::wstring toWide(std::u16string_view text);
std::u16string toUtf16(std::wstring_view text);

}  // namespace veltrane::win32
