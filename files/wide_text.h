#pragma once
// Windows speaks UTF-16 in wchar_t; the program keeps its texts in UTF-8. Every conversion
// between them, and between code pages, goes through these two (wide_text_windows.cpp).

#include <optional>
#include <string>
#include <string_view>

namespace veltrane::files {

enum class Conversion {
    lenient,  // what cannot be converted becomes U+FFFD or '?'
    strict,   // what cannot be converted, or only by a look-alike, gives none
};

// Text in a code page (CP_UTF8, 936 for GBK) as UTF-16.
std::optional<std::wstring> wideFromCodePage(unsigned codePage, std::string_view text, Conversion conversion);
std::optional<std::string> codePageFromWide(unsigned codePage, std::wstring_view wide, Conversion conversion);

// UTF-8 to UTF-16 and back, for the system's calls: malformed UTF-8 shows as U+FFFD.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

}  // namespace veltrane::files
