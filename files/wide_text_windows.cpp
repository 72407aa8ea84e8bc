#include <windows.h>

#include "files/wide_text.h"

namespace veltrane::files {

std::optional<std::wstring> wideFromCodePage(unsigned codePage, std::string_view text, Conversion conversion) {
    if (text.empty()) return std::wstring();
    const DWORD flags = conversion == Conversion::strict ? MB_ERR_INVALID_CHARS : 0;
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
    return wide;
}

std::optional<std::string> codePageFromWide(unsigned codePage, std::wstring_view wide, Conversion conversion) {
    if (wide.empty()) return std::string();
    // UTF-8 has every character and takes no flags; a code page may lack one.
    const bool checked = conversion == Conversion::strict && codePage != CP_UTF8;
    const DWORD flags = checked ? WC_NO_BEST_FIT_CHARS : 0;
    BOOL usedDefault = FALSE;
    BOOL* const defaultUsed = checked ? &usedDefault : nullptr;
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, defaultUsed);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

std::wstring widen(std::string_view utf8) {
    return wideFromCodePage(CP_UTF8, utf8, Conversion::lenient).value_or(std::wstring());
}

std::string narrow(std::wstring_view wide) {
    return codePageFromWide(CP_UTF8, wide, Conversion::lenient).value_or(std::string());
}

}  // namespace veltrane::files
