#include "win32/wide_text.h"

namespace veltrane::win32 {

std::wstring toWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::u16string toUtf16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace veltrane::win32
