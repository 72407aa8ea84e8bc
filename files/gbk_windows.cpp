// GBK by the system's own tables for code page 936, through UTF-16.

#include "files/gbk_native.h"
#include "files/text_encoding.h"
#include "files/wide_text.h"

namespace veltrane::files {
namespace {

constexpr unsigned kGbk = 936;
constexpr unsigned kUtf8 = 65001;  // CP_UTF8

std::optional<std::string> recode(unsigned from, unsigned to, std::string_view text) {
    const std::optional<std::wstring> wide = wideFromCodePage(from, text, Conversion::strict);
    if (!wide) return std::nullopt;
    return codePageFromWide(to, *wide, Conversion::strict);
}

}  // namespace

std::optional<std::string> gbkFromUtf8(std::string_view utf8) { return recode(kUtf8, kGbk, utf8); }

std::optional<std::string> utf8FromWholeGbk(std::string_view gbk) { return recode(kGbk, kUtf8, gbk); }

}  // namespace veltrane::files
